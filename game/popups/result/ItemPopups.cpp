/*
 * Fills and runs the item popups: one sells items for coins, the other only describes an item and
 * can offer a video. Both take an item number from the manager on Start and turn it into texts and
 * a picture through ItemSetting. In the purchase popup that number also selects the price and the
 * stock that grows. Opening it stops movement in the stage, and closing allows it again.
 */
#include "game/popups/result/ItemPopups.h"

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/services/ads/RewardAdsButton.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"

namespace game {

// An empty entry is skipped but keeps its index, so later entries still match their numbers. A
// `which` outside the list, such as -1, hides them all.
void ShowOnly(const std::vector<engine::Ref<engine::Object>>& list, int which) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->SetActive(static_cast<int>(i) == which);
}

void BuyItemPopup::Start() {
  OnPopupSetting();
  PopupManager* manager = Manager();
  ItemSetting(manager ? manager->BuyItemNumber() : 0);
}

void BuyItemPopup::OnPopupSetting() {
  closing_ = false;
  UsualOpen(Gold.get());
  if (rewardAdsButton) rewardAdsButton->SetActiveMode(true);
  if (StageManager* stage = StageManager::GetInstance()) stage->SetMoveAble(false);
}

bool BuyItemPopup::ItemSetting(int WhatItem) {
  // Refusing numbers outside 0 to 6 keeps _itemValues a valid index, which lets ShowPriceState and
  // BuyItem read _itemPrice unchecked. Number 3 gives the terms "Item_N_3" and "Item_I_3" and, at
  // the default prices, 500 coins.
  if (WhatItem < 0 || WhatItem >= kItemCount) {
    engine::LogError("no item number ", WhatItem, " to buy");
    return false;
  }
  _itemValues = WhatItem;
  std::string number = std::to_string(WhatItem);
  if (_itemName) _itemName->SetTerm("Item_N_" + number);
  if (_itemInfomation) _itemInfomation->SetTerm("Item_I_" + number);
  if (_itemPayGold) _itemPayGold->SetText(std::to_string(_itemPrice[WhatItem]));
  ShowPriceState();
  ShowOnly(_itemList, WhatItem);
  // The big ball has no shadow.
  ShowOnly(_itemShadow, WhatItem == 0 ? -1 : WhatItem);
  return true;
}

void BuyItemPopup::ShowPriceState() {
  PlayerData* data = PlayerData::GetInstance();
  // The buy button is found as the parent of the price text, so moving that text in the layout
  // changes which object is shown as payable or not.
  engine::Object* button = _itemPayGold ? _itemPayGold->GetObject().Parent() : nullptr;
  if (data && button) popup_style::ShowAffordable(*button, data->Gold() >= _itemPrice[_itemValues]);
}

void BuyItemPopup::BuyItem() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || closing_) return;
  int price = _itemPrice[_itemValues];
  // With 650 coins and a price of 500, the purchase leaves 150 and adds 3 to the stock. A smaller
  // purse leads to the shop, and this popup stays open to try again.
  if (data->Gold() < price) {
    OnClickShopButton();
    return;
  }
  data->SetGold(data->Gold() - price);
  switch (_itemValues) {
    case 0:
      data->SetItemBigBall(data->ItemBigBall() + kAmount);
      break;
    case 1:
      data->SetItemFireBall(data->ItemFireBall() + kAmount);
      break;
    case 2:
      data->SetItemLightningBall(data->ItemLightningBall() + kAmount);
      break;
    case 3:
      data->SetItemMissile(data->ItemMissile() + kAmount);
      break;
    case 4:
      data->SetBoosterLife(data->BoosterLife() + kAmount);
      break;
    case 5:
      data->SetBoosterLongBar(data->BoosterLongBar() + kAmount);
      break;
    case 6:
      data->SetBoosterThreeBall(data->BoosterThreeBall() + kAmount);
      break;
    default:
      break;
  }
  if (PopupManager* manager = Manager()) manager->GoldRefresh();
  OffPopupSetting();
}

void BuyItemPopup::OnClickShopButton() {
  PopupManager* manager = Manager();
  if (!manager) return;
  // In a stage the shop of play, elsewhere the main one.
  if (BlockManager::GetInstance())
    manager->OnClickShopPlayButton();
  else
    manager->OnClickShopMainButton();
}

void BuyItemPopup::OffPopupSetting() {
  // The flag also stops BuyItem, so a second click during the closing cannot charge the coins
  // again.
  if (closing_) return;
  closing_ = true;
  UsualClose(nullptr, Gold.get());
  if (StageManager* stage = StageManager::GetInstance()) stage->SetMoveAble(true);
}

std::pair<std::string, std::string> UseItemPopup::TermsOf(int WhatItem) {
  switch (WhatItem) {
    case 0:
      return {"Hammer", "HammerInfo"};
    case 1:
      return {"Cross Bomb", "CrossBombInfo"};
    case 2:
      return {"Circular bomb", "CircleBombInfo"};
    case 3:
      return {"Shuffle", "ShuffleInfo"};
    default:
      return {};
  }
}

void UseItemPopup::Start() {
  OnPopupSetting();
  PopupManager* manager = Manager();
  ItemSetting(manager ? manager->UseItemNumber() : 0);
}

void UseItemPopup::OnPopupSetting() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
}

void UseItemPopup::ItemSetting(int WhatItem) {
  auto terms = TermsOf(WhatItem);
  // An unknown number such as 4 has empty terms; the texts, the pictures and _itemValues then stay
  // as they were.
  if (terms.first.empty()) return;
  _itemValues = WhatItem;
  if (_itemName) _itemName->SetTerm(terms.first);
  if (_itemInfomation) _itemInfomation->SetTerm(terms.second);
  ShowOnly(_itemList, WhatItem);
  ShowOnly(_itemShadow, WhatItem == 0 ? -1 : WhatItem);
}

void UseItemPopup::OnClickAdMob() {
  if (RewardAdsButton* button = rewardAdsButton.get()) button->ShowAds();
}

}  // namespace game
