#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class LocalizedText;
class Object;
class Text;
}  // namespace engine

namespace game {

class CoinCounter;
class RewardAdsButton;

// Buys three of a use-item (0 big ball, 1 fire ball, 2 lightning ball,
// 3 missile) or a booster (4 life, 5 long bar, 6 three balls) with coins.
class BuyItemPopup : public PopupSetting {
 public:
  static constexpr int kItemCount = 7;
  static constexpr int kAmount = 3;
  // Coins for three: the attack items by strength, the life dearest.
  static constexpr std::array<int, kItemCount> kDefaultPrices = {300, 400, 400, 500, 600, 300, 500};
  // What the popup's video pays.
  static constexpr int kAdsRewardCoin = 100;

  std::vector<engine::Ref<engine::Object>> _itemList;
  std::vector<engine::Ref<engine::Object>> _itemShadow;
  std::array<int, kItemCount> _itemPrice = kDefaultPrices;
  engine::Ref<engine::LocalizedText> _itemName;
  engine::Ref<engine::LocalizedText> _itemInfomation;
  engine::Ref<engine::Text> _itemPayGold;
  engine::Ref<CoinCounter> Gold;
  engine::Ref<RewardAdsButton> rewardAdsButton;

  int ItemValues() const { return _itemValues; }

  // False (and nothing changes) for a number without an item.
  bool ItemSetting(int WhatItem);
  void BuyItem();
  void OnClickShopButton();
  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override;
  // Coins may arrive while it is open (its video): the price follows.
  void Update() override { ShowPriceState(); }

 private:
  void ShowPriceState();

  int _itemValues = 0;
  bool closing_ = false;
};

// A notice of an item of the earlier item set; it offers no way to use it.
class UseItemPopup : public PopupSetting {
 public:
  std::vector<engine::Ref<engine::Object>> _itemList;
  std::vector<engine::Ref<engine::Object>> _itemShadow;
  engine::Ref<engine::LocalizedText> _itemName;
  engine::Ref<engine::LocalizedText> _itemInfomation;
  // Coins for a video, as in the purchase popup.
  engine::Ref<RewardAdsButton> rewardAdsButton;

  int ItemValues() const { return _itemValues; }
  // The name and info terms of a notice number, or empty ones.
  static std::pair<std::string, std::string> TermsOf(int WhatItem);
  void ItemSetting(int WhatItem);
  // The video of this popup's own rewarded-ad button.
  void OnClickAdMob();
  void OnPopupSetting() override;
  void OffPopupSetting() override { DestroySelf(); }
  void PressedBackKey() override { DestroySelf(); }

 protected:
  void Start() override;

 private:
  int _itemValues = 0;
};

// Shows that one item shuffles the board; a tap or the back key closes it.
class ShufflePopup : public PopupSetting {
 public:
  void OnPopupSetting() override { UsualOpen(); }
  void OffPopupSetting() override { DestroySelf(); }

 protected:
  void Start() override { OnPopupSetting(); }
};

// Shows entry `which` of a list of scene objects, hides the others.
void ShowOnly(const std::vector<engine::Ref<engine::Object>>& list, int which);

}  // namespace game
