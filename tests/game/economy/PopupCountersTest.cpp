// The popups that show the player's coins beside a price or a result carry
// a counter that the manager lists while they are open, so a payment counts
// on them too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Resources.h"
#include "game/economy/UserGold.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/popups/result/ItemPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;
using economy_test::kFrame;

// Runs the real game scene with 1200 coins, so the popups come from the game's own templates and
// not from hand-made objects. Each test starts with no popup open, and stage and manager point at
// the ones the scene built.
class PopupCountersTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    savedStage = StageStatus::StageNumber;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName = "GameScene";
    // Both scene names get empty builders, so a popup that loads one of them by name as it closes
    // finds it registered and builds nothing more.
    world->Scenes().Register("MainScene", [](engine::World&) {});
    world->Scenes().Register("GameScene", [](engine::World&) {});
    MakeData(1200);
    // The coins and the stage number are set before the scene is built, so both are in place when
    // its objects start.
    StageStatus::StageNumber = 1;
    BuildGameScene(*world);
    Frame();
    stage = StageManager::GetInstance();
    // This replaces MakeManager: the scene has its own manager, and a second one would not be the
    // one its popups use.
    manager = PopupManager::GetInstance();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(manager, nullptr);
    // Popups opened by the scene start are removed, and the frame below lets that take effect, so
    // TopPopup later returns the one the test opened.
    for (engine::Object* o : manager->Popups()) world->Destroy(o);
    Frame();
  }
  void TearDown() override {
    // The world is destroyed before the shared stage and scene values are reset, so none of its
    // objects sees them change. The base fixture resets the same pointer again, which does nothing
    // once it is null.
    world.reset();
    StageStatus::StageNumber = savedStage;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
    EconomyFixture::TearDown();
  }
  bool Listed(const CoinCounter* counter) const {
    for (auto& g : manager->Golds())
      if (g.get() == counter) return true;
    return false;
  }

  StageManager* stage = nullptr;
  int savedStage = 0;
};

struct CounterCase {
  const char* name;
  // Opens the popup the way the game does, through the manager, and returns it.
  std::function<engine::Object*(PopupManager&, StageManager&)> open;
  std::function<CoinCounter*(engine::Object&)> counter;
  // Closes it through the popup's own method instead of destroying the object, so the check covers
  // the path a player's press takes.
  std::function<void(engine::Object&)> close;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

// A separate class, because GoogleTest does not allow TEST_F and TEST_P in one suite; the plain
// test at the end uses PopupCountersTest directly.
class PopupCounterCaseTest : public PopupCountersTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(PopupCounterCaseTest, TheCounterShowsTheCoinsAndIsListedOnlyWhileOpen) {
  const CounterCase& c = GetParam();
  engine::Object* popup = c.open(*manager, *stage);
  ASSERT_NE(popup, nullptr);
  Frame();
  CoinCounter* counter = c.counter(*popup);
  ASSERT_NE(counter, nullptr) << "the template sets the popup's counter";
  // The popups hold their counter as a CoinCounter, while the text belongs to UserGold.
  auto* shown = dynamic_cast<UserGold*>(counter);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->UserGoldText->GetText(), "1200");
  EXPECT_TRUE(Listed(counter));
  // The counter sits inside the popup, so it goes when the popup goes.
  EXPECT_TRUE(counter->GetObject().IsChildOf(popup));
  auto keep = counter->Token();
  c.close(*popup);
  Frame();
  // The counter may be gone by now; Listed only compares its address. One frame after the close is
  // enough for it to leave the list.
  EXPECT_FALSE(Listed(counter));
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupCounterCaseTest,
    testing::Values(
        CounterCase{"Clear",
                    [](PopupManager& m, StageManager& s) {
                      // The 12 goes to the stage and into the clear call. The counter is still
                      // expected to show the 1200 from the player's data.
                      s.SetGold(12);
                      m.OnMissionClear(s.GetStarCount(), 12);
                      return m.TopPopup();
                    },
                    [](engine::Object& o) { return o.GetComponent<MissionClearPopup>()->Gold.get(); },
                    [](engine::Object& o) { o.GetComponent<MissionClearPopup>()->OnClickRePlay(); }},
        CounterCase{"ContinueOffer",
                    [](PopupManager& m, StageManager&) {
                      m.OnBuyToRemainMove();
                      return m.TopPopup();
                    },
                    [](engine::Object& o) { return o.GetComponent<BuyToRemainMovePopup>()->Gold.get(); },
                    [](engine::Object& o) { o.GetComponent<BuyToRemainMovePopup>()->OffPopupSetting(); }},
        CounterCase{"ItemPurchase",
                    [](PopupManager& m, StageManager&) {
                      m.OnClickBuyItem(1);
                      return m.TopPopup();
                    },
                    [](engine::Object& o) { return o.GetComponent<BuyItemPopup>()->Gold.get(); },
                    [](engine::Object& o) { o.GetComponent<BuyItemPopup>()->OffPopupSetting(); }}),
    [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

// Coins bought while the purchase popup is open (in the shop above it)
// count up on its counter, so the player sees they can now pay.
TEST_F(PopupCountersTest, CoinsBoughtMeanwhileCountUpOnThePurchasePopup) {
  manager->OnClickBuyItem(1);
  engine::Object* popup = manager->TopPopup();
  ASSERT_NE(popup, nullptr);
  Frame();
  auto* counter = dynamic_cast<UserGold*>(popup->GetComponent<BuyItemPopup>()->Gold.get());
  ASSERT_NE(counter, nullptr);
  data->SetGold(5200);
  // SetGold changes only the data; this call makes the listed counters count towards it.
  manager->GoldRefresh();
  Frame();
  // After one frame the value must lie strictly between the old and the new total, which shows
  // that it counts up and does not jump. The full 4000 coins are in by the end of the next second.
  EXPECT_GT(counter->MyGold, 1200);
  EXPECT_LT(counter->MyGold, 5200);
  Run(1.0f);
  EXPECT_EQ(counter->UserGoldText->GetText(), "5200");
}

}  // namespace
}  // namespace game
