// Draws the stage-info popup with its upgrade button, the upgrade list and
// its confirmation in the lobby through the headless back end. The
// pictures are kept for a look (paddlenova-reinforce-<name>.png in the
// temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/util/Resources.h"
#include "game/economy/reinforce/ReinForcePopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

// Each application brings its own world, so this builds on the progress fixture and not on the
// economy one with its world and popup manager.
class ReinForceScreenshotTest : public progress_test::ProgressFixture {};

TEST_F(ReinForceScreenshotTest, TheUpgradePopupsDrawInTheLobby) {
  // SDL reads the variable when video starts, so it is set before the application opens; the dummy
  // driver needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  for (const char* name : {"stageinfo", "list", "confirm", "list-ko"}) {
    SCOPED_TRACE(name);
    const std::string shot = name;
    engine::Localization::SetLanguage(shot == "list-ko" ? "ko" : "en");
    // The flag is static and outlives the application, so it is cleared before each picture and
    // once more at the end.
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    PlayerData* data = PlayerData::Create(app.GetWorld());
    // With 420 coins the big ball's next level, 400 at level 3, is within reach.
    data->SetGold(420);
    data->SetPresentLevel(6);
    data->SetBigBallReinforce(3);
    data->SetLongBarReinforce(2);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    if (shot == "stageinfo") {
      popups->OnStageInfo(7);
    } else {
      popups->OnReinForcePopup();
      // The confirmation is asked for through the list, so the list gets a frame to open before it
      // is looked up as the top popup.
      app.Frame(1.0f / 60, false);
      if (shot == "confirm") popups->TopPopup()->GetComponent<ReinForcePopup>()->OnClickDetail(0);
    }
    // Gives the popup 0.6 seconds of game time before the picture is taken.
    for (float t = 0; t < 0.6f; t += 1.0f / 60) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    // Both list pictures share one popup name, as the language changes its texts and not the
    // popup.
    const std::string expected = shot == "stageinfo" ? "Popup_StageInfo"
                                 : shot == "confirm" ? "Popup_ReinForceLog"
                                                     : "Popup_ItemReinForce";
    ASSERT_NE(popups->TopPopup(), nullptr);
    EXPECT_EQ(popups->TopPopup()->Name(), expected);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-reinforce-" + shot + ".png")).string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  }
  // The language is shared by the whole process, so English is put back for the tests that follow.
  engine::Localization::SetLanguage("en");
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
