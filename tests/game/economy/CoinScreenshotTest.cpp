// Draws the lobby with its coin strip, the coin-gain popup in the middle of
// its count and the item purchase popup with the player's coins under the
// price, through the headless back end. The pictures are kept for a look
// (paddlenova-coins-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/economy/UserGold.h"
#include "game/popups/result/ItemPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"
#include "tests/support/Screenshot.h"

namespace game {
namespace {

// Takes the saved-progress set-up from ProgressFixture; each picture then gets an application of
// its own, so no popup or coin count carries over from one to the next.
class CoinScreenshotTest : public progress_test::ProgressFixture {};

// One picture: how to bring the game into the state to be shown, and how long that state runs
// first.
struct Shot {
  const char* name;
  std::function<void(PopupManager&, PlayerData&)> open;
  float seconds;  // shown this long before the picture is taken
};

TEST_F(CoinScreenshotTest, TheLobbyAndTheCoinPopupsDraw) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  // The gift sets the new total before its popup opens, as the popup only shows the gain: 1250 +
  // 100 = 1350. Its 0.9 seconds are chosen to catch the counter after it has begun to count.
  const Shot shots[] = {
      {"lobby", [](PopupManager&, PlayerData&) {}, 0.5f},
      {"gift",
       [](PopupManager& p, PlayerData& d) {
         d.SetGold(d.Gold() + 100);
         p.GetCoin(100);
       },
       0.9f},
      {"buyitem", [](PopupManager& p, PlayerData&) { p.OnClickBuyItem(1); }, 1.0f},
  };
  for (const Shot& shot : shots) {
    // Seeded anew for each picture, so that a picture does not depend on the ones drawn before it.
    engine::Random::Seed(3);
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData* data = PlayerData::Create(world);
    data->SetGold(1250);
    data->SetPresentLevel(6);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, false);
    shot.open(*popups, *data);
    // Only the frame the picture shows is drawn.
    for (float t = 0; t < shot.seconds; t += 1.0f / 60) app.Frame(1.0f / 60, false);
    // The screenshot is taken from this drawn frame, so nothing may step the game between the two.
    app.Frame(1.0f / 60, true);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-coins-" + std::string(shot.name) + ".png"))
            .string();
    auto picture = test_support::Screenshot::Take(app, path);
    ASSERT_TRUE(picture->Ok()) << shot.name;
    using test_support::Screenshot;
    auto* counter = dynamic_cast<UserGold*>(popups->gold.get());
    ASSERT_NE(counter, nullptr);
    // The lower bound is strict, because the count must have started; the upper one allows for a
    // count that has just finished at 1350.
    if (std::string(shot.name) == "gift") {
      EXPECT_GT(counter->MyGold, 1250) << "counting up";
      EXPECT_LE(counter->MyGold, 1350);
    } else {
      EXPECT_EQ(counter->UserGoldText->GetText(), "1250");
    }
    const std::string name = shot.name;
    // The count is written in gold: on the strip, or on the popup over it.
    UserGold* drawn = counter;
    if (name == "gift") {
      // The popup brings its own counter, which the manager lists along with the one on the strip.
      // The one that is not the strip's is the one to look at.
      for (const auto& g : popups->Golds())
        if (auto* other = dynamic_cast<UserGold*>(g.get()); other && other != counter) drawn = other;
      ASSERT_NE(drawn, counter) << "the gift shows a counter of its own";
    }
    if (name == "buyitem") {
      engine::Object* top = popups->TopPopup();
      auto* buy = top ? top->GetComponent<BuyItemPopup>() : nullptr;
      ASSERT_NE(buy, nullptr);
      // The purchase popup holds its counter itself, so it is taken from there and not searched
      // for.
      drawn = dynamic_cast<UserGold*>(buy->Gold.get());
      ASSERT_NE(drawn, nullptr);
    }
    // Looks for gold pixels around the number's centre, which shows that the text was really drawn
    // and not only set.
    EXPECT_GE(picture->GoldPixelsAround(Screenshot::CentreOf(drawn->UserGoldText->GetObject()), 12), 20)
        << name;
    const engine::Vec2 middle{0, 0.6f};  // where the coin-gain popup shows its coin
    if (name == "gift") {
      EXPECT_GE(picture->GoldPixelsAround(middle, 20), 400) << "the big coin of the gift";
    } else if (name == "lobby") {
      // The same spot and radius as for the gift: at least 400 gold pixels with the coin, under 40
      // without. This shows that the gift's count comes from the popup and not from the map behind
      // it.
      EXPECT_LT(picture->GoldPixelsAround(middle, 20), 40) << "no coin popup over the map";
    } else {
      engine::Object* top = popups->TopPopup();
      auto* buy = top ? top->GetComponent<BuyItemPopup>() : nullptr;
      ASSERT_NE(buy, nullptr);
      EXPECT_EQ(buy->_itemPayGold->GetText(), "400");
      // The fire ball's picture: orange.
      test_support::Pixel fire = picture->MeanAround(Screenshot::CentreOf(*buy->_itemList[1]), 3);
      // Orange has much more red than blue, so a wide gap between the two tells the picture from a
      // grey or empty slot.
      EXPECT_GT(fire.r, fire.b + 80) << "the fire ball";
    }
  }
  LoadingImageManager::CallLoadingPopup = false;
}

// The stage's popups with a price or a result show the coins the player has.
TEST_F(CoinScreenshotTest, TheStagePopupsShowThePlayersCoins) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  // The stage number is static and is changed for both pictures, so the old value is put back at
  // the end.
  const int savedStage = StageStatus::StageNumber;
  const char* const names[] = {"continue", "clear"};
  for (const char* name : names) {
    engine::Random::Seed(3);
    StageStatus::StageNumber = 5;
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData::Create(world)->SetGold(730);
    RegisterGameScene(world.Scenes());
    ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, false);
    PopupManager* popups = PopupManager::GetInstance();
    StageManager* stage = StageManager::GetInstance();
    ASSERT_TRUE(popups && stage);
    // Entering the stage may open popups of its own, which would cover the one to be drawn. The
    // frame that follows lets them go before the new one is opened.
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    app.Frame(1.0f / 60, false);
    // A score at the two-star mark gives GetStarCount a real result to hand to the clear popup.
    stage->SetScore(stage->Star2_Score());
    // The 24 coins are what the stage brought in; the player's own 730 are kept apart from them.
    stage->SetGold(24);
    if (std::string(name) == "continue")
      popups->OnBuyToRemainMove();
    else
      popups->OnMissionClear(stage->GetStarCount(), 24);
    // Only the frame the picture shows is drawn.
    for (int i = 0; i < 89; ++i) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-coins-" + std::string(name) + ".png"))
            .string();
    auto picture = test_support::Screenshot::Take(app, path);
    ASSERT_TRUE(picture->Ok()) << name;
    UserGold* shown = nullptr;
    // The counter is found by its text, since the two popups keep theirs in different places. Only
    // the player's total reads 730; the stage's gain is 24.
    for (const auto& g : popups->Golds())
      if (auto* counter = dynamic_cast<UserGold*>(g.get()))
        if (counter->UserGoldText->GetText() == "730") shown = counter;
    ASSERT_NE(shown, nullptr) << name;
    // The popup's counter is drawn, in gold.
    EXPECT_GE(
        picture->GoldPixelsAround(test_support::Screenshot::CentreOf(shown->UserGoldText->GetObject()), 12),
        20)
        << name;
  }
  // Both values are static and would otherwise reach the tests that run after this one.
  StageStatus::StageNumber = savedStage;
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
