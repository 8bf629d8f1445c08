/*
 * Builds the object trees of the two shops and the package popup, plus the button that leads to
 * the shop. The builders lay out the pieces and store references to them in ShopPopup,
 * PackagePopup and their entries; contents and prices come later, when the popup's OnPopupSetting
 * calls Init. Cards, price buttons and the video button are made by helpers used by both kinds of
 * popup. Each tree is wrapped in a template under its slot's name, and FillShopPopups puts the
 * templates in the popup list.
 */
#include "game/economy/shop/ShopWidgets.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/UserGold.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/economy/weekly/WeeklyBonusWidgets.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"
#include "game/services/ads/RewardAdsButton.h"

namespace game {
namespace shop_widgets {
namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kPanelSize{700, 1220};
constexpr Vec2 kViewSize{640, 700};
// Centred at 40, the 700 high list reaches from 390 down to -310, just above the no-ads row, whose
// top is at -320.
constexpr float kViewY = 40;
constexpr Vec2 kCardSize{620, 280};
constexpr Vec2 kCoinRowSize{620, 140};
// Row height 140 plus a gap of 10.
constexpr float kCoinRowPitch = 150;
// Seven icons 83 apart run from x = -250 to 248, which fits the 620 wide card with its edges at
// 310 on either side.
constexpr int kItemSlots = 7;
const Color kShade = Color::Hex(0x0a0c26, 0.55f);

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// The label gets no term, so callers set its text themselves; use style::AddLabel with a term for
// translated text.
engine::Text* Plain(Object& parent, const std::string& name, Vec2 at, Vec2 size, float fontSize,
                    Color color = style::kTextColor) {
  return style::AddLabel(parent, name, "", at, size, fontSize, color);
}

// A button in the scrolled list: a tap, not the end of a drag.
void OnTap(engine::Button& button, engine::Ref<engine::ScrollView> scroll, std::function<void()> action) {
  // The scroll view is asked at the moment of the click, so a drag that ends on a button does not
  // buy. Without a scroll view the action runs directly.
  button.AddOnClick([scroll, action] {
    if (scroll && scroll->ClickBlocked()) return;
    action();
  });
}

// A price button: green, the store's price, buying when tapped.
engine::Button* PriceButton(Object& parent, Vec2 at, Vec2 size, engine::Text** label) {
  // Relies on AddButton making a child named "Text" that carries an engine::Text, as the result is
  // used without a test. The caller gets that label through `label` and hands it to the entry
  // whose Init writes the price.
  engine::Button* button = style::AddButton(parent, "Price", "", at, style::ButtonStyle::Green, size);
  *label = button->GetObject().Find("Text")->GetComponent<engine::Text>();
  // Until the store answers: a dash, never a made-up price.
  (*label)->SetText("-");
  return button;
}

// The scrolled list of a shop: viewport, mask and content hanging from the top.
engine::ScrollView* AddList(Object& panel, Object** content) {
  Object* view = Child(panel, "List", {0, kViewY}, kViewSize);
  view->AddComponent<engine::Image>()->SetColor(kShade);
  // Clips the cards to the window, but not the sparkles; ShopParticleControl sees to those.
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  *content = Child(*view, "Content", {0, kViewSize.y / 2}, {kViewSize.x, kViewSize.y});
  (*content)->SetPivot({0.5f, 1.0f});
  // The content hangs from the window's top edge by a pivot at its own top, so a greater height
  // extends it downwards and the first row stays in place. It starts as high as the window;
  // ShopPopup::SetScrolling sets the real height for each list.
  scroll->SetContent(*content);
  return scroll;
}

// One package card at row `row` of `content`.
PackageSetting* AddPackageCard(Object& content, int row, engine::Ref<engine::ScrollView> scroll,
                               std::vector<AbleLists>* particles) {
  // Rows are 300 apart: a card of 280 and a gap of 20. Row 0 has its top at -10 and its centre at
  // -150, row 1 at -310 and -450. ShopParticleControl::PackageRectY has to be the same 300, or
  // sparkles vanish at the wrong moment.
  const float top = -10 - 300.0f * static_cast<float>(row);
  Object* card = Child(content, "Package_" + std::to_string(row), {0, top - kCardSize.y / 2}, kCardSize);
  card->AddComponent<engine::Image>()->SetPicture(kPackageCard);
  auto* entry = card->AddComponent<PackageSetting>();
  // Sends the package's coins to the large label made below instead of one of the item slots.
  entry->_goldIsSpecial = true;
  // The names end at number 3, so a fifth card and those after it reuse the fourth card's name.
  style::AddLabel(*card, "Name", "Shop_Package_" + std::to_string(row > 3 ? 3 : row), {-90, 100}, {400, 50},
                  style::kBodySize, style::kAccentColor);
  style::AddImage(*card, "Coin", coin_widgets::kCoin, {-250, 45}, {60, 60})->SetRaycastTarget(false);
  entry->TotalGoldText = Plain(*card, "Coins", {-110, 45}, {220, 56}, 40, style::kAccentColor);
  entry->TotalGoldText->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  // Icon and count are added in the same pass, so index i means the same slot in both lists. They
  // start empty; PackageSetting::Init fills the ones in use.
  for (int i = 0; i < kItemSlots; ++i) {
    const float x = -250.0f + 83.0f * static_cast<float>(i);
    engine::Image* icon = style::AddImage(*card, "Item_" + std::to_string(i), "", {x, -50}, {64, 64});
    icon->SetRaycastTarget(false);
    entry->PackageItemImages.emplace_back(icon);
    entry->PackageItemValues.emplace_back(Plain(*card, "Count_" + std::to_string(i), {x, -100}, {84, 36},
                                                style::kSmallSize));
  }
  engine::Text* price = nullptr;
  engine::Button* buy = PriceButton(*card, {205, 55}, {190, 80}, &price);
  entry->text_PriceInto = price;
  engine::Ref<PackageSetting> self(entry);
  // Goes through OnTap because the card lies in the scrolled list. The reference is tested when
  // tapped, not when the handler is made.
  OnTap(*buy, scroll, [self] {
    if (self) self->BuyPurchaser();
  });
  if (particles) {
    // Sparkles at the card's corners, clipped by hand at the list's edges.
    AbleLists row2;
    // The order matters: ShopParticleControl takes element 0 as the upper particle and element 1
    // as the lower. Offset 65 lands at (270, 75) on the card and offset 155 at (-285, -15).
    for (float offset : {ShopParticleControl::kUpperOffset, ShopParticleControl::kLowerOffset}) {
      // On the card, so it goes with it; placed by its offset from the row's top.
      engine::Image* spark = style::AddImage(*card, "Sparkle", "art/effects/spark.svg",
                                             {offset < 100 ? 270.0f : -285.0f, kCardSize.y / 2 - offset}, {46, 46});
      spark->SetColor(Color::Hex(0xfff3b0, 0.9f));
      // Decoration must not catch taps meant for the buttons or the list.
      spark->SetRaycastTarget(false);
      row2.particles.emplace_back(&spark->GetObject());
    }
    // The position in this list is the row number for ShopParticleControl, so cards have to be
    // added from row 0 upwards without gaps.
    particles->push_back(std::move(row2));
  }
  return entry;
}

// One coin-pack row at position `i` of `content`, selling coin product `pack`.
ShopButtonSetting* AddCoinRow(Object& content, int i, int pack, engine::Ref<engine::ScrollView> scroll,
                              ShopPopup& popup) {
  // Centre of the row: -80 for the first, -230 for the second.
  const float y = -10 - kCoinRowSize.y / 2 - kCoinRowPitch * static_cast<float>(i);
  Object* row = Child(content, "Coins_" + std::to_string(pack), {0, y}, kCoinRowSize);
  row->AddComponent<engine::Image>()->SetPicture(kCoinRow);
  auto* button = row->AddComponent<ShopButtonSetting>();
  // ShopPopup::OnPopupSetting reads this number back and passes it to Init, so it has to be set
  // while building.
  button->ShopButtonSet = pack;
  // `pack` indexes the picture table directly and has to be a number the table holds.
  style::AddImage(*row, "Pile", kCoinPackPictures[static_cast<size_t>(pack)], {-220, 0}, {170, 106})
      ->SetRaycastTarget(false);
  engine::Text* total = Plain(*row, "Total", {-30, 18}, {220, 56}, 40, style::kAccentColor);
  total->SetText(std::to_string(Purchaser::CoinPackAmount(pack)));
  popup.TotalGoldValue.emplace_back(total);
  std::string bonus = Purchaser::CoinPackBonus(pack);
  engine::Text* bonusText = Plain(*row, "Bonus", {-30, -30}, {220, 36}, style::kSmallSize, Color::Hex(0x9dffb0));
  // A pack without a bonus keeps an empty label and is not listed, so BonusGoldValue can be
  // shorter than TotalGoldValue and their indices need not match.
  if (!bonus.empty()) {
    // The word is looked up once, at building, and becomes part of a plain text; the label does
    // not follow a later change of language.
    bonusText->SetText("+" + bonus + " " + engine::Localization::GetTerm("Shop_Bonus"));
    popup.BonusGoldValue.emplace_back(bonusText);
  }
  if (pack == 0) {
    Object* ribbon = Child(*row, "Best", {-215, 46}, {170, 40});
    ribbon->AddComponent<engine::Image>()->SetPicture(kBestRibbon);
    style::AddLabel(*ribbon, "Text", "Shop_Best", {0, 2}, {160, 36}, 20);
  }
  engine::Text* price = nullptr;
  engine::Button* buy = PriceButton(*row, {205, 0}, {190, 80}, &price);
  button->text_PriceInfo = price;
  engine::Ref<ShopButtonSetting> self(button);
  OnTap(*buy, scroll, [self] {
    if (self) self->BuyPurchaser();
  });
  return button;
}

// PackageSetting::Init looks pictures up by the item's enum value, so the order of kRewardPictures
// has to follow EUseItem.
std::vector<std::string> ItemSprites() {
  std::vector<std::string> sprites;
  for (const char* picture : weekly_widgets::kRewardPictures) sprites.emplace_back(picture);
  return sprites;
}

// The shop's rewarded video and the (hidden) restore button share the bottom.
RewardAdsButton* AddVideoButton(Object& panel, Vec2 at) {
  // The button sits 30 to the right to make room for the coin. With `at` at x = 0 it spans -140 to
  // 200 and the coin -198 to -142, so the pair looks centred.
  engine::Button* video =
      style::AddButton(panel, "AdsCoins", "Ads_FreeCoins", {at.x + 30, at.y}, style::ButtonStyle::Blue, {340, 90});
  engine::Image* icon = style::AddImage(panel, "AdsCoinsIcon", coin_widgets::kCoin, {at.x - 170, at.y + 2}, {56, 56});
  auto* reward = video->GetObject().AddComponent<RewardAdsButton>();
  reward->RewardType = ERewardType::SHOP;
  reward->RewardCoin = kVideoCoins;
  // The coin is a child of the panel, not of the button, so switching the button off would not
  // hide it; the component gets it separately.
  reward->RewardImageObj.emplace_back(&icon->GetObject());
  return reward;
}

Object* AddRestoreButton(Object& panel, Vec2 at, std::function<void()> action) {
  engine::Button* restore = style::AddButton(panel, "Restore", "Shop_Restore", at, style::ButtonStyle::Blue, {340, 80});
  restore->AddOnClick(std::move(action));
  return &restore->GetObject();
}

// The two shops differ only in their shade: over a stage the board behind
// is darkened further so the busy play field does not show through.
void BuildShop(Object& root, bool inPlay) {
  style::FillScreen(root);
  style::AddBackdrop(root, inPlay ? 0.75f : style::kBackdropAlpha);
  // The popup component comes before the panel because the close button and the cards need a
  // reference to it.
  auto* popup = root.AddComponent<ShopPopup>();
  engine::Ref<ShopPopup> self(popup);
  Object* panel = style::AddPanel(root, kPanelSize, {0, -20});
  style::AddTitle(*panel, "Shop_Title");
  popup->EUseItemSprites = ItemSprites();
  // Order as ChangeShopList expects: the shown tab first, the other second. The tabs below start
  // with the same looks, green for packages, since that list opens first.
  popup->buttonSprites = {style::kButtonGreen, style::kButtonBlue};
  popup->Gold = coin_widgets::AddCoinCounter(*panel, "Coins", {-170, 520}, 250);
  style::AddCloseButton(*panel, {300, 560}, *popup);

  popup->packageListButton =
      style::AddButton(*panel, "PackageTab", "Shop_Tab_Packages", {-160, 430}, style::ButtonStyle::Green, {300, 84});
  popup->coinListButton =
      style::AddButton(*panel, "CoinTab", "Shop_Tab_Coins", {160, 430}, style::ButtonStyle::Blue, {300, 84});

  Object* content = nullptr;
  engine::ScrollView* scroll = AddList(*panel, &content);
  popup->shopScrollRect = scroll;
  engine::Ref<engine::ScrollView> scrollRef(scroll);
  auto* particles = content->AddComponent<ShopParticleControl>();
  // Has to equal the distance between cards in AddPackageCard.
  particles->PackageRectY = 300;
  // Shop is set on each card so that its Init can find the item pictures.
  for (int i = 0; i < kShopPackageEntries; ++i)
    popup->packages.emplace_back(AddPackageCard(*content, i, scrollRef, &particles->ableLists))
        ->Shop = self;
  // 300 for each card plus 20 for the margins; 4 cards would give 1220. OnPopupSetting and
  // ChangeShopList apply it to the shared content.
  popup->PackageListHeight = 20 + 300.0f * kShopPackageEntries;
  // The biggest pack first, as the store lists them.
  for (int pack = 0; pack < 6; ++pack)
    popup->PurchaserItems.emplace_back(AddCoinRow(*content, pack, pack, scrollRef, *popup));
  // Six rows of 150 plus 20 make 920; the last row ends at -900.
  popup->CoinListHeight = 20 + kCoinRowPitch * 6;

  // The no-ads product under the list.
  Object* noAds = Child(*panel, "NoAds", {0, -385}, {620, 130});
  noAds->AddComponent<engine::Image>()->SetPicture(kCoinRow);
  style::AddImage(*noAds, "Icon", kNoAdsPicture, {-245, 0}, {100, 100})->SetRaycastTarget(false);
  style::AddLabel(*noAds, "Name", "Store_NoAds", {-30, 0}, {330, 60}, 38, style::kAccentColor);
  engine::Text* price = nullptr;
  engine::Button* buyNoAds = PriceButton(*noAds, {205, 0}, {190, 80}, &price);
  // The component goes on the buy button itself, because ShopPopup looks for it on
  // adsFreeNormalButton when it fills in the price.
  auto* noAdsButton = buyNoAds->GetObject().AddComponent<ShopButtonSetting>();
  noAdsButton->ShopButtonSet = 6;
  noAdsButton->text_PriceInfo = price;
  engine::Ref<ShopButtonSetting> noAdsRef(noAdsButton);
  // A plain click is enough here, as this row is outside the scrolled list.
  buyNoAds->AddOnClick([noAdsRef] {
    if (noAdsRef) noAdsRef->BuyPurchaser();
  });
  popup->adsFreeNormalButton = &buyNoAds->GetObject();
  // Same place and size as the buy button, so AdsFree can swap one for the other. It is greyed,
  // cannot be pressed and starts hidden.
  engine::Button* owned = style::AddButton(*noAds, "Owned", "Shop_Owned", {205, 0}, style::ButtonStyle::Blue, {190, 80});
  owned->GetObject().GetComponent<engine::Image>()->SetColor(Color::Hex(0x8a8d9e));
  owned->SetInteractable(false);
  owned->GetObject().SetActive(false);
  popup->adsFreeGrayButton = &owned->GetObject();

  popup->rewardAdsButton = AddVideoButton(*panel, {0, -520});
  // ShopPopup has no restore method of its own, so the action goes straight to Purchaser.
  popup->Restory = AddRestoreButton(*panel, {0, -520}, [] {
    if (Purchaser* purchaser = Purchaser::GetInstance()) purchaser->RestorePurchases();
  });
  // CloseShop fires "Off" on this animator; without one it would destroy the popup at once.
  popup->animator = style::AddOpenCloseAnimation(root, "Panel");
}

}  // namespace

engine::Button* AddShopButton(Object& parent, Vec2 position) {
  engine::Button* button = style::AddButton(parent, "Shop", "", position, style::ButtonStyle::Blue, {160, 76});
  Object& o = button->GetObject();
  // Moves the label aside for the icon: the text then spans -28 to 72 and the icon -77 to -23 on a
  // button 160 wide. The term is set here because the button was made without one.
  if (Object* text = o.Find("Text")) {
    text->SetLocalPosition(Vec2{22, 4});
    text->SetSize({100, 56});
    if (auto* label = text->GetComponent<engine::LocalizedText>()) label->SetTerm("Shop_Title");
  }
  style::AddImage(o, "Icon", kShopIcon, {-50, 2}, {54, 54})->SetRaycastTarget(false);
  return button;
}

engine::Template ShopMainTemplate() {
  // The template holds only the name and the function; the tree is built when that function is
  // called with a root.
  return {PopupList::SlotName(EPopup::Popup_Shop_Main), [](Object& root) { BuildShop(root, false); }};
}

engine::Template ShopPlayTemplate() {
  return {PopupList::SlotName(EPopup::Popup_Shop_Play), [](Object& root) { BuildShop(root, true); }};
}

engine::Template PackagesTemplate() {
  return {PopupList::SlotName(EPopup::Popup_Packages), [](Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<PackagePopup>();
            engine::Ref<PackagePopup> self(popup);
            Object* panel = style::AddPanel(root, kPanelSize, {0, -20});
            style::AddTitle(*panel, "Packages_Title");
            popup->EUseItemSprites = ItemSprites();
            popup->Gold = coin_widgets::AddCoinCounter(*panel, "Coins", {-170, 520}, 250);
            style::AddCloseButton(*panel, {300, 560}, *popup);
            // With no tabs and no no-ads row the list can be 920 high, from 460 to -460, just
            // above the video button, whose top is at -475.
            Object* view = Child(*panel, "List", {0, 0}, {640, 920});
            view->AddComponent<engine::Image>()->SetColor(kShade);
            view->AddComponent<engine::RectMask>();
            auto* scroll = view->AddComponent<engine::ScrollView>();
            // Gets its full height at once, since PackagePopup has a single list and does not
            // resize it.
            Object* content = Child(*view, "Content", {0, 460}, {640, 20 + 300.0f * kShopPackageEntries});
            content->SetPivot({0.5f, 1.0f});
            scroll->SetContent(content);
            engine::Ref<engine::ScrollView> scrollRef(scroll);
            // PackageRectY keeps its default of 300, which matches the distance between cards.
            auto* particles = content->AddComponent<ShopParticleControl>();
            // These cards get packageShop instead of Shop, so PackageSetting::Init takes the
            // pictures from this popup.
            for (int i = 0; i < kShopPackageEntries; ++i)
              popup->packages.emplace_back(AddPackageCard(*content, i, scrollRef, &particles->ableLists))
                  ->packageShop = self;
            popup->rewardAdsButton = AddVideoButton(*panel, {0, -520});
            popup->Restory = AddRestoreButton(*panel, {0, -520}, [self] {
              if (self) self->RestorePurchases();
            });
            popup->animator = style::AddOpenCloseAnimation(root, "Panel");
          }};
}

}  // namespace shop_widgets

void FillShopPopups(PopupList& list) {
  using namespace shop_widgets;
  // Both shop slots use the same builder and differ only in the inPlay flag that their templates
  // pass.
  list.Set(EPopup::Popup_Shop_Main, ShopMainTemplate());
  list.Set(EPopup::Popup_Shop_Play, ShopPlayTemplate());
  list.Set(EPopup::Popup_Packages, PackagesTemplate());
}

}  // namespace game
