// Draws each result popup over the game scene through the headless back
// end: the popup must cover the board with its panel, and the pictures are
// kept for a look (paddlenova-<popup>.png in the temp folder).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/popups/StageShot.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

using popups_test::ChangedShare;
using popups_test::OpenStage;

struct Shot {
  const char* name;
  std::function<void(PopupManager&, StageManager&)> open;
};

TEST(ResultScreenshotTest, EachResultPopupCoversTheBoard) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  const int savedStage = StageStatus::StageNumber;
  const Shot shots[] = {
      {"clear", [](PopupManager& p, StageManager& s) { p.OnMissionClear(s.GetStarCount(), 24); }},
      {"fail", [](PopupManager& p, StageManager&) { p.OnMissionFail(); }},
      {"continue", [](PopupManager& p, StageManager&) { p.OnBuyToRemainMove(); }},
      {"pause", [](PopupManager& p, StageManager&) { p.OnGamePause(); }},
      {"ceremony", [](PopupManager& p, StageManager&) { p.OnCongratulationClear(); }},
      {"buyitem", [](PopupManager& p, StageManager&) { p.OnClickBuyItem(6); }},
      // This scene has no player data, so the notice is opened directly (item 0).
      {"useitem", [](PopupManager& p, StageManager&) { p.Open(EPopup::Popup_ItemUse); }},
      {"shuffle", [](PopupManager& p, StageManager&) { p.OnShufflePop(); }},
  };
  for (const Shot& shot : shots) {
    engine::Random::Seed(3);
    StageStatus::StageNumber = 5;
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(OpenStage(app));
    PopupManager* popups = PopupManager::GetInstance();
    StageManager* stage = StageManager::GetInstance();
    stage->SetScore(stage->Star2_Score());
    stage->SetGold(24);
    // Only the two frames the pictures show are drawn.
    for (int i = 0; i < 2; ++i) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    std::string dir = std::filesystem::temp_directory_path().string();
    std::string before = dir + "/paddlenova-board.png";
    std::string after = dir + "/paddlenova-" + std::string(shot.name) + ".png";
    ASSERT_TRUE(app.Backend().SaveScreenshot(before));
    shot.open(*popups, *stage);
    for (int i = 0; i < 89; ++i) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    ASSERT_TRUE(app.Backend().SaveScreenshot(after));
    EXPECT_GT(ChangedShare(before, after), 0.3) << shot.name << ": the popup's shade and panel show";
  }
  StageStatus::StageNumber = savedStage;
  LoadingImageManager::CallLoadingPopup = false;
}

// Through real pointer events: the built-in player's tap on the offer's
// close button ends a lost stage in the fail popup.
TEST(ResultScreenshotTest, TheBuiltInPlayerDeclinesTheContinueOffer) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  const int savedStage = StageStatus::StageNumber;
  engine::Random::Seed(3);
  StageStatus::StageNumber = 5;
  LoadingImageManager::CallLoadingPopup = false;
  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(OpenStage(app));
  engine::World& world = app.GetWorld();
  PopupManager* popups = PopupManager::GetInstance();
  StageManager* stage = StageManager::GetInstance();
  AutoPlayer::Create(world);
  app.Frame(1.0f / 60, false);
  stage->SetLife(-1);
  // Nothing is drawn: the player's taps go through the layout, not the picture.
  for (int i = 0; i < 3 * 60 && !stage->IsLost(); ++i) app.Frame(1.0f / 60, false);
  EXPECT_TRUE(stage->IsLost());
  engine::Object* top = popups->TopPopup();
  EXPECT_TRUE(top && top->Name() == "Popup_MissionFail");
  StageStatus::StageNumber = savedStage;
}

}  // namespace
}  // namespace game
