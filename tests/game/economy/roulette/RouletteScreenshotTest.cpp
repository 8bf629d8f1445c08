// Draws the prize wheel in the lobby through the headless back end: before
// the spin, while the prize is shown and the lobby with its wheel button.
// The pictures are kept for a look (paddlenova-roulette-<name>.png in the
// temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/economy/roulette/RoulettePopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

// The application creates the world these pictures need, so the progress fixture is enough as a
// base.
class RouletteScreenshotTest : public progress_test::ProgressFixture {};

struct Shot {
  const char* name;
  bool open;
  // Takes effect only together with open, since the spin is started on the opened wheel.
  bool spin;
  float seconds;  // shown this long before the picture is taken
};

TEST_F(RouletteScreenshotTest, TheWheelDrawsInTheLobby) {
  // Set before the application opens, because SDL picks its video driver when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  engine::Device::SetNetworkReachable(true);
  const Shot shots[] = {{"lobby", false, false, 0.5f},
                        {"wheel", true, false, 0.6f},
                        {"spinning", true, true, 1.5f},
                        {"prize", true, true, 5.0f}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // Seeding again for each picture lets every application start from the same random state, so
    // the draw repeats from run to run.
    engine::Random::Seed(5);
    // This static flag survives the application of the picture before, so it is cleared each time
    // and after the loop.
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    PlayerData* data = PlayerData::Create(app.GetWorld());
    data->SetGold(1250);
    data->SetPresentLevel(6);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    // The button has to be in the lobby for all four pictures, also those that open the wheel
    // without pressing it.
    ASSERT_NE(app.GetWorld().FindObject("RouletteButton"), nullptr);
    // Stays null for the plain lobby picture; the check at the end reads it only for shots that
    // spin, and those open the wheel first.
    RoulettePopup* wheel = nullptr;
    if (shot.open) {
      popups->OnClickRoulette(false);
      // The popup gets one frame to open before it is looked up.
      app.Frame(1.0f / 60, true);
      ASSERT_NE(popups->TopPopup(), nullptr);
      wheel = popups->TopPopup()->GetComponent<RoulettePopup>();
      ASSERT_NE(wheel, nullptr);
      if (shot.spin) wheel->OnClickButtonSpin();
    }
    // At 1.5 seconds the wheel is caught while turning, and at 5 seconds it has stopped and shows
    // the prize.
    for (float t = 0; t < shot.seconds; t += 1.0f / 60) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-roulette-" + std::string(shot.name) + ".png"))
            .string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
    // Picks the prize picture alone: the spinning one ends after 1.5 seconds, before the prize can
    // be collected.
    if (shot.spin && shot.seconds > 4.5f) {
      EXPECT_TRUE(wheel->GetItemButton->ActiveSelf()) << "the prize waits to be collected";
    }
  }
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
