#pragma once

#include <array>

#include "engine/core/Template.h"
#include "game/economy/weekly/RewardItem.h"

namespace game {

class PopupList;

// The weekly login calendar as the player sees it: seven day tiles, the
// last a wide one that pays a handful of rewards at once.
namespace weekly_widgets {

inline constexpr int kDayCount = 7;
// Days 1 to 6; the last entry stands for day 7, which pays kLastDayRewards.
inline constexpr std::array<RewardItem, kDayCount> kDailyRewards = {{
    {EUseItem::NONE, 100},
    {EUseItem::BIGBALL, 1},
    {EUseItem::NONE, 200},
    {EUseItem::FIREBALL, 1},
    {EUseItem::BOOSTER_LONGBAR, 1},
    {EUseItem::NONE, 300},
    {EUseItem::NONE, 500},
}};
inline constexpr std::array<RewardItem, 4> kLastDayRewards = {{
    {EUseItem::NONE, 500},
    {EUseItem::LIGHTNINGBALL, 1},
    {EUseItem::MISSILE, 1},
    {EUseItem::BOOSTER_LIFE, 1},
}};

// Picture of each reward kind, coins first.
inline constexpr std::array<const char*, static_cast<int>(EUseItem::LAST)> kRewardPictures = {
    "art/coin.svg",
    "art/items/item_bigball.svg",
    "art/items/item_fireball.svg",
    "art/items/item_lightningball.svg",
    "art/items/item_missile.svg",
    "art/drops/drop_longbar.svg",
    "art/drops/drop_life.svg",
    "art/drops/drop_threeball.svg",
};

// The popup (slot "Popup_WeeklyBonus") and the coin that bursts from a
// collected reward.
engine::Template WeeklyBonusTemplate();
engine::Template WeeklyCoinTemplate();

}  // namespace weekly_widgets

void FillWeeklyBonusPopups(PopupList& list);

}  // namespace game
