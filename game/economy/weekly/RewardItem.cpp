/*
 * Turns a reward into a change of the player's stock: the amount is checked first, then the kind
 * picks which counter grows.
 */
#include "game/economy/weekly/RewardItem.h"

#include "game/progress/PlayerData.h"

namespace game {

// The new stock is the current one plus the amount, written through the setter of that kind: 50
// coins on 200 gold store 250. `error` is written only on failure, so a caller's string keeps its
// old text on success.
bool CreditReward(PlayerData& data, const RewardItem& reward, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Checked before the switch, so a negative amount cannot take stock away.
  if (reward.intValue < 1)
    return fail("reward amount " + std::to_string(reward.intValue) + " is below 1; nothing credited");
  const int n = reward.intValue;
  switch (reward.useItem) {
    case EUseItem::NONE:
      data.SetGold(data.Gold() + n);
      return true;
    case EUseItem::BIGBALL:
      data.SetItemBigBall(data.ItemBigBall() + n);
      return true;
    case EUseItem::FIREBALL:
      data.SetItemFireBall(data.ItemFireBall() + n);
      return true;
    case EUseItem::LIGHTNINGBALL:
      data.SetItemLightningBall(data.ItemLightningBall() + n);
      return true;
    case EUseItem::MISSILE:
      data.SetItemMissile(data.ItemMissile() + n);
      return true;
    case EUseItem::BOOSTER_LONGBAR:
      data.SetBoosterLongBar(data.BoosterLongBar() + n);
      return true;
    case EUseItem::BOOSTER_LIFE:
      data.SetBoosterLife(data.BoosterLife() + n);
      return true;
    case EUseItem::BOOSTER_THREEBALL:
      data.SetBoosterThreeBall(data.BoosterThreeBall() + n);
      return true;
    // Kinds without a counter here end in the failure below.
    default:
      break;
  }
  return fail("reward kind " + std::to_string(static_cast<int>(reward.useItem)) +
              " is no item or booster; nothing credited");
}

}  // namespace game
