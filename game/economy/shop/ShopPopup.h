#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"
#include "game/services/purchase/Purchaser.h"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

class PackagePopup;
class RewardAdsButton;
class ShopPopup;
class UserGold;

enum class EShopKind { PACKAGE = 0, COIN = 1 };

// One coin-pack button of the shop (ShopButtonSet 6 is the no-ads product).
class ShopButtonSetting : public engine::Component {
 public:
  int ShopButtonSet = 0;
  engine::Ref<engine::Text> text_PriceInfo;
  std::optional<ShopItemInfo> itemInfo;

  // Takes its product's information and shows the price.
  void Init(int num);
  void BuyPurchaser();
};

// One package entry, in the shop or in the package popup.
class PackageSetting : public engine::Component {
 public:
  engine::Ref<ShopPopup> Shop;
  engine::Ref<PackagePopup> packageShop;
  engine::Ref<engine::Text> TotalGoldText;
  engine::Ref<engine::Text> text_PriceInto;
  std::vector<engine::Ref<engine::Image>> PackageItemImages;
  std::vector<engine::Ref<engine::Text>> PackageItemValues;
  bool _goldIsSpecial = false;
  std::optional<ShopItemInfo> itemInfo;

  void Init(int num);
  void BuyPurchaser();
};

// The shop: packages and coin packs on two tabs, and the no-ads product.
class ShopPopup : public PopupSetting {
 public:
  engine::Ref<engine::Object> Restory;
  engine::Ref<UserGold> Gold;
  std::vector<engine::Ref<engine::Text>> TotalGoldValue;
  std::vector<engine::Ref<engine::Text>> BonusGoldValue;
  engine::Ref<RewardAdsButton> rewardAdsButton;
  engine::Ref<engine::Object> adsFreeNormalButton;
  engine::Ref<engine::Object> adsFreeGrayButton;
  engine::Ref<engine::Object> viewMoreButtonFrame;
  std::vector<engine::Ref<engine::Object>> viewMoreObject;
  engine::Ref<engine::ScrollView> shopScrollRect;
  std::vector<std::string> EUseItemSprites;
  std::vector<engine::Ref<PackageSetting>> packages;
  std::vector<engine::Ref<ShopButtonSetting>> PurchaserItems;
  std::vector<std::string> buttonSprites;
  engine::Ref<engine::Button> packageListButton;
  engine::Ref<engine::Button> coinListButton;
  engine::Ref<engine::Animator> animator;
  int PackageListCount = 0;
  // Height of the scrolled content for each list (the template's layout).
  float PackageListHeight = 0;
  float CoinListHeight = 0;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void ChangeShopList(EShopKind kind);
  void ViewMore(bool isbool);
  void AdsFree();
  // Element num of EUseItemSprites, or "" when the list is shorter.
  std::string GetSpriteOrNull(int num) const;
  EShopKind ShownList() const { return shown_; }

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override { AdsFree(); }

 private:
  void SetScrolling(bool on, float height);
  bool closing_ = false;
  EShopKind shown_ = EShopKind::PACKAGE;
};

// The packages alone, opened from the map's package frame.
class PackagePopup : public PopupSetting {
 public:
  engine::Ref<engine::Object> Restory;
  engine::Ref<UserGold> Gold;
  engine::Ref<RewardAdsButton> rewardAdsButton;
  std::vector<std::string> EUseItemSprites;
  std::vector<engine::Ref<PackageSetting>> packages;
  engine::Ref<engine::Animator> animator;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void RestorePurchases();
  std::string GetSpriteOrNull(int num) const;

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  bool closing_ = false;
};

// A package offer outside the shop (the map's package frame): its price,
// and the package popup when pressed.
class ThemePackageSetting : public engine::Component {
 public:
  std::string productAOSID;
  std::string prouctIOSID;  // kept with the other; not read
  engine::Ref<engine::Text> purchserText;
  std::optional<ShopItemInfo> itemInfo;
  engine::Ref<engine::Object> popupManager;

  void OnClickBuyPackage();

 protected:
  void Start() override { ShowPrice(); }
  // The store may answer after the map has opened.
  void Update() override;

 private:
  void ShowPrice();
  bool shown_ = false;
};

// The upper and lower particle of one package row.
struct AbleLists {
  std::vector<engine::Ref<engine::Object>> particles;
};

// Keeps the package list's decorative particles visible only inside the
// scrolled area (particles are not clipped by the list's mask).
class ShopParticleControl : public engine::Component {
 public:
  static constexpr float kUpperOffset = 65;
  static constexpr float kLowerOffset = 155;

  std::vector<AbleLists> ableLists;
  float PackageRectY = 300;
  float StartYPosition = 0;
  float YPosition = 0;
  float RectYSize = 0;

  // One frame's pass for the content's current vertical position.
  void Apply(float localY);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
