#pragma once

#include <string>

#include "game/stage/Enums.h"

namespace game {

class PlayerData;

// One reward of a list: coins when `useItem` is NONE, else a use-item or a
// booster.
struct RewardItem {
  EUseItem useItem = EUseItem::NONE;
  int intValue = 0;
};

inline bool operator==(const RewardItem& a, const RewardItem& b) {
  return a.useItem == b.useItem && a.intValue == b.intValue;
}

// Adds the reward to the player's stock of its kind (coins to `Gold`). A kind
// outside the list or an amount below 1 changes nothing and gives false,
// with the reason in `error` when asked.
bool CreditReward(PlayerData& data, const RewardItem& reward, std::string* error = nullptr);

}  // namespace game
