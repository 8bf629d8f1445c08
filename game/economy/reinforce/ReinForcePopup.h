#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"
#include "game/stage/Enums.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerData;
class UserGold;

// The rules of item reinforcement, apart from the popups that show them.
namespace reinforce_rules {

inline constexpr int kDefaultPay = 50;
// The six effects that can be reinforced, in the popup's order.
inline constexpr std::array<EDropItem, 6> kItems = {EDropItem::BIGBALL,       EDropItem::FIREBALL,
                                                    EDropItem::LIGHTNINGBALL, EDropItem::MISSILE,
                                                    EDropItem::LONGBAR,       EDropItem::MAGNET};

// Base duration the popup shows for an effect (0 for one that cannot be reinforced).
float BaseDuration(EDropItem item);
// Base plus a tenth of the base per level.
float ShownDuration(float base, int level);
// `pay` doubled once per level bought; held at the largest int when it
// would overflow (no coin total reaches it).
int Price(int pay, int level);
// The stored level of an effect (0 without player data or for other items).
int Level(const PlayerData* data, EDropItem item);
void RaiseLevel(PlayerData& data, EDropItem item);
// A duration as shown: one decimal, none when it is whole ("9.1", "12").
std::string FormatSeconds(float seconds);
// The effect's icon and the term of its name.
std::string Picture(EDropItem item);
std::string NameTerm(EDropItem item);
// Buys one level when the coins exceed the price (true); with the price
// or less in hand nothing changes (false).
bool Buy(PlayerData& data, EDropItem item, int pay);

}  // namespace reinforce_rules

// One row of the reinforcement popup.
struct ReinForceItems {
  EDropItem itemValue = EDropItem::NONE;
  int itemReinforceValue = 0;
  int itemReinforcePay = 0;
  float itemDefalutDurationValue = 0;
  float itemDurationValue = 0;
  float itemDurationValue_Next = 0;
  engine::Ref<engine::Text> itemReinforceText, itemDurationText, itemDurationText_Next, itemReinforcePayText;
  engine::Ref<engine::Button> itemReinForceButton;
  engine::Ref<engine::Image> itemImage;
};

// What the confirmation popup is opened with.
struct ReinforceInformation {
  EDropItem itemValue = EDropItem::NONE;
  int itemReinForceValue = 0;
  float itemDefalutDurationValue = 0;
};

// Lists the six effects with their level, duration now and next and the
// price of the next level; a press buys one level, or opens the shop when
// the coins do not exceed the price.
class ReinForcePopup : public PopupSetting {
 public:
  engine::Ref<UserGold> Gold;
  int defalutReinforcePay = reinforce_rules::kDefaultPay;
  std::vector<ReinForceItems> reinForceItems;
  // [0] a buy button the player cannot afford, [1] affordable.
  std::array<std::string, 2> buttonSprite;
  engine::Ref<PlayerData> playerData;
  engine::Ref<engine::Animator> animator;

  void Refresh();
  void OnReinForceButton(size_t row);
  // The row's details in the confirmation popup.
  void OnClickDetail(size_t row);
  void OnClickShop();

  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override;

 private:
  void RefreshRow(ReinForceItems& row, const std::string& second);
  bool set_ = false;
  bool closing_ = false;
  int shownGold_ = -1;
};

// The confirmation of one level of one effect.
class ReinForceLog : public PopupSetting {
 public:
  EDropItem itemValue = EDropItem::NONE;
  float itemDefalutDuration = 0;
  int itemReinforceValue = 0;
  float beforeItemDurationValue = 0;
  float nextItemDurationValue = 0;
  int reinforcePay = 0;
  engine::Ref<engine::Text> beforeItemDurationText, nextItemDurationText, reinforceCost, nameText;
  engine::Ref<engine::Image> itemImage;

  void OnPopupSetting(const ReinforceInformation& ReinforceInfo, int Defalutpay, const std::string& sprite);
  void ItemReinforce();
  void OnPopupSetting() override {}
  void OffPopupSetting() override;
};

// Opens the shop of the scene the popup is in (the in-play one during a stage).
void OpenSceneShop(PopupManager* manager);

}  // namespace game
