#pragma once

#include "engine/core/Template.h"

namespace game {

class PopupList;

namespace reinforce_widgets {

// The popup of slot "Popup_ItemReinForce" and its confirmation
// ("Popup_ReinForceLog").
engine::Template ReinForceTemplate();
engine::Template ReinForceLogTemplate();

}  // namespace reinforce_widgets

void FillReinForcePopups(PopupList& list);

}  // namespace game
