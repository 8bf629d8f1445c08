#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class PopupList;
class StarChestStatus;

namespace starchest_widgets {

inline constexpr const char* kChestPicture = "art/ui/starchest/chest.svg";
// The coin amounts a chest may pay, one drawn per chest.
inline constexpr std::array<int, 6> kGoldAmounts = {50, 80, 100, 120, 150, 200};

// The popup of slot "Popup_StarChestOpen".
engine::Template StarChestPopupTemplate();
// The sparkle over the chest when a star arrives.
engine::Template StarArrivalTemplate();

}  // namespace starchest_widgets

void FillStarChestPopups(PopupList& list);
// The chest of the map's top strip (about 220 x 90), centred at `position`.
StarChestStatus* BuildStarChest(engine::Object& parent, engine::Vec2 position);

}  // namespace game
