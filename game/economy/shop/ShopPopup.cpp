/*
 * Fills the shop and the package popup with contents and prices from Purchaser, and sends
 * purchases back to it. Opening a popup lists its coin counter with the manager and calls Init on
 * its entries, which keep the product they found in itemInfo; a later tap buys from that. The shop
 * then switches between two lists that share one scroll view. ThemePackageSetting shows a single
 * price outside the popups, and ShopParticleControl hides sparkles that have scrolled out of view.
 */
#include "game/economy/shop/ShopPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/UserGold.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/RewardAdsButton.h"

namespace game {
namespace {

void PlayShopSound() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->PopupShop);
}

void SetActive(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* object = o.get()) object->SetActive(on);
}

// Without a Purchaser the count is 0, and ChangeShopList then keeps the package cards hidden.
int PackageCount() {
  Purchaser* purchaser = Purchaser::GetInstance();
  return purchaser ? static_cast<int>(purchaser->packageInfo.size()) : 0;
}

void SetTabLook(const engine::Ref<engine::Button>& tab, const std::string& sprite) {
  if (engine::Button* button = tab.get())
    if (auto* image = button->GetObject().GetComponent<engine::Image>()) image->SetPicture(sprite);
}

// Both shops close alike: notch shade off, the shop's sound, the closing
// animation (or gone at once without one), their coin counter unlisted.
void CloseShop(PopupSetting& popup, engine::Animator* animator, CoinCounter* gold) {
  PopupManager* manager = popup.Manager();
  if (manager) manager->SetNotchHighlight(false);
  PlayShopSound();
  // Unlisted before the popup goes, because the counter is part of the popup and goes with it.
  if (manager && gold) manager->GoldRemove(gold);
  if (animator) {
    // With an animator this only fires the trigger; the object is not destroyed here.
    animator->SetTrigger("Off");
  } else if (!popup.GetObject().IsDestroyed()) {
    popup.GetWorld().Destroy(&popup.GetObject());
  }
}

// A negative number or one past the end gives an empty name, so callers may pass an item kind
// unchecked.
std::string SpriteOf(const std::vector<std::string>& sprites, int num) {
  return num >= 0 && num < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(num)] : std::string();
}

}  // namespace

// Coin-pack buttons.

void ShopButtonSetting::Init(int num) {
  ShopButtonSet = num;
  Purchaser* purchaser = Purchaser::GetInstance();
  // With no Purchaser or no such product itemInfo is empty. The price label then keeps its text,
  // and BuyPurchaser does nothing.
  itemInfo = purchaser ? purchaser->GetItems(num) : std::nullopt;
  if (itemInfo && text_PriceInfo) text_PriceInfo->SetText(itemInfo->PurchaserPrice);
}

void ShopButtonSetting::BuyPurchaser() {
  if (!itemInfo) return;
  if (Purchaser* purchaser = Purchaser::GetInstance()) purchaser->BuyProductID(itemInfo->PurchaserID);
}

// Package entries.

void PackageSetting::Init(int num) {
  Purchaser* purchaser = Purchaser::GetInstance();
  // A card with no package behind it hides itself whole; its itemInfo is not touched.
  if (!purchaser || num >= static_cast<int>(purchaser->packageInfo.size()) || num < 0) {
    GetObject().SetActive(false);
    return;
  }
  // Counts the items drawn so far, not the entries read. With _goldIsSpecial, the entries NONE
  // "5000", kind 2 "3" and kind 4 "1" put 5000 in the total, x3 in slot 0 and x1 in slot 1; the
  // slots from 2 on are then cleared.
  size_t slot = 0;
  for (const BuyItemInfo& entry : purchaser->packageInfo[static_cast<size_t>(num)].buyItems) {
    if (_goldIsSpecial && entry.item == EUseItem::NONE) {
      if (TotalGoldText) TotalGoldText->SetText(entry.textValue);
      continue;
    }
    int kind = static_cast<int>(entry.item);
    std::string sprite;
    // The picture list belongs to the popup that holds the card, so one of Shop and packageShop
    // has to be set. With neither, item entries are skipped and take no slot.
    if (Shop) {
      sprite = kind >= 0 && kind <= 7 ? Shop->GetSpriteOrNull(kind) : std::string();
    } else if (packageShop) {
      sprite = kind >= 0 && kind <= 7 ? packageShop->GetSpriteOrNull(kind) : std::string();
    } else {
      continue;
    }
    if (slot < PackageItemImages.size()) {
      if (engine::Image* image = PackageItemImages[slot].get()) {
        image->SetPicture(sprite);
        image->GetObject().SetActive(true);
      }
    }
    // Images and values are bounded separately, so the two lists may differ in length. Items
    // beyond them still raise slot but draw nothing.
    if (slot < PackageItemValues.size())
      if (engine::Text* value = PackageItemValues[slot].get()) value->SetText("x" + entry.textValue);
    ++slot;
  }
  // Slots the package does not fill stay empty.
  for (size_t i = slot; i < PackageItemImages.size(); ++i)
    if (engine::Image* image = PackageItemImages[i].get()) image->GetObject().SetActive(false);
  for (size_t i = slot; i < PackageItemValues.size(); ++i)
    if (engine::Text* value = PackageItemValues[i].get()) value->SetText("");
  itemInfo = purchaser->GetPackageItems(num);
  if (itemInfo && text_PriceInto) text_PriceInto->SetText(itemInfo->PurchaserPrice);
}

void PackageSetting::BuyPurchaser() {
  if (!itemInfo) return;
  if (Purchaser* purchaser = Purchaser::GetInstance()) purchaser->BuyProductID(itemInfo->PurchaserID);
}

// The shop.

void ShopPopup::OnPopupSetting() {
  PopupManager* manager = Manager();
  if (manager) manager->SetNotchHighlight(true);
  // Taken before the rest, because the card loop, the order of the coin buttons and ChangeShopList
  // rely on it.
  PackageListCount = PackageCount();
  for (int i = 0; i < PackageListCount && i < static_cast<int>(packages.size()); ++i)
    if (PackageSetting* entry = packages[static_cast<size_t>(i)].get()) entry->Init(i);
  PlayShopSound();
  if (manager && Gold) manager->GoldAdd(Gold.get());
  for (size_t i = 0; i < PurchaserItems.size(); ++i) {
    ShopButtonSetting* button = PurchaserItems[i].get();
    if (!button) continue;
    // Init gets the number the button already carries, which was set when the row was built.
    button->Init(button->ShopButtonSet);
    // Coin buttons line up behind the packages: with 4 packages, buttons 0 to 5 take sibling
    // places 4 to 9. They start hidden because the package list is shown first.
    button->GetObject().SetSiblingIndex(static_cast<int>(i) + PackageListCount);
    button->GetObject().SetActive(false);
  }
  // The no-ads button sits outside the lists and keeps its place.
  if (engine::Object* noAds = adsFreeNormalButton.get())
    if (auto* button = noAds->GetComponent<ShopButtonSetting>()) button->Init(button->ShopButtonSet);
  // The restore button is laid out in the same place as the rewarded video, so it has to be off
  // while that one shows.
  SetActive(Restory, false);
  shown_ = EShopKind::PACKAGE;
  SetScrolling(true, PackageListHeight);
  // Tabs are wired only when both exist, since a single one could not lead back. Each run of this
  // method adds another pair of handlers, so it is meant to run once per popup.
  if (packageListButton && coinListButton) {
    engine::Ref<ShopPopup> self(this);
    packageListButton->AddOnClick([self] {
      if (self) self->ChangeShopList(EShopKind::PACKAGE);
    });
    coinListButton->AddOnClick([self] {
      if (self) self->ChangeShopList(EShopKind::COIN);
    });
  }
  AdsFree();
}

// Sizes the content for the list about to show, then goes back to its top. Movement is stopped
// too, or a fling begun on the old list would carry on in the new one. A height of 0 or less
// leaves the size alone.
void ShopPopup::SetScrolling(bool on, float height) {
  engine::ScrollView* scroll = shopScrollRect.get();
  if (!scroll) return;
  if (engine::Object* content = scroll->Content(); content && height > 0)
    content->SetSize({content->Size().x, height});
  scroll->SetOffset(0);
  scroll->StopMovement();
  scroll->SetEnabled(on);
}

void ShopPopup::ChangeShopList(EShopKind kind) {
  PlayShopSound();
  shown_ = kind;
  // Picture 0 marks the shown tab and picture 1 the other. With fewer than two pictures the tabs
  // keep their look and only the lists change.
  const bool twoLooks = buttonSprites.size() >= 2;
  if (kind == EShopKind::COIN) {
    for (auto& entry : packages)
      if (entry) entry->GetObject().SetActive(false);
    for (auto& button : PurchaserItems)
      if (button) button->GetObject().SetActive(true);
    if (twoLooks) {
      SetTabLook(packageListButton, buttonSprites[1]);
      SetTabLook(coinListButton, buttonSprites[0]);
    }
    SetScrolling(true, CoinListHeight);
    return;
  }
  // Cards beyond the packages on sale stay hidden: with 3 packages and 4 cards, cards 0 to 2
  // return and card 3 does not.
  for (int i = 0; i < static_cast<int>(packages.size()); ++i)
    if (PackageSetting* entry = packages[static_cast<size_t>(i)].get())
      entry->GetObject().SetActive(i < PackageListCount);
  for (auto& button : PurchaserItems)
    if (button) button->GetObject().SetActive(false);
  if (twoLooks) {
    SetTabLook(packageListButton, buttonSprites[0]);
    SetTabLook(coinListButton, buttonSprites[1]);
  }
  if (engine::ScrollView* scroll = shopScrollRect.get()) {
    if (engine::Object* content = scroll->Content(); content && PackageListHeight > 0)
      content->SetSize({content->Size().x, PackageListHeight});
    scroll->SetOffset(0);
  }
}

// The extra objects and scrolling are switched together; the frame of the view-more button shows
// exactly when they are off.
void ShopPopup::ViewMore(bool isbool) {
  for (auto& o : viewMoreObject) SetActive(o, isbool);
  if (engine::ScrollView* scroll = shopScrollRect.get()) scroll->SetEnabled(isbool);
  SetActive(viewMoreButtonFrame, !isbool);
}

// Runs at opening and again on each Update, so a purchase made while the shop is open swaps the
// buttons without being reported here. It works one way only: nothing turns the normal button back
// on.
void ShopPopup::AdsFree() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || !data->IsAdsFree()) return;
  SetActive(adsFreeNormalButton, false);
  SetActive(adsFreeGrayButton, true);
}

std::string ShopPopup::GetSpriteOrNull(int num) const { return SpriteOf(EUseItemSprites, num); }

void ShopPopup::OffPopupSetting() {
  if (closing_) return;
  // Set before CloseShop, so a second tap during the closing animation neither repeats the sound
  // nor unlists the counter again.
  closing_ = true;
  CloseShop(*this, animator.get(), Gold.get());
}

// The package popup.

void PackagePopup::OnPopupSetting() {
  PopupManager* manager = Manager();
  if (manager) manager->SetNotchHighlight(true);
  PlayShopSound();
  if (manager && Gold) manager->GoldAdd(Gold.get());
  // Every card is initialised, even those past the last package, because Init is what hides them.
  for (size_t i = 0; i < packages.size(); ++i)
    if (PackageSetting* entry = packages[i].get()) entry->Init(static_cast<int>(i));
  SetActive(Restory, false);
  if (rewardAdsButton) rewardAdsButton->SetActiveMode(true);
}

void PackagePopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  CloseShop(*this, animator.get(), Gold.get());
}

void PackagePopup::RestorePurchases() {
  if (Purchaser* purchaser = Purchaser::GetInstance()) purchaser->RestorePurchases();
}

std::string PackagePopup::GetSpriteOrNull(int num) const { return SpriteOf(EUseItemSprites, num); }

// The package offer outside the shop.

void ThemePackageSetting::ShowPrice() {
  // Called from Start and from each Update. An empty price means no answer yet, so the next frame
  // asks again; the first price received ends the asking and is not refreshed.
  if (shown_ || productAOSID.empty()) return;
  Purchaser* purchaser = Purchaser::GetInstance();
  std::string price = purchaser ? purchaser->PackagePayment(productAOSID) : std::string();
  if (price.empty()) return;
  shown_ = true;
  itemInfo = ShopItemInfo{productAOSID, price};
  if (purchserText) purchserText->SetText(price);
}

void ThemePackageSetting::Update() { ShowPrice(); }

void ThemePackageSetting::OnClickBuyPackage() {
  // Opens the package popup rather than buying. The linked object is preferred and the lookup by
  // name is the fallback; if neither yields a PopupManager, the tap does nothing.
  engine::Object* holder = popupManager.get();
  if (!holder) holder = GetWorld().FindObject("PopupManager");
  if (PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr) manager->OnPackagePopup();
}

// Particle clipping.

void ShopParticleControl::Start() {
  // The starting position is the zero point of scrolling, and the parent's height is that of the
  // visible window. Apply measures against both, so they have to be taken before the first Update.
  engine::Object* parent = GetObject().Parent();
  RectYSize = parent ? parent->Size().y : 0;
  StartYPosition = GetObject().LocalPosition().y;
}

void ShopParticleControl::Update() { Apply(GetObject().LocalPosition().y); }

void ShopParticleControl::Apply(float localY) {
  // Ignores rows and particles that do not exist, which lets the code below pass indices slightly
  // out of range.
  auto show = [this](int row, int which, bool on) {
    if (row < 0 || row >= static_cast<int>(ableLists.size())) return;
    const auto& particles = ableLists[static_cast<size_t>(row)].particles;
    if (which < static_cast<int>(particles.size()))
      if (engine::Object* o = particles[static_cast<size_t>(which)].get()) o->SetActive(on);
  };
  // Distance scrolled since Start. With rows of 300, d = 340 gives k = 1 row gone past the top and
  // YPosition = 40 into the next. At d = -350, k is -1 and YPosition -50: row -1 is ignored and
  // row 0 is reckoned 350 below the top.
  const float d = localY - StartYPosition;
  const int rowHeight = static_cast<int>(PackageRectY);
  // PackageRectY is cut to a whole number, so a value under 1 would divide by zero without this
  // test.
  const int k = rowHeight != 0 ? static_cast<int>(d) / rowHeight : 0;
  YPosition = d - PackageRectY * static_cast<float>(k);
  for (int row = 0; row < k && row < static_cast<int>(ableLists.size()); ++row) {
    show(row, 0, false);
    show(row, 1, false);
  }
  for (int i = 0; k + i < static_cast<int>(ableLists.size()); ++i) {
    // Tests the bottom edge. With d = 340 and a window of 700, row 3 has i = 2 and below = 560:
    // its upper particle at 625 shows, its lower one at 715 does not.
    const float below = PackageRectY * static_cast<float>(i) - YPosition;
    show(k + i, 0, RectYSize >= kUpperOffset + below);
    show(k + i, 1, RectYSize >= kLowerOffset + below);
  }
  // Tests the top edge for the row partly scrolled out. It has to follow the loop, whose bottom
  // test would switch these particles on again. At YPosition 100 the upper one (65) is hidden and
  // the lower one (155) stays.
  if (YPosition > kUpperOffset) show(k, 0, false);
  if (YPosition > kLowerOffset) show(k, 1, false);
}

}  // namespace game
