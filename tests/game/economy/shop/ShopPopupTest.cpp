// The shop and the package popup: what they list, the two tabs, prices
// before and after the store's catalogue, the no-ads button, the package
// offer of the map and the clipping of the package list's particles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/economy/shop/ShopWidgets.h"
#include "game/scenes/PopupStyle.h"
#include "platform/store/StoreKit.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;
using platform::store::StoreKit;

// Runs the shop and the package popup against a simulated store and checks lists, prices,
// purchases and particle clipping. SetUp resets the static store, makes purchases succeed and
// calls Build, which creates a world with player data, popups and a purchaser. The purchaser has
// no catalogue until Init is called and some time has passed, so tests that need prices or
// purchases go through InitStore first. Purchases then follow one path: a buy call opens the
// store's sheet, time runs, and the coins and items arrive in the player's data. The price test
// repeats Build to start afresh with other network states.
class ShopPopupTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(engine::Localization::LoadDefault(&error)) << error;
    engine::Localization::SetLanguage("en");
    engine::Device::SetNetworkReachable(true);
    StoreKit::Reset();
    // Purchases succeed by themselves unless a test chooses otherwise; the back key test switches
    // to Ask, which keeps the sheet open.
    StoreKit::SetControls({platform::store::Outcome::Succeed, false});
    Build();
  }
  // The world of one run: the player's data, the popups and the purchaser.
  void Build() {
    // Replaces the world of an earlier run, so pointers into the old one end here. The purchaser
    // and the manager are made anew below.
    world = std::make_unique<engine::World>();
    // World time is read from the fixture's now, so a new world continues from the same clock.
    world->GetTime().SetClock([this] { return now; });
    MakeData(0);
    MakeManager();
    FillShopPopups(*list);
    // Init is left to the tests, because some of them look at the popups before the catalogue has
    // arrived.
    purchaser = Purchaser::Create(*world);
  }
  void TearDown() override {
    // The world goes first, so the purchaser is gone before the store's static state is reset.
    world.reset();
    StoreKit::Reset();
    engine::Device::SetNetworkReachable(true);
    EconomyFixture::TearDown();
  }
  // The catalogue needs time: the price test finds none after 0.1 seconds, while 0.6 seconds are
  // enough. The assertion makes sure that the purchaser is ready.
  void InitStore() {
    purchaser->Init();
    Run(0.6f);
    ASSERT_TRUE(purchaser->IsInitialized());
  }
  // Null means that nothing is open or that the top popup is of another kind. OpenPackages follows
  // the same rule.
  ShopPopup* OpenShop() {
    manager->OnClickShopMainButton();
    Frame();
    return manager->TopPopup() ? manager->TopPopup()->GetComponent<ShopPopup>() : nullptr;
  }
  PackagePopup* OpenPackages() {
    manager->OnPackagePopup();
    Frame();
    return manager->TopPopup() ? manager->TopPopup()->GetComponent<PackagePopup>() : nullptr;
  }
  // Gives one flag per entry in list order, read from the entry's own active state and not from
  // that of its parents.
  static std::vector<bool> Shown(const std::vector<engine::Ref<PackageSetting>>& entries) {
    std::vector<bool> shown;
    for (const auto& e : entries) shown.push_back(e->GetObject().ActiveSelf());
    return shown;
  }
  // A missing label gives "?", which differs from the "-" that a label shows while its price is
  // unknown.
  static std::string Price(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "?"; }

  Purchaser* purchaser = nullptr;
};

TEST_F(ShopPopupTest, ThreeSlotsTemplatesSitInTheirSlots) {
  for (EPopup slot : {EPopup::Popup_Shop_Main, EPopup::Popup_Shop_Play, EPopup::Popup_Packages})
    EXPECT_TRUE(list->Has(slot)) << PopupList::SlotName(slot);
  manager->OnClickShopPlayButton();
  Frame();
  ASSERT_NE(manager->TopPopup(), nullptr);
  EXPECT_EQ(manager->TopPopup()->Name(), "Popup_Shop_Play");
  // The popup for play and the main shop share the ShopPopup component; just the slot and the name
  // tell them apart.
  EXPECT_NE(manager->TopPopup()->GetComponent<ShopPopup>(), nullptr);
}

TEST_F(ShopPopupTest, PackageEntriesFollowTheConfiguredPackages) {
  struct Case {
    const char* name;
    int configured;
    int entries;  // in the popup
    std::vector<bool> shown;
  };
  // The smaller of the two counts decides what is shown. With two packages and three entries the
  // third entry is hidden; with four packages and three entries the fourth package has no place.
  const Case cases[] = {
      {"four packages, three entries", 4, 3, {true, true, true}},
      {"two packages, three entries", 2, 3, {true, true, false}},
      {"four and four", 4, 4, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults are restored before the cut, because the row before may have shortened the list
    // and growing it again would add empty packages.
    purchaser->packageInfo = DefaultPackageInfo();
    purchaser->packageInfo.resize(static_cast<size_t>(c.configured));
    // A small popup of its own: `entries` entries with three slots each.
    engine::Object* root = world->CreateObject("Packages", &manager->GetObject());
    auto* popup = root->AddComponent<PackagePopup>();
    // Short names take the place of picture paths, so the result tells which index was picked:
    // "lightning" is the entry at index 3.
    popup->EUseItemSprites = {"coin", "big", "fire", "lightning", "missile", "long", "life", "three"};
    for (int i = 0; i < c.entries; ++i) {
      engine::Object* o = world->CreateObject("Entry", root);
      auto* entry = o->AddComponent<PackageSetting>();
      entry->packageShop = popup;
      entry->_goldIsSpecial = true;
      entry->TotalGoldText = MakeText(*o);
      for (int slot = 0; slot < 3; ++slot) {
        entry->PackageItemImages.emplace_back(world->CreateObject("Slot", o)->AddComponent<engine::Image>());
        entry->PackageItemValues.emplace_back(MakeText(*o));
      }
      popup->packages.emplace_back(entry);
    }
    // The entries are filled during this frame, so all their fields and slots have to be in place
    // before it.
    Frame();
    EXPECT_EQ(Shown(popup->packages), c.shown);
    EXPECT_EQ(popup->packages[0]->TotalGoldText->GetText(), "5000");
    EXPECT_EQ(popup->packages[1]->PackageItemImages[2]->Picture(), "lightning");
    world->Destroy(root);
    Frame();
  }
}

TEST_F(ShopPopupTest, CoinsGoToTheTotalAndTheOtherItemsFillTheSlotsWithoutAGap) {
  // The coins stand in the middle on purpose of the case: the fireball takes slot 0, the 5000 go
  // to the total, and the life moves up to slot 1. Slot 2 is left over, so its image is hidden and
  // its text is empty.
  purchaser->packageInfo = {{{{EUseItem::FIREBALL, 2, "2"},
                              {EUseItem::NONE, 5000, "5000"},
                              {EUseItem::BOOSTER_LIFE, 3, "3"}}}};
  PackagePopup* popup = OpenPackages();
  ASSERT_NE(popup, nullptr);
  PackageSetting& entry = *popup->packages[0];
  EXPECT_EQ(entry.TotalGoldText->GetText(), "5000");
  EXPECT_EQ(entry.PackageItemImages[0]->Picture(), "art/items/item_fireball.svg");
  EXPECT_EQ(entry.PackageItemValues[0]->GetText(), "x2");
  EXPECT_EQ(entry.PackageItemImages[1]->Picture(), "art/drops/drop_life.svg");
  EXPECT_EQ(entry.PackageItemValues[1]->GetText(), "x3");
  EXPECT_FALSE(entry.PackageItemImages[2]->GetObject().ActiveSelf());
  EXPECT_EQ(entry.PackageItemValues[2]->GetText(), "");

  // Without the special total, coins take a slot of their own.
  entry._goldIsSpecial = false;
  // Init fills the entry again for package 0 and reads the flag anew. Now the coins take slot 1
  // and push the life to slot 2.
  entry.Init(0);
  EXPECT_EQ(entry.PackageItemImages[1]->Picture(), "art/coin.svg");
  EXPECT_EQ(entry.PackageItemValues[1]->GetText(), "x5000");
  EXPECT_EQ(entry.PackageItemValues[2]->GetText(), "x3");
}

TEST_F(ShopPopupTest, PricesShowOnlyOnceTheCatalogueHasArrived) {
  struct Case {
    const char* name;
    bool online;
    float waited;  // before the shop opens
    const char* coinPrice;
    const char* packagePrice;
    const char* noAdsPrice;
  };
  const Case cases[] = {
      {"before the catalogue", true, 0.1f, "-", "-", "-"},
      {"after it", true, 0.6f, "$79.99", "$1.99", "$2.99"},
      {"offline", false, 6.0f, "-", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // World and store are thrown away for each row. The offline row follows one whose catalogue
    // did arrive, and its prices must not carry over.
    world.reset();
    StoreKit::Reset();
    // The network state is set before Init, so the purchaser meets it from its first request on.
    engine::Device::SetNetworkReachable(c.online);
    Build();
    purchaser->Init();
    Run(c.waited);
    ShopPopup* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Price(shop->PurchaserItems[0]->text_PriceInfo), c.coinPrice);
    EXPECT_EQ(Price(shop->packages[0]->text_PriceInto), c.packagePrice);
    auto* noAds = shop->adsFreeNormalButton->GetComponent<ShopButtonSetting>();
    EXPECT_EQ(Price(noAds->text_PriceInfo), c.noAdsPrice);
    // A button without its product's information buys nothing.
    if (std::string(c.coinPrice) == "-") {
      shop->PurchaserItems[0]->BuyPurchaser();
      // The purchaser may have no store at all, for instance offline; that counts as no sheet,
      // just like a store without an open one.
      EXPECT_EQ(purchaser->Store() ? purchaser->Store()->Sheet() : nullptr, nullptr);
    }
    shop->OffPopupSetting();
    Run(1.0f);
  }
}

TEST_F(ShopPopupTest, TheShopOpensOnThePackagesAndTheCoinTabSwapsTheLists) {
  InitStore();
  ShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->PackageListCount, 4);
  EXPECT_EQ(Shown(shop->packages), (std::vector<bool>{true, true, true, true}));
  for (const auto& b : shop->PurchaserItems) EXPECT_FALSE(b->GetObject().ActiveSelf());
  EXPECT_FALSE(shop->Restory->ActiveSelf());
  // The coin buttons follow the package entries in the list.
  EXPECT_EQ(shop->PurchaserItems[0]->GetObject().SiblingIndex(), 4);
  // The picture of a tab shows which list is open: green for the shown one, blue for the other.
  auto look = [](const engine::Ref<engine::Button>& tab) {
    return tab->GetObject().GetComponent<engine::Image>()->Picture();
  };

  shop->coinListButton->Click();
  EXPECT_EQ(shop->ShownList(), EShopKind::COIN);
  EXPECT_EQ(Shown(shop->packages), (std::vector<bool>{false, false, false, false}));
  for (const auto& b : shop->PurchaserItems) EXPECT_TRUE(b->GetObject().ActiveSelf());
  EXPECT_EQ(look(shop->coinListButton), popup_style::kButtonGreen);
  EXPECT_EQ(look(shop->packageListButton), popup_style::kButtonBlue);
  EXPECT_EQ(shop->TotalGoldValue[0]->GetText(), "160000");
  EXPECT_EQ(shop->BonusGoldValue[0]->GetText(), "+40000 Bonus");
  EXPECT_EQ(shop->TotalGoldValue[5]->GetText(), "1200");
  // The bonus list ends at index 4, while the totals go on to index 5. Code that walks both with
  // one index must stop earlier for the bonus.
  EXPECT_EQ(shop->BonusGoldValue.size(), 5u) << "the smallest pack has no bonus";

  shop->packageListButton->Click();
  EXPECT_EQ(shop->ShownList(), EShopKind::PACKAGE);
  EXPECT_EQ(Shown(shop->packages), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(look(shop->packageListButton), popup_style::kButtonGreen);
}

TEST_F(ShopPopupTest, APackBoughtFromTheShopGrantsItsCoinsOnce) {
  InitStore();
  ShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  shop->ChangeShopList(EShopKind::COIN);
  shop->PurchaserItems[2]->BuyPurchaser();
  // The sheet is there as soon as the buy call returns, with no frame in between.
  ASSERT_NE(purchaser->Store()->Sheet(), nullptr) << "the store's sheet";
  // With the outcome Succeed the sheet completes by itself within this time, and the grant
  // follows.
  Run(1.5f);
  EXPECT_EQ(data->Gold(), 33000);
  shop->packages[1]->BuyPurchaser();
  Run(1.5f);
  // The sum is exact, so it also shows that the second purchase did not grant the first pack
  // again: 33000 and 12000 make 45000.
  EXPECT_EQ(data->Gold(), 33000 + 12000);
  EXPECT_EQ(data->BoosterLife(), 3);
}

TEST_F(ShopPopupTest, TheBackKeyCancelsTheStoresSheetFirstAndThenClosesTheShop) {
  // Ask keeps the sheet open until it gets an answer. With Succeed the wait below could finish the
  // purchase before the key is pressed.
  StoreKit::SetControls({platform::store::Outcome::Ask, false});
  InitStore();
  ShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  shop->PurchaserItems[5]->BuyPurchaser();
  ASSERT_TRUE(StoreKit::SheetShowing());
  // Past the manager's own pause between two presses.
  Run(0.6f);
  world->Events().QueueBackKey();
  Frame();
  Frame();
  EXPECT_FALSE(StoreKit::SheetShowing());
  EXPECT_EQ(purchaser->Store()->Sheet(), nullptr);
  // One press must be used up by the sheet. If the manager also acted on it, the shop would begin
  // to close here.
  EXPECT_EQ(manager->TopPopup(), &shop->GetObject()) << "the shop stays under the cancelled sheet";
  EXPECT_NE(log.find("PurchaseFailureReason: UserCancelled"), std::string::npos) << log;
  EXPECT_EQ(data->Gold(), 0);

  world->Events().QueueBackKey();
  Run(1.0f);
  EXPECT_EQ(manager->TopPopup(), nullptr) << "the next press closes the shop";
}

TEST_F(ShopPopupTest, TheNoAdsButtonTurnsGreyWithinAFrameOfThePurchase) {
  InitStore();
  ShopPopup* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->adsFreeNormalButton->ActiveSelf());
  EXPECT_FALSE(shop->adsFreeGrayButton->ActiveSelf());
  data->SetIsAdsFree(true);  // as the purchase's grant does
  // Nothing tells the shop about the change, so it has to read the flag itself on a frame while it
  // is open.
  Frame();
  EXPECT_FALSE(shop->adsFreeNormalButton->ActiveSelf());
  EXPECT_TRUE(shop->adsFreeGrayButton->ActiveSelf());
}

TEST_F(ShopPopupTest, ThePackageOfferShowsItsPriceOnceTheStoreAnswers) {
  engine::Object* frame = world->CreateObject("PackageFrame");
  auto* offer = frame->AddComponent<ThemePackageSetting>();
  offer->productAOSID = Purchaser::GoogleproductPackageId1;
  // The text given here must stay until a price is known; a missing catalogue must not blank it or
  // replace it.
  offer->purchserText = MakeText(*frame, "Starter");
  Frame();
  EXPECT_EQ(offer->purchserText->GetText(), "Starter");
  InitStore();
  // The offer was created before the store was ready, so it has to look for its price again on
  // later frames.
  Frame();
  EXPECT_EQ(offer->purchserText->GetText(), "$1.99");
  // The buy button of the offer opens the package popup; it does not go straight to the store's
  // sheet.
  offer->OnClickBuyPackage();
  Frame();
  ASSERT_NE(manager->TopPopup(), nullptr);
  EXPECT_NE(manager->TopPopup()->GetComponent<PackagePopup>(), nullptr);
}

TEST_F(ShopPopupTest, ParticlesShowOnlyWhileTheirRowOffsetIsInsideTheList) {
  engine::Object* content = world->CreateObject("Content");
  auto* control = content->AddComponent<ShopParticleControl>();
  for (int row = 0; row < 3; ++row) {
    AbleLists lists;
    for (int i = 0; i < 2; ++i) lists.particles.emplace_back(world->CreateObject("Particle", content));
    control->ableLists.push_back(lists);
  }
  // Rows are 300 high and the list shows 700. With the offsets 65 and 155, row 2 has its particles
  // at 665 and 755, so without scrolling the first is inside and the second is not.
  control->PackageRectY = 300;
  control->StartYPosition = 0;
  control->RectYSize = 700;
  // Flattens the rows in the order that the cases use: upper and lower of row 0, then of row 1,
  // then of row 2.
  auto states = [&] {
    std::vector<bool> s;
    for (const AbleLists& l : control->ableLists)
      for (const auto& p : l.particles) s.push_back(p->ActiveSelf());
    return s;
  };
  struct Case {
    float scrolled;
    std::vector<bool> shown;  // row 0 upper, lower, row 1 upper, lower, ...
  };
  // Subtracting the scroll gives the place in the list. Row 1's upper particle is at 300 + 65 =
  // 365: scrolled by 365 it sits at 0 and still shows, by 366 it is at -1 and hides. Its lower one
  // at 455 hides at 456 in the same way.
  const Case cases[] = {
      {0, {true, true, true, true, true, false}},        // row 2's lower at 755 is below the list
      {100, {false, true, true, true, true, true}},      // row 0's upper is past the top
      {350, {false, false, true, true, true, true}},     // 50 into row 1: its upper stays
      {365, {false, false, true, true, true, true}},
      {366, {false, false, false, true, true, true}},    // past 65 into row 1
      {456, {false, false, false, false, true, true}},   // past 155 into row 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrolled);
    control->Apply(c.scrolled);
    EXPECT_EQ(states(), c.shown);
  }
}

}  // namespace
}  // namespace game
