/*
 * Sells reinforcement levels of six item effects for coins, through a list popup and a
 * confirmation popup. The functions of reinforce_rules hold the durations, the prices and the
 * access to stored levels, and both popups take their numbers from them. PlayerData is the shared
 * state: coins and levels are read from it and written back on a purchase, and the list compares
 * it with its rows on each update. The list buys through Buy, while the confirmation keeps the
 * level and price it was opened with and compares the level again before it charges. Too few coins
 * lead to the shop.
 */
#include "game/economy/reinforce/ReinForcePopup.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/UserGold.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/LoadManager.h"

namespace game {

// ---------------------------------------------------------------- rules

namespace reinforce_rules {

// A result above 0 is what marks an effect as one that can be reinforced, since Buy refuses the
// rest. A new effect needs a case here as well as in Level, RaiseLevel, Picture and NameTerm.
float BaseDuration(EDropItem item) {
  switch (item) {
    case EDropItem::BIGBALL:
    case EDropItem::FIREBALL:
    case EDropItem::LIGHTNINGBALL:
      return 7;
    case EDropItem::MISSILE:
      return 2;
    case EDropItem::LONGBAR:
    case EDropItem::MAGNET:
      return 10;
    default:
      return 0;
  }
}

// Growth is linear on the base, not compounded: a base of 7 at level 3 gives 7 + 7 * 3 * 0.1 =
// 9.1.
float ShownDuration(float base, int level) { return base + base * static_cast<float>(level) * 0.1f; }

// A pay of 50 at level 3 goes 50, 100, 200, 400. The doubling runs in a wider type and stops once
// it reaches INT_MAX, so the product itself cannot overflow. From 50, level 26 would be 3355443200
// and comes back as INT_MAX.
int Price(int pay, int level) {
  long long price = pay;
  for (int i = 0; i < level && price < INT_MAX; ++i) price *= 2;
  return price > INT_MAX ? INT_MAX : static_cast<int>(price);
}

int Level(const PlayerData* data, EDropItem item) {
  if (!data) return 0;
  switch (item) {
    case EDropItem::BIGBALL:
      return data->BigBallReinforce();
    case EDropItem::FIREBALL:
      return data->FireBallReinforce();
    case EDropItem::LIGHTNINGBALL:
      return data->LightningBallReinforce();
    case EDropItem::MISSILE:
      return data->MissileReinforce();
    case EDropItem::LONGBAR:
      return data->LongBarReinforce();
    case EDropItem::MAGNET:
      return data->MagnetReinforce();
    default:
      return 0;
  }
}

// Neither checks nor charges coins: Buy and ItemReinforce do both before they call it. Other items
// change nothing.
void RaiseLevel(PlayerData& data, EDropItem item) {
  switch (item) {
    case EDropItem::BIGBALL:
      data.SetBigBallReinforce(data.BigBallReinforce() + 1);
      break;
    case EDropItem::FIREBALL:
      data.SetFireBallReinforce(data.FireBallReinforce() + 1);
      break;
    case EDropItem::LIGHTNINGBALL:
      data.SetLightningBallReinforce(data.LightningBallReinforce() + 1);
      break;
    case EDropItem::MISSILE:
      data.SetMissileReinforce(data.MissileReinforce() + 1);
      break;
    case EDropItem::LONGBAR:
      data.SetLongBarReinforce(data.LongBarReinforce() + 1);
      break;
    case EDropItem::MAGNET:
      data.SetMagnetReinforce(data.MagnetReinforce() + 1);
      break;
    default:
      break;
  }
}

// Rounds to whole tenths first and picks the format from that result, so 6.96 becomes 70 tenths
// and prints "7" rather than "7.0", while 9.1 becomes 91 tenths and prints "9.1".
std::string FormatSeconds(float seconds) {
  const float tenths = std::round(seconds * 10.0f);
  char buf[32];
  if (std::fmod(tenths, 10.0f) == 0)
    std::snprintf(buf, sizeof buf, "%.0f", tenths / 10.0f);
  else
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0f);
  return buf;
}

std::string Picture(EDropItem item) {
  switch (item) {
    case EDropItem::BIGBALL:
      return "art/items/item_bigball.svg";
    case EDropItem::FIREBALL:
      return "art/items/item_fireball.svg";
    case EDropItem::LIGHTNINGBALL:
      return "art/items/item_lightningball.svg";
    case EDropItem::MISSILE:
      return "art/items/item_missile.svg";
    case EDropItem::LONGBAR:
      return "art/drops/drop_longbar.svg";
    case EDropItem::MAGNET:
      return "art/drops/drop_magnet.svg";
    default:
      return "";
  }
}

// The numbers cannot be derived from a row's index: after 3 come 5 for LONGBAR and 10 for MAGNET.
std::string NameTerm(EDropItem item) {
  // The names the item tutorials already give.
  switch (item) {
    case EDropItem::BIGBALL:
      return "Tutorial_Item_N_0";
    case EDropItem::FIREBALL:
      return "Tutorial_Item_N_1";
    case EDropItem::LIGHTNINGBALL:
      return "Tutorial_Item_N_2";
    case EDropItem::MISSILE:
      return "Tutorial_Item_N_3";
    case EDropItem::LONGBAR:
      return "Tutorial_Item_N_5";
    case EDropItem::MAGNET:
      return "Tutorial_Item_N_10";
    default:
      return "";
  }
}

// The comparison is strict, so a purchase leaves at least one coin: at a price of 100, 100 coins
// are refused and 101 leave 1. It also puts a price held at INT_MAX out of reach of an int total.
// The price is worked out before RaiseLevel moves the level it depends on.
bool Buy(PlayerData& data, EDropItem item, int pay) {
  const int price = Price(pay, Level(&data, item));
  if (data.Gold() <= price || BaseDuration(item) <= 0) return false;
  data.SetGold(data.Gold() - price);
  RaiseLevel(data, item);
  return true;
}

}  // namespace reinforce_rules

namespace {

std::string SecondsText(float value, const std::string& second) {
  return reinforce_rules::FormatSeconds(value) + " " + second;
}

}  // namespace

void OpenSceneShop(PopupManager* manager) {
  if (!manager) return;
  // Any scene other than the main one counts as play.
  if (manager->GetWorld().Scenes().ActiveSceneName() == kMainSceneName)
    manager->OnClickShopMainButton();
  else
    manager->OnClickShopPlayButton();
}

// ---------------------------------------------------------------- the popup

void ReinForcePopup::OnPopupSetting() {
  // Start calls this too, so the flag keeps a further call from adding the click handlers twice.
  if (set_) return;
  set_ = true;
  if (!playerData) {
    playerData = PlayerData::GetInstance();
    engine::Ref<ReinForcePopup> self(this);
    // The handler keeps the row's index rather than a pointer into reinForceItems, and tests self
    // because the popup may be gone when it runs. Rows have to be in the list by now, or their
    // buttons get no handler.
    for (size_t i = 0; i < reinForceItems.size(); ++i)
      if (engine::Button* button = reinForceItems[i].itemReinForceButton.get())
        button->AddOnClick([self, i] {
          if (!self) return;
          self->OnButtonClick();
          self->OnReinForceButton(i);
        });
    Refresh();
  }
  UsualOpen(Gold.get());
}

void ReinForcePopup::Refresh() {
  const std::string second = engine::Localization::GetTerm("Second");
  for (ReinForceItems& row : reinForceItems) RefreshRow(row, second);
  // Remembered for Update, which refreshes when the total differs from it; -1 stands for no player
  // data.
  shownGold_ = playerData ? playerData->Gold() : -1;
}

// The level is read first because both durations and the price derive from it. For MISSILE at
// level 4 with the default pay, the row shows 2.8 seconds now, 3 next, and a price of 50 doubled
// four times, 800.
void ReinForcePopup::RefreshRow(ReinForceItems& row, const std::string& second) {
  row.itemReinforceValue = reinforce_rules::Level(playerData.get(), row.itemValue);
  row.itemDefalutDurationValue = reinforce_rules::BaseDuration(row.itemValue);
  const int level = row.itemReinforceValue;
  row.itemDurationValue = reinforce_rules::ShownDuration(row.itemDefalutDurationValue, level);
  row.itemDurationValue_Next = reinforce_rules::ShownDuration(row.itemDefalutDurationValue, level + 1);
  if (row.itemReinforceText) row.itemReinforceText->SetText("LV:" + std::to_string(level));
  if (row.itemDurationText) row.itemDurationText->SetText(SecondsText(row.itemDurationValue, second));
  if (row.itemDurationText_Next)
    row.itemDurationText_Next->SetText(SecondsText(row.itemDurationValue_Next, second));
  row.itemReinforcePay = reinforce_rules::Price(defalutReinforcePay, level);
  if (row.itemReinforcePayText) row.itemReinforcePayText->SetText(std::to_string(row.itemReinforcePay));
  const bool affordable = playerData && playerData->Gold() >= row.itemReinforcePay;
  if (engine::Button* button = row.itemReinForceButton.get()) {
    button->SetInteractable(affordable);
    if (auto* face = button->GetComponent<engine::Image>()) face->SetPicture(buttonSprite[affordable ? 1 : 0]);
  }
}

void ReinForcePopup::Update() {
  // A level bought elsewhere, or coins that changed, show within a frame.
  bool stale = playerData && playerData->Gold() != shownGold_;
  // Refresh copies the stored levels into the rows, so a change causes one refresh and the next
  // frame finds them equal again.
  for (const ReinForceItems& row : reinForceItems)
    if (row.itemReinforceValue != reinforce_rules::Level(playerData.get(), row.itemValue)) stale = true;
  if (stale) Refresh();
}

void ReinForcePopup::OnReinForceButton(size_t row) {
  if (row >= reinForceItems.size() || !playerData) return;
  // Buy leaves coins and level untouched when it returns false, so nothing has to be undone before
  // the shop opens.
  if (!reinforce_rules::Buy(*playerData, reinForceItems[row].itemValue, defalutReinforcePay)) {
    OnClickShop();
    return;
  }
  if (PopupManager* manager = Manager()) manager->GoldRefresh();
  PlaySound(&SoundManager::reinForce);
  // Redraws at once and records the new coin total, so the next Update does not find this purchase
  // stale.
  Refresh();
}

void ReinForcePopup::OnClickDetail(size_t row) {
  if (row >= reinForceItems.size()) return;
  const ReinForceItems& r = reinForceItems[row];
  // The level is read afresh rather than taken from the row. The confirmation works out both
  // durations and the price itself, by the same rules.
  ReinforceInformation info{r.itemValue, reinforce_rules::Level(playerData.get(), r.itemValue),
                            reinforce_rules::BaseDuration(r.itemValue)};
  if (PopupManager* manager = Manager())
    manager->OnReinForceLog(info, defalutReinforcePay, reinforce_rules::Picture(r.itemValue));
}

void ReinForcePopup::OnClickShop() { OpenSceneShop(Manager()); }

void ReinForcePopup::OffPopupSetting() {
  // Only the first call starts the closing; later ones are ignored while it runs.
  if (closing_) return;
  closing_ = true;
  UsualClose(animator.get(), Gold.get());
}

// ---------------------------------------------------------------- confirmation

void ReinForceLog::OnPopupSetting(const ReinforceInformation& ReinforceInfo, int Defalutpay,
                                  const std::string& sprite) {
  // These fields are a snapshot from the moment of opening. ItemReinforce later compares the
  // stored level with itemReinforceValue.
  itemValue = ReinforceInfo.itemValue;
  itemDefalutDuration = ReinforceInfo.itemDefalutDurationValue;
  itemReinforceValue = ReinforceInfo.itemReinForceValue;
  beforeItemDurationValue = reinforce_rules::ShownDuration(itemDefalutDuration, itemReinforceValue);
  nextItemDurationValue = reinforce_rules::ShownDuration(itemDefalutDuration, itemReinforceValue + 1);
  // Picture gives an empty string for an item outside the six; the image then keeps what it has.
  if (itemImage && !sprite.empty()) itemImage->SetPicture(sprite);
  reinforcePay = reinforce_rules::Price(Defalutpay, itemReinforceValue);
  const std::string second = engine::Localization::GetTerm("Second");
  if (beforeItemDurationText) beforeItemDurationText->SetText(SecondsText(beforeItemDurationValue, second));
  if (nextItemDurationText) nextItemDurationText->SetText(SecondsText(nextItemDurationValue, second));
  if (reinforceCost) reinforceCost->SetText(std::to_string(reinforcePay));
  if (nameText) nameText->SetText(engine::Localization::GetTerm(reinforce_rules::NameTerm(itemValue)) + "  LV:" +
                                  std::to_string(itemReinforceValue));
  UsualOpen();
}

// Ends in one of three ways. With the level unchanged and more coins than the price, it charges,
// raises the level and closes. With coins at or below the price, it goes to the shop and does not
// close the popup itself. Otherwise, without player data or with a level that has moved, it closes
// without charging, since reinforcePay was worked out for the old level.
void ReinForceLog::ItemReinforce() {
  PlayerData* data = PlayerData::GetInstance();
  // The level may have moved since the popup opened: pay what it costs now.
  if (data && reinforce_rules::Level(data, itemValue) == itemReinforceValue && data->Gold() > reinforcePay) {
    data->SetGold(data->Gold() - reinforcePay);
    reinforce_rules::RaiseLevel(*data, itemValue);
    if (PopupManager* manager = Manager()) manager->GoldRefresh();
    PlaySound(&SoundManager::reinForce);
    OffPopupSetting();
    return;
  }
  if (data && data->Gold() <= reinforcePay) OpenSceneShop(Manager());
  else OffPopupSetting();
}

// Destroys the popup directly instead of going through UsualClose as the list popup does. A call
// on an object already destroyed does nothing.
void ReinForceLog::OffPopupSetting() {
  if (GetObject().IsDestroyed()) return;
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(false);
  DestroySelf();
}

}  // namespace game
