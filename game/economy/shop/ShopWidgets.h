#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace game {

class PopupList;

// The shop as the player sees it: package cards and coin-pack rows in one
// scrolled list switched by two tabs, the no-ads product under it; and the
// package popup of the map's package frame.
namespace shop_widgets {

inline constexpr int kShopPackageEntries = 4;
// The coins of the shop's rewarded video.
inline constexpr int kVideoCoins = 100;
inline constexpr const char* kPackageCard = "art/ui/shop/package_card.svg";
inline constexpr const char* kCoinRow = "art/ui/shop/coin_row.svg";
inline constexpr const char* kNoAdsPicture = "art/ui/shop/no_ads.svg";
inline constexpr const char* kBestRibbon = "art/ui/shop/ribbon_best.svg";
// A pile per coin pack, the biggest first (coin products 0 to 5).
inline constexpr std::array<const char*, 6> kCoinPackPictures = {
    "art/ui/shop/coin_pack_0.svg", "art/ui/shop/coin_pack_1.svg", "art/ui/shop/coin_pack_2.svg",
    "art/ui/shop/coin_pack_3.svg", "art/ui/shop/coin_pack_4.svg", "art/ui/shop/coin_pack_5.svg",
};

inline constexpr const char* kShopIcon = "art/ui/shop/shop_icon.svg";

// The small shop button of the popups that open the shop.
engine::Button* AddShopButton(engine::Object& parent, engine::Vec2 position);

engine::Template ShopMainTemplate();
engine::Template ShopPlayTemplate();
engine::Template PackagesTemplate();

}  // namespace shop_widgets

// The main-scene and in-play shops and the package popup (slots 0, 1, 14).
void FillShopPopups(PopupList& list);

}  // namespace game
