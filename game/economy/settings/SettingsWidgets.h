#pragma once

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class PopupList;

namespace settings_widgets {

// The popups of slots "Popup_Setup_AOS", "Popup_Rate_Us" and "Pop_GameExit".
engine::Template SetupTemplate();
engine::Template RateUsTemplate();
engine::Template GameExitTemplate();
// The lobby's round settings button at `position` of `parent`.
engine::Object* BuildSetupButton(engine::Object& parent, engine::Vec2 position);

}  // namespace settings_widgets

// The settings, the rating request and the exit confirmation.
void FillSettingsPopups(PopupList& list);

}  // namespace game
