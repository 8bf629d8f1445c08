// Draws each notice of a stage over the game scene through the headless
// back end; the pictures are kept for a look (paddlenova-<notice>.png in
// the temp folder).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageStatus.h"
#include "tests/game/popups/StageShot.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

struct Shot {
  const char* name;
  std::function<void(PopupManager&)> open;
  float seconds;   // how long after opening the picture is taken
  double changed;  // the least share of the screen the notice changes
};

TEST(NoticeScreenshotTest, EachNoticeShowsOverTheBoard) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  const int savedStage = StageStatus::StageNumber;
  const Shot shots[] = {
      {"combo-nice", [](PopupManager& p) { p.OnComboPop(6); }, 0.4f, 0.02},
      {"combo-perfect", [](PopupManager& p) { p.OnComboPop(7); }, 0.4f, 0.02},
      {"combo-fantastic", [](PopupManager& p) { p.OnComboPop(12); }, 0.4f, 0.02},
      {"last-ball", [](PopupManager& p) { p.OnMoveWarring(); }, 0.5f, 0.015},
      {"ball-continue", [](PopupManager& p) { p.OnClickMovePlus(0); }, 0.5f, 0.05},
      {"ball-reward", [](PopupManager& p) { p.OnClickMovePlus(1); }, 0.5f, 0.05},
      {"impossible", [](PopupManager& p) { p.OnImpossibleMission(); }, 0.5f, 0.3},
  };
  for (const Shot& shot : shots) {
    engine::Random::Seed(3);
    StageStatus::StageNumber = 5;
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(popups_test::OpenStage(app));
    PopupManager* popups = PopupManager::GetInstance();
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, true);
    std::string dir = std::filesystem::temp_directory_path().string();
    // The board without the notice is only compared against: named per run,
    // so that test runs side by side do not overwrite each other's.
    std::string before = dir + "/paddlenova-notice-board-" + std::to_string(getpid()) + ".png";
    std::string after = dir + "/paddlenova-" + std::string(shot.name) + ".png";
    ASSERT_TRUE(app.Backend().SaveScreenshot(before));
    shot.open(*popups);
    for (float t = 0; t < shot.seconds; t += 1.0f / 60) app.Frame(1.0f / 60, true);
    ASSERT_TRUE(app.Backend().SaveScreenshot(after));
    EXPECT_GT(popups_test::ChangedShare(before, after), shot.changed) << shot.name;
    std::filesystem::remove(before);
  }
  StageStatus::StageNumber = savedStage;
}

}  // namespace
}  // namespace game
