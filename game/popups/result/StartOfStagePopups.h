#pragma once

#include "engine/core/Template.h"

namespace game {

class PopupList;

// Templates of the popups that frame the start of a stage and the short
// notices: the loading picture, the mission guide, the tutorial pages and
// the text notice.
engine::Template LoadingTutorialTemplate();
engine::Template MissionGuidTemplate();
engine::Template TutorialTemplate();
engine::Template TextLogTemplate();

// Pictures of the item pages, by item number, and of the obstacle pages.
const char* ItemTutorialPicture(int item);
const char* ObstacleTutorialPicture(int obstacle);
inline constexpr int kItemTutorialCount = 20;
inline constexpr int kObstacleTutorialCount = 3;

// Puts the four templates into their registry slots.
void FillStartOfStagePopups(PopupList& list);

}  // namespace game
