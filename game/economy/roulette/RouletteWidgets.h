#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class PopupList;
class RouletteStatus;

// The prize wheel as the player sees it.
namespace roulette_widgets {

// How often each slot wins, slot 1 first (out of 100). The 1000 coins are
// the rare top prize; the single fire ball and three-ball booster come a
// little less often than the rest.
inline constexpr std::array<float, 8> kSlotWeights = {4, 15, 13, 12, 14, 16, 14, 12};
// The wheel's timing: it leaves its start at this many degrees a second and
// slows to a stop after kSpinTime seconds.
inline constexpr float kSpinTime = 4.0f;
inline constexpr float kStartSpeed = 540.0f;

// The popup of slot "Popup_Roulette".
engine::Template RouletteTemplate();
// The lobby's round wheel button at `position` of `parent`.
RouletteStatus* BuildRouletteButton(engine::Object& parent, engine::Vec2 position);

}  // namespace roulette_widgets

void FillRoulettePopups(PopupList& list);

}  // namespace game
