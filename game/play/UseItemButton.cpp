/*
 * Routes a tap on an item button to the matching ItemAbleManager call. OnPointerClick goes through
 * OnClickUseItem, so a tap and a direct call behave alike; without a manager only a warning is
 * logged.
 */
#include "game/play/UseItemButton.h"

#include "engine/util/Log.h"
#include "game/play/ItemAbleManager.h"

namespace game {

void UseItemButton::OnPointerClick(const engine::PointerEventData& /*e*/) { OnClickUseItem(); }

void UseItemButton::OnClickUseItem() {
  ItemAbleManager* items = ItemAbleManager::GetInstance();
  if (!items) {
    engine::LogWarning("item button: the scene has no use-item controller (ItemAbleManager)");
    return;
  }
  switch (item_) {
    case EUseItem::BIGBALL:
      items->Item_BigBall(false);
      break;
    case EUseItem::FIREBALL:
      items->Item_FireBall(false);
      break;
    case EUseItem::LIGHTNINGBALL:
      items->Item_LightningBall(false);
      break;
    case EUseItem::MISSILE:
      items->Item_Missile(false);
      break;
    // Reached by NONE, the constructor's default, until SetItem gives the button an item.
    default:
      engine::LogWarning("item button: item ", static_cast<int>(item_), " is not a use-item of the item bar");
      break;
  }
}

}  // namespace game
