#pragma once

#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class DynamicScrollList;
class PopupList;

// One stage button of the map (face, number, stars, mission picture).
engine::Template StageButtonTemplate();
// The stage-info popup.
engine::Template StageInfoTemplate();
// Puts the map's popups into their registry slots.
void FillMapPopups(PopupList& list);

// The stage map filling `parent` (the main scene's canvas): the scroll view,
// the button window, the frames and the scroll bar.
DynamicScrollList* BuildStageMap(engine::Object& parent);

}  // namespace game
