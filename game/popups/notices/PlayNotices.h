#pragma once

#include <string>

#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class PopupList;

// The short notices of a stage: the three combo cheers, the last-ball
// warning, the extra-ball notice after a continue and the notice of a stage
// that cannot be played. The cheers and the warning pass over the play and
// end themselves; none of them takes a touch but the last one's button.
engine::Template ComboCheerTemplate(const std::string& name, const std::string& term, unsigned colour);
engine::Template MoveWarringTemplate();
engine::Template RemainMovePlusTemplate();
engine::Template ImpossibleMissionTemplate();

// Puts the six templates into their registry slots.
void FillPlayNotices(PopupList& list);

namespace notice_parts {
// An effect created outside the popup stack draws on a canvas of its own
// when it has no parent to draw on, just under the popups.
void FitEffectRoot(engine::Object& root);
// No graphic of the notice catches a touch meant for the play below.
void LetTouchesThrough(engine::Object& root);
}  // namespace notice_parts

}  // namespace game
