/*
 * Puts a use-item button in the middle of the canvas and checks what a click does: it spends one
 * stored item and starts the effect, and with nothing stored it asks the popups for the matching
 * purchase. Tap sends a pointer press and release through the event queue, while the last two
 * tests call the click handler directly and read the captured log. Stage, player data and popups
 * come from the fixture and are added before the button is used.
 */
#include "game/play/UseItemButton.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

class UseItemButtonTest : public ItemFixture {
 protected:
  // A button in the middle of the screen.
  UseItemButton* AddButton(EUseItem item) {
    engine::Object* o = world.CreateObject("Button", canvas);
    o->SetSize({84, 84});
    o->AddComponent<engine::Image>();
    return o->AddComponent<UseItemButton>(item);
  }
  void Tap() {
    const engine::Vec2 centre{engine::kCanvasWidth * 0.5f, engine::kCanvasHeight * 0.5f};
    // Press and release are queued at the same point before one frame runs, so that frame sees a
    // complete tap.
    world.Events().QueueCanvasPointer(engine::PointerAction::Down, centre);
    world.Events().QueueCanvasPointer(engine::PointerAction::Up, centre);
    Frames(1, kFrame);
  }
};

struct ButtonCase {
  const char* name;
  EUseItem item;
  int buyNumber;
};

class UseItemButtonKindTest : public UseItemButtonTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(UseItemButtonKindTest, ATapSpendsTheStoredItemOrOffersToBuyIt) {
  const ButtonCase& c = GetParam();
  AddStage();
  StartLife()->MoveStart();
  AddPlayerData()->AddStock(c.item, 1);
  // The 9 is a marker that no case expects from its button. It is still there after the first tap,
  // which shows that spending a stored item asked for no purchase.
  AddPopups()->OnClickBuyItem(9);
  AddButton(c.item);
  Tap();
  EXPECT_EQ(data->GetStock(c.item), 0);
  EXPECT_EQ(popups->BuyItemNumber(), 9);
  Tap();
  EXPECT_EQ(popups->BuyItemNumber(), c.buyNumber);
}

INSTANTIATE_TEST_SUITE_P(Items, UseItemButtonKindTest,
                         ::testing::Values(ButtonCase{"BigBall", EUseItem::BIGBALL, 0},
                                           ButtonCase{"FireBall", EUseItem::FIREBALL, 1},
                                           ButtonCase{"LightningBall", EUseItem::LIGHTNINGBALL, 2},
                                           ButtonCase{"Missile", EUseItem::MISSILE, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UseItemButtonTest, ATapStartsTheEffect) {
  AddStage();
  StartLife()->MoveStart();
  AddPlayerData()->AddStock(EUseItem::LIGHTNINGBALL, 3);
  AddButton(EUseItem::LIGHTNINGBALL);
  Tap();
  EXPECT_TRUE(itemable->IsLightning());
  EXPECT_TRUE(balls->GetBall()->IsLightning());
}

TEST_F(UseItemButtonTest, AButtonForNoUseItemSaysSoAndDoesNothing) {
  AddPlayerData()->AddStock(EUseItem::BOOSTER_LIFE, 1);
  AddButton(EUseItem::BOOSTER_LIFE)->OnClickUseItem();
  EXPECT_EQ(data->GetStock(EUseItem::BOOSTER_LIFE), 1);
  EXPECT_NE(log.find("not a use-item"), std::string::npos);
}

TEST_F(UseItemButtonTest, WithoutAUseItemControllerATapIsSkipped) {
  world.Destroy(&itemable->GetObject());
  Frames(1, kFrame);
  AddButton(EUseItem::FIREBALL)->OnClickUseItem();
  EXPECT_NE(log.find("no use-item controller"), std::string::npos);
}

}  // namespace
}  // namespace game::play_test
