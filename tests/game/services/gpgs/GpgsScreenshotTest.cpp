// Draws the game-services kit's screens and the cloud-save notices over the
// map through the headless back end. The pictures are kept for a look
// (paddlenova-gpgs-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/gpgs/GPGSIds.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/services/gpgs/GpgsSaveManager.h"
#include "platform/games/GameServices.h"
#include "platform/games/GamesScreens.h"
#include "platform/kit/Answers.h"
#include "platform/saves/SavedGames.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/FrameTime.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

using platform::games::GameServices;
using test_support::kFrame;

// Uses the plain progress fixture, because each shot opens an Application that brings its own
// world.
class GpgsScreenshotTest : public progress_test::ProgressFixture {};

// Scores of three players of this device, the last one signed in.
void SomePlayers(GpgsManager& gpgs) {
  // NOVA comes last and so stays signed in, with 27 between 41 and 17: the player's own row lands
  // in the middle of the ranking.
  const std::pair<const char*, int> players[] = {{"KIM", 41}, {"ROBIN", 17}, {"NOVA", 27}};
  for (const auto& [name, stage] : players) {
    GameServices::SignOut();
    GameServices::SignInAs(name);
    // Signing in through the kit does not go through the manager, so its flag is set before the
    // stage is reported.
    gpgs.SetbLogin(true);
    gpgs.ReportHighStage(stage);
  }
  // Stage 27 passes only the threshold of 10, and 120 stars only that of 100, so the picture has
  // both unlocked and locked entries.
  gpgs.Achievements(27);
  gpgs.AchievementStar(120);
}

// One picture: the name goes into the trace and the file name, open brings up the screen or popup,
// and check is asked after a further second of frames.
struct Shot {
  const char* name;
  std::function<void(GpgsManager&, GpgsSaveManager&, PopupManager&)> open;
  std::function<bool(PopupManager&)> check;
};

// Skips the "Shade" backdrop and gives the panel's name, or an empty string when no screen is
// open.
std::string ShownPanel() {
  engine::Object* screen = GameServices::ShownScreen();
  if (!screen) return "";
  for (engine::Object* child : screen->Children())
    if (child->Name() != "Shade") return child->Name();
  return "";
}

TEST_F(GpgsScreenshotTest, TheKitsScreensAndTheNoticesDrawAboveTheMap) {
  // SDL reads the driver from the environment, so it is set before the first Application opens.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  const Shot shots[] = {
      {"signin",
       [](GpgsManager& g, GpgsSaveManager&, PopupManager&) {
         g.LoginGPGS();
         platform::games::SignInSheetType("NOVA");
       },
       [](PopupManager&) { return ShownPanel() == "SignInSheet"; }},
      {"achievements",
       [](GpgsManager& g, GpgsSaveManager&, PopupManager&) {
         SomePlayers(g);
         g.ShowAchievementUI();
       },
       [](PopupManager&) { return ShownPanel() == "AchievementsScreen"; }},
      {"leaderboard",
       [](GpgsManager& g, GpgsSaveManager&, PopupManager&) {
         SomePlayers(g);
         g.ShowLeaderboardUI();
       },
       [](PopupManager&) { return ShownPanel() == "LeaderboardScreen"; }},
      {"savedone",
       [](GpgsManager&, GpgsSaveManager& s, PopupManager& p) {
         // A sign-in and active saved games let the save go through. The "loadfailed" shot sets
         // neither after the resets, so its load ends in the failure notice.
         GameServices::SignInAs("NOVA");
         platform::saves::SavedGames::SetActive(true);
         p.CallLoadingPop();
         s.SaveToCloud("SaveData");
       },
       [](PopupManager& p) { return p.TopPopup() && p.TopPopup()->Name() == "Popup_TextLog"; }},
      {"loadfailed",
       [](GpgsManager&, GpgsSaveManager& s, PopupManager& p) {
         p.CallLoadingPop();
         s.LoadFromCloud("SaveData");
       },
       [](PopupManager& p) { return p.TopPopup() && p.TopPopup()->Name() == "Popup_TextLog"; }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // The same seed for each shot keeps random choices in the map equal from run to run.
    engine::Random::Seed(3);
    // The kits' state is static, so the previous shot's players, slots and answers are cleared
    // before the new Application opens.
    GameServices::Reset();
    platform::saves::SavedGames::Reset();
    platform::saves::SavedGames::SetFolder((root / "cloud").string());
    platform::kit::Answers::Reset();
    LoadingImageManager::_isGameStart = false;
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData* data = PlayerData::Create(world);
    data->SetGold(730);
    data->SetPresentLevel(27);
    GpgsManager* gpgs = GpgsManager::Create(world);
    GpgsSaveManager* saves = GpgsSaveManager::Create(world);
    gpgs->InitGPGS();
    RegisterBootScenes(world.Scenes());
    ASSERT_TRUE(world.Scenes().LoadSceneNow(kMainSceneName));
    for (float t = 0; t < 0.5f; t += kFrame) app.Frame(kFrame, false);
    // The popup manager is looked up only now, because loading the map scene is what brings it.
    PopupManager* popups = PopupManager::GetInstance();
    ASSERT_NE(popups, nullptr);
    // Popups that the scene opened by itself are removed, so they can neither cover the shot nor
    // be taken for its notice on top.
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    app.Frame(kFrame, false);
    shot.open(*gpgs, *saves, *popups);
    // Drawn only at the end: the picture is all that is looked at.
    for (float t = 0; t < 1.0f; t += kFrame) app.Frame(kFrame, false);
    app.Frame(kFrame, true);
    // For the two notices only the popup's name is compared, so their wording is left to whoever
    // looks at the picture.
    EXPECT_TRUE(shot.check(*popups));
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-gpgs-" + std::string(shot.name) + ".png")).string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
    // The kit's screen is closed while the Application that shows it still exists; app is
    // destroyed at the end of this round.
    GameServices::CloseScreen();
  }
  GameServices::Reset();
  platform::saves::SavedGames::Reset();
  platform::kit::Answers::Reset();
  LoadingImageManager::_isGameStart = false;
}

}  // namespace
}  // namespace game
