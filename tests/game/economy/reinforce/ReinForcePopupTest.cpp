// Item reinforcement: prices and shown durations, buying with more than,
// exactly and less than the price, the levels kept by the store and used
// by play, and the confirmation popup.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/economy/reinforce/ReinForcePopup.h"
#include "game/economy/reinforce/ReinForceWidgets.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/PlayerManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::kFrame;

class ReinForcePopupTest : public economy_test::EconomyFixture {
 protected:
  // English is fixed because the tests compare whole texts such as "9.1 sec".
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    MakeData(0);
    MakeManager();
    FillReinForcePopups(*list);
    // A stand-in shop, so that asking for it can be seen.
    manager->RegisterPopup("Popup_Shop_Play", {"Popup_Shop_Play", [](engine::Object&) {}});
    // Both shops are registered under their own names, so a test can tell which one was asked for.
    // Outside a main scene that is Popup_Shop_Play.
    manager->RegisterPopup("Popup_Shop_Main", {"Popup_Shop_Main", [](engine::Object&) {}});
    Frame();
  }
  // Returns null when no popup is open or the top one is of another kind, so callers assert the
  // result before they use it.
  ReinForcePopup* Open() {
    manager->OnReinForcePopup();
    Frame();
    engine::Object* top = manager->TopPopup();
    return top ? top->GetComponent<ReinForcePopup>() : nullptr;
  }
  std::string Top() const {
    engine::Object* top = manager->TopPopup();
    return top ? top->Name() : "";
  }
  // The popup's rows follow the order of kItems, so this index fits both reinForceItems and the
  // row arguments of OnReinForceButton and OnClickDetail. An item outside kItems gives 0, the same
  // as the first item, so pass listed items only.
  static size_t RowOf(EDropItem item) {
    for (size_t i = 0; i < reinforce_rules::kItems.size(); ++i)
      if (reinforce_rules::kItems[i] == item) return i;
    return 0;
  }
};

TEST_F(ReinForcePopupTest, EachLevelDoublesThePriceAndTheShownDurationGrowsByATenthOfTheBase) {
  struct Case {
    int level;
    int price;
  };
  // Level 25 is the last one whose price fits an int: 50 x 2^25 = 1677721600. One more doubling
  // would give 3355443200, so from level 26 on the price stays at 2147483647, even at level 200.
  for (Case c : {Case{0, 50}, Case{1, 100}, Case{2, 200}, Case{3, 400}, Case{4, 800}, Case{10, 51200},
                 Case{25, 1677721600}, Case{26, 2147483647}, Case{200, 2147483647}})
    EXPECT_EQ(reinforce_rules::Price(50, c.level), c.price) << c.level;

  struct Shown {
    EDropItem item;
    int level;
    const char* now;
    const char* next;
  };
  // Each level adds a tenth of the base time and does not compound: 7 seconds at level 3 are 7 + 3
  // x 0.7 = 9.1, where compounding would give about 9.3. Whole seconds are shown without a
  // decimal.
  const Shown shown[] = {
      {EDropItem::BIGBALL, 3, "9.1 sec", "9.8 sec"},   {EDropItem::FIREBALL, 0, "7 sec", "7.7 sec"},
      {EDropItem::LIGHTNINGBALL, 10, "14 sec", "14.7 sec"}, {EDropItem::MISSILE, 0, "2 sec", "2.2 sec"},
      {EDropItem::LONGBAR, 2, "12 sec", "13 sec"},     {EDropItem::MAGNET, 5, "15 sec", "16 sec"},
  };
  data->SetGold(10);
  data->SetBigBallReinforce(3);
  data->SetLightningBallReinforce(10);
  data->SetLongBarReinforce(2);
  data->SetMagnetReinforce(5);
  ReinForcePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  // The rows are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(popup->reinForceItems.size(), 6u);
  for (const Shown& s : shown) {
    const ReinForceItems& row = popup->reinForceItems[RowOf(s.item)];
    SCOPED_TRACE(static_cast<int>(s.item));
    EXPECT_EQ(row.itemReinforceText->GetText(), "LV:" + std::to_string(s.level));
    EXPECT_EQ(row.itemDurationText->GetText(), s.now);
    EXPECT_EQ(row.itemDurationText_Next->GetText(), s.next);
  }
  EXPECT_EQ(popup->reinForceItems[RowOf(EDropItem::BIGBALL)].itemReinforcePayText->GetText(), "400");
}

// The button and the purchase compare differently, hence two flags. With exactly the price the
// button is enabled, but the purchase needs at least one coin more: at level 1, which costs 100,
// 100 coins lead to the shop and 101 buy the level and leave 1.
struct BuyCase {
  const char* name;
  int gold;
  int level;
  bool looksAffordable;
  bool bought;
  int goldAfter;
};

TEST_F(ReinForcePopupTest, ALevelIsBoughtOnlyWhenTheCoinsExceedThePrice) {
  const BuyCase cases[] = {
      {"first level", 60, 0, true, true, 10},
      {"one coin over", 101, 1, true, true, 1},
      {"exactly the price", 100, 1, true, false, 100},
      {"exactly the first price", 50, 0, true, false, 50},
      {"one coin short", 199, 2, false, false, 199},
      {"nothing", 0, 0, false, false, 0},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    data->SetGold(c.gold);
    data->SetFireBallReinforce(c.level);
    ReinForcePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ReinForceItems& row = popup->reinForceItems[RowOf(EDropItem::FIREBALL)];
    engine::Button* button = row.itemReinForceButton.get();
    EXPECT_EQ(button->Interactable(), c.looksAffordable);
    EXPECT_EQ(button->GetComponent<engine::Image>()->Picture(),
              c.looksAffordable ? "art/ui/popup/button_green.svg" : "art/ui/popup/button_blue.svg");
    // Called directly and not through a click, so that the cases with a disabled button reach the
    // purchase check as well.
    popup->OnReinForceButton(RowOf(EDropItem::FIREBALL));
    Frame();
    EXPECT_EQ(data->FireBallReinforce(), c.level + (c.bought ? 1 : 0));
    EXPECT_EQ(data->Gold(), c.goldAfter);
    if (c.bought) {
      EXPECT_EQ(Top(), "Popup_ItemReinForce");
      EXPECT_EQ(row.itemReinforceText->GetText(), "LV:" + std::to_string(c.level + 1));
    } else {
      EXPECT_EQ(Top(), "Popup_Shop_Play") << "the shop instead (this is no main scene)";
    }
    // Clears the list and the shop of this case, so that the next one opens a popup built from its
    // own gold and level.
    for (engine::Object* o : manager->Popups()) world->Destroy(o);
    Frame();
  }
}

TEST_F(ReinForcePopupTest, BoughtLevelsAreStoredAndPlayUsesThemAtTheNextStage) {
  data->SetGold(1000);
  ReinForcePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  for (EDropItem item : reinforce_rules::kItems) popup->OnReinForceButton(RowOf(item));
  // The big ball is bought a second time at level 1, where it costs 100 instead of 50.
  popup->OnReinForceButton(RowOf(EDropItem::BIGBALL));
  // 6 x 50 + 100.
  EXPECT_EQ(data->Gold(), 600);
  Reopen();
  // A new world with a new PlayerData can know the levels only from what was saved. The popup
  // pointer belongs to the old world and must not be used from here on.
  world = std::make_unique<engine::World>();
  data = PlayerData::Create(*world);
  data->LoadData();
  EXPECT_EQ(data->BigBallReinforce(), 2);
  EXPECT_EQ(data->FireBallReinforce(), 1);
  EXPECT_EQ(data->LightningBallReinforce(), 1);
  EXPECT_EQ(data->MissileReinforce(), 1);
  EXPECT_EQ(data->LongBarReinforce(), 1);
  EXPECT_EQ(data->MagnetReinforce(), 1);
  EXPECT_EQ(data->Gold(), 600);
  // What play makes of them.
  auto* items = world->CreateObject("ItemAbleManager")->AddComponent<ItemAbleManager>();
  // Play has its own growth per level, so these numbers can't be taken from the popup: the fire
  // ball lasts 7.5 seconds at level 1, where the list shows 7.7.
  EXPECT_FLOAT_EQ(items->BigBallTime(), 8.0f);
  EXPECT_FLOAT_EQ(items->FireBallTime(), 7.5f);
  EXPECT_FLOAT_EQ(items->MissileTime(), 2.2f);
  EXPECT_FLOAT_EQ(items->MagnetTime(), 10.7f);
  auto* paddle = world->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
  paddle->Item_LongItem(1);
  EXPECT_FLOAT_EQ(paddle->ItemScaleTime(), 11.0f);
}

TEST_F(ReinForcePopupTest, ALevelBoughtElsewhereRedrawsItsRowWithinAFrame) {
  data->SetGold(500);
  ReinForcePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ReinForceItems& row = popup->reinForceItems[RowOf(EDropItem::MAGNET)];
  EXPECT_EQ(row.itemReinforcePayText->GetText(), "50");
  // Only the store changes and no popup method is called, so the row has to notice the new level
  // by itself. Its price becomes 50 x 2^4 = 800, more than the 500 coins held.
  data->SetMagnetReinforce(4);
  Frame();
  EXPECT_EQ(row.itemReinforceText->GetText(), "LV:4");
  EXPECT_EQ(row.itemReinforcePayText->GetText(), "800");
  EXPECT_FALSE(row.itemReinForceButton->Interactable()) << "500 coins no longer reach 800";
}

TEST_F(ReinForcePopupTest, TheConfirmationShowsOneLevelAndBuysIt) {
  data->SetGold(450);
  data->SetBigBallReinforce(3);
  ReinForcePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnClickDetail(RowOf(EDropItem::BIGBALL));
  Frame();
  ASSERT_EQ(Top(), "Popup_ReinForceLog");
  auto* log = manager->TopPopup()->GetComponent<ReinForceLog>();
  // The pay is kept as a number besides the text in reinforceCost; both must give level 3's price,
  // 50 x 8 = 400, which leaves 50 of the 450 coins.
  EXPECT_EQ(log->reinforcePay, 400);
  EXPECT_EQ(log->beforeItemDurationText->GetText(), "9.1 sec");
  EXPECT_EQ(log->nextItemDurationText->GetText(), "9.8 sec");
  EXPECT_EQ(log->reinforceCost->GetText(), "400");
  EXPECT_EQ(log->itemImage->Picture(), "art/items/item_bigball.svg");
  log->ItemReinforce();
  Frame();
  EXPECT_EQ(data->BigBallReinforce(), 4);
  EXPECT_EQ(data->Gold(), 50);
  EXPECT_EQ(Top(), "Popup_ItemReinForce") << "the confirmation closes";
  EXPECT_EQ(popup->reinForceItems[RowOf(EDropItem::BIGBALL)].itemReinforceText->GetText(), "LV:4");

  // Short of the price: the shop.
  popup->OnClickDetail(RowOf(EDropItem::BIGBALL));
  Frame();
  // Level 4 costs 800 and 50 coins are left, so the level stays at 4.
  manager->TopPopup()->GetComponent<ReinForceLog>()->ItemReinforce();
  Frame();
  EXPECT_EQ(Top(), "Popup_Shop_Play");
  EXPECT_EQ(data->BigBallReinforce(), 4);
}

TEST_F(ReinForcePopupTest, WithoutPlayerDataNothingIsBought) {
  world->Destroy(&data->GetObject());
  Frame();
  // The object is gone after the frame, so the fixture's pointer is cleared as well. The popup
  // must still open, with level 0 and a disabled button in its first row.
  data = nullptr;
  ReinForcePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->OnReinForceButton(0);
  EXPECT_EQ(popup->reinForceItems[0].itemReinforceText->GetText(), "LV:0");
  EXPECT_FALSE(popup->reinForceItems[0].itemReinForceButton->Interactable());
}

}  // namespace
}  // namespace game
