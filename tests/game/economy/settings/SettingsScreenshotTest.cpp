// Draws the settings, the rating request and the exit confirmation in the
// lobby through the headless back end. The pictures are kept for a look
// (paddlenova-settings-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/util/Resources.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

// Renders the lobby once per table row, either bare or with one settings popup on top, and saves a
// picture of it. Every row gets its own headless application with the same gold, level and effects
// switch; just the language and the popup differ. The checks cover the name of the top popup and
// the success of the save, while the pixels are left to the eye. Language and loading flag are
// static and outlive an application, so they are set before each one and put back at the end.
class SettingsScreenshotTest : public progress_test::ProgressFixture {};

TEST_F(SettingsScreenshotTest, TheSettingsPopupsDrawInTheLobby) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  struct Shot {
    const char* name;
    const char* language;
    const char* popup;
  };
  const Shot shots[] = {{"lobby", "en", ""},
                        {"setup", "en", "Popup_Setup_AOS"},
                        {"setup-th", "th", "Popup_Setup_AOS"},
                        {"rateus", "en", "Popup_Rate_Us"},
                        {"exit", "en", "Pop_GameExit"},
                        {"exit-ru", "ru", "Pop_GameExit"}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    engine::Localization::SetLanguage(shot.language);
    // The flag is static, so a value left by the previous row's lobby would carry over into this
    // application.
    LoadingImageManager::CallLoadingPopup = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    PlayerData* data = PlayerData::Create(app.GetWorld());
    data->SetGold(1250);
    data->SetPresentLevel(6);
    data->SetIsPlaySFX(false);
    PopupManager* popups = economy_test::OpenLobby(app);
    ASSERT_NE(popups, nullptr);
    const std::string popup = shot.popup;
    // The rating popup is opened through its own click handler with value type 0, the others by
    // name. An empty name leaves the bare lobby.
    if (popup == "Popup_Rate_Us") popups->OnClickRateUs(0);
    else if (!popup.empty()) popups->OpenPopup(popup);
    // About 36 frames pass before the shot; the one frame run with true comes last, directly
    // before the picture is saved.
    for (float t = 0; t < 0.6f; t += 1.0f / 60) app.Frame(1.0f / 60, false);
    app.Frame(1.0f / 60, true);
    if (!popup.empty()) {
      ASSERT_NE(popups->TopPopup(), nullptr);
      EXPECT_EQ(popups->TopPopup()->Name(), popup);
    }
    std::string path = (std::filesystem::temp_directory_path() /
                        ("paddlenova-settings-" + std::string(shot.name) + ".png"))
                           .string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  }
  engine::Localization::SetLanguage("en");
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
