#include "game/app/GameApp.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/ClearReport.h"
#include "game/app/PageState.h"
#include "game/app/StageTally.h"
#include "game/editor/EditorManager.h"
#include "game/editor/EditorScene.h"

#include "game/app/WindowMemory.h"
#include "game/play/BallManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SafeAreaSetting.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/scenes/map/SectionMap.h"
#include "game/services/LanguageManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/facebook/FacebookManager.h"
#include "game/services/firebase/FirebaseManager.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/services/gpgs/GpgsSaveManager.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/services/purchase/Purchaser.h"
#include "platform/games/GameServices.h"
#include "platform/saves/SavedGames.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

std::string ExecutablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

RunSummary Summarise(engine::World& world, const StageTally* tally) {
  RunSummary s;
  if (tally) {
    s.road = true;
    s.stagesPlayed = tally->StagesPlayed();
    s.stagesCleared = tally->StagesCleared();
  }
  s.scene = world.Scenes().ActiveSceneName();
  s.stage = StageStatus::StageNumber;
  if (StageManager* stage = StageManager::GetInstance()) {
    s.cleared = stage->IsClear();
    s.stars = s.cleared ? stage->GetStarCount() : 0;
    s.score = stage->Score();
    s.lives = stage->Life() < 0 ? 0 : stage->Life();
  }
  if (EditorManager* editor = EditorManager::GetInstance()) {
    s.cleared = editor->TestCleared() || !editor->LastSavedPath().empty();
    s.saved = editor->LastSavedPath();
  }
  if (BallManager* balls = BallManager::GetInstance()) s.ballsLost = balls->LostBallCount();
  s.time = world.GetTime().GameTime();
  return s;
}

// A player already signed in on this "phone" (offline nobody signs in).
void SignInAsked(const CommandLine& cl) {
  if (cl.player.empty() || cl.offline) return;
  platform::games::GameServices::Activate();
  platform::games::GameServices::SignInAs(cl.player);
}

// --cloud-save / --cloud-load: the settings popup's request without the
// popup, through the same managers; prints the notice the player would see.
int RunCloudCommand(const CommandLine& cl, const std::string& content) {
  constexpr float kSignInWait = 2.0f;
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::ApplicationOptions options;
  options.headless = true;
  options.contentDir = content;
  options.maxGameSeconds = 30;
  engine::Application app(options);
  if (!app.Open()) {
    std::fprintf(stderr, "paddlenova: could not open the off-screen surface\n");
    return 1;
  }
  engine::World& world = app.GetWorld();
  PlayerData::Create(world)->LoadData();
  GpgsManager* gpgs = GpgsManager::Create(world);
  GpgsSaveManager* saves = GpgsSaveManager::Create(world);
  SignInAsked(cl);
  gpgs->InitGPGS();
  bool asked = false;
  app.SetStopCondition([&] {
    // A remembered player signs in silently first; without one the request
    // goes anyway and says why it fails.
    if (!asked && (gpgs->bLogin() || world.GetTime().GameTime() > kSignInWait)) {
      asked = true;
      if (cl.cloudSave)
        saves->SaveToCloud("SaveData");
      else
        saves->LoadFromCloud("SaveData");
    }
    return saves->LastNotice() >= 0;
  });
  app.Run();
  // The next frame writes what the load changed.
  engine::PreferenceStore::EndFrame();
  int notice = saves->LastNotice();
  std::string term = notice >= 0 ? TextLogPopup::TermOf(notice) : "no answer";
  const char* what = cl.cloudSave ? "cloud save" : "cloud load";
  bool ok = notice == 0 || notice == 1;
  std::fprintf(ok ? stdout : stderr, "%s%s: %s (%s)\n", ok ? "" : "paddlenova: ", what, term.c_str(),
               platform::saves::SavedGames::Folder().c_str());
  return ok ? 0 : 1;
}

}  // namespace

std::string FormatSummary(const RunSummary& s) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", s.time);
  std::ostringstream out;
  out << "result scene=" << s.scene << " stage=" << s.stage << " cleared=" << (s.cleared ? 1 : 0)
      << " stars=" << s.stars << " score=" << s.score << " lives=" << s.lives << " balls_lost=" << s.ballsLost
      << " time=" << time;
  if (s.road) out << " stages_played=" << s.stagesPlayed << " stages_cleared=" << s.stagesCleared;
  if (!s.saved.empty()) out << " saved=" << s.saved;
  return out.str();
}

std::string ResolveDataDir(const std::string& given) {
  if (!given.empty()) return given;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "paddlenova").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (std::filesystem::path(home) / ".local/share/paddlenova").string();
  return (std::filesystem::current_path() / "paddlenova-data").string();
}

void SetUpGameWorld(engine::World& world, int stage, int editorStage) {
  // Music and effects live for the whole run, across scene loads.
  SoundManager::Create(world);
  RegisterBootScenes(world.Scenes());
  RegisterEditorScene(world.Scenes());
  // The player's progress outlives every scene.
  PlayerData::Create(world)->LoadData();
  // The boot applies the player's language; a stage started by number
  // skips the boot, so it is applied here.
  LanguageManager* languages = LanguageManager::Create(world);
  // The store for the whole run; the boot starts it.
  Purchaser* purchaser = Purchaser::Create(world);
  // Advertisements for the whole run; the boot starts them.
  AdsManager* ads = AdsManager::Create(world);
  // Game services and the cloud save, for the whole run.
  GpgsManager* gpgs = GpgsManager::Create(world);
  GpgsSaveManager::Create(world);
  // Analytics and push messages (started by the boot), the social kit.
  FirebaseManager* firebase = FirebaseManager::Create(world);
  FacebookManager::Create(world);
  if (editorStage > 0) {
    languages->Init();
    StageStatus::StageNumber = editorStage;
    world.Scenes().LoadSceneNow(kEditorSceneName);
  } else if (stage > 0) {
    firebase->Init();
    languages->Init();
    purchaser->Init();
    ads->InitAds();
    gpgs->InitGPGS();
    // A stage asked for by number starts at once, without the boot.
    StageStatus::StageNumber = stage;
    world.Scenes().LoadSceneNow(kGameSceneName);
  } else {
    // Like the real game: the start scene, the boot, the title.
    world.Scenes().LoadSceneNow(kStartSceneName);
  }
}

int RunGame(const CommandLine& cl) {
  if (cl.prefsDump) {
    // Support's view of the store; needs no content and opens no window.
    engine::DataFolder::Set(ResolveDataDir(cl.dataDir));
    std::ostringstream dump;
    std::string error;
    bool ok = PlayerData::WritePrefsDump(dump, &error);
    std::fputs(dump.str().c_str(), stdout);
    if (!ok) std::fprintf(stderr, "paddlenova: %s\n", error.c_str());
    return ok ? 0 : 1;
  }
  engine::Log::SetLevel(cl.headless ? engine::LogLevel::Warning : engine::LogLevel::Info);

  std::string content =
      cl.contentDir.empty() ? engine::Resources::FindContentDir(ExecutablePath()) : cl.contentDir;
  std::error_code ec;
  if (content.empty() || !std::filesystem::is_directory(content, ec)) {
    std::fprintf(stderr,
                 "paddlenova: cannot find the game's content folder%s%s; give it with --content-dir\n",
                 content.empty() ? "" : " ", content.c_str());
    return 1;
  }
  content = std::filesystem::absolute(content, ec).string();
  engine::Resources::SetContentDir(content);
  if (cl.checkStages) return RunStageCheck(cl, content);
  if (cl.clearReport) return RunClearReport(cl, content);

  unsigned seed =
      cl.seed ? *cl.seed : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);
  engine::Device::SetNetworkReachable(!cl.offline);
  if (cl.mapGiven)
    StageMapStyle::Forced = cl.sectionMap;
  else
    StageMapStyle::Forced.reset();
  engine::DataFolder::Set(ResolveDataDir(cl.dataDir));
  platform::saves::SavedGames::SetFolder(cl.cloudDir);
  if (cl.cloudSave || cl.cloudLoad) return RunCloudCommand(cl, content);
  SignInAsked(cl);
  // Stages the designer saved with the editor are played in place of the packaged ones.
  const std::string designed = (std::filesystem::path(engine::DataFolder::Get()) / "stages").string();
  if (std::filesystem::is_directory(designed, ec)) {
    engine::Resources::SetTextOverlay("MapData/", designed);
    engine::LogInfo("Stages saved with the editor are read from ", designed);
  }

  engine::ApplicationOptions options;
  options.headless = cl.headless;
  options.fixedStep = cl.fixedStep;
  options.windowWidth = cl.windowWidth;
  options.windowHeight = cl.windowHeight;
  // A player's window opens as it was left; test runs (fixed steps, a
  // simulated phone) always get the size they ask for and leave no trace.
  const bool rememberWindow = !cl.headless && !cl.fixedStep && !cl.safeArea;
  if (rememberWindow && !cl.windowGiven) {
    std::string error;
    if (auto placement = ReadWindowMemory(engine::DataFolder::Get(), &error)) {
      options.windowWidth = placement->width;
      options.windowHeight = placement->height;
      options.hasWindowPosition = placement->hasPosition;
      options.windowX = placement->x;
      options.windowY = placement->y;
      options.fullscreen = placement->fullscreen;
    } else if (!error.empty()) {
      engine::LogWarning("window: ", error, "; opening the default window");
    }
  }
  options.contentDir = content;
  options.maxGameSeconds = cl.seconds;
  options.screenshotPath = cl.screenshot;
  engine::Application app(options);
  if (!app.Open()) {
    std::fprintf(stderr, "paddlenova: could not open the %s\n",
                 cl.headless ? "off-screen surface" : "window");
    return 1;
  }
  if (cl.safeArea) {
    // A simulated phone: the device's safe area leaves out the covered edges.
    engine::Vec2 screen = engine::Device::ScreenSize();
    float pixelsPerUnit = cl.windowWidth > 0 ? screen.x / static_cast<float>(cl.windowWidth) : 1.0f;
    if (auto safe = SafeAreaRect(*cl.safeArea, screen, pixelsPerUnit))
      engine::Device::SetScreen(screen, *safe);
  }

  engine::World& world = app.GetWorld();
  // Closing the window does not throw away a board the designer has not saved.
  app.SetCloseGuard([&app] {
    EditorManager* editor = EditorManager::GetInstance();
    return !editor || editor->MayClose([&app] { app.RequestQuit(); });
  });
  // A new stage in the editor comes after the last packaged one.
  const int editorStage = cl.editor ? (cl.editorStage > 0 ? cl.editorStage : StageStatus::TotalStage + 1) : 0;
  SetUpGameWorld(world, cl.stage, editorStage);
  InstallPageQueries(world);
  engine::Ref<AutoPlayer> player = cl.autoplay ? AutoPlayer::Create(world) : nullptr;
  bool stageAsked = cl.stage > 0;
  engine::Ref<StageTally> tally = stageAsked || cl.editor ? nullptr : StageTally::Create(world);

  // A headless run ends with the stage it plays (or at --seconds); one
  // started by number also ends if its scene goes away. The built-in
  // player without --stage goes on from stage to stage until --seconds.
  bool stageRun = cl.headless && (stageAsked || !cl.autoplay);
  app.SetStopCondition([&] {
    if (cl.editor && cl.headless) {
      // The built-in player test-plays and saves; else a moment to look at the editor.
      if (cl.autoplay) return !player || player->EditorDone() || world.Scenes().ActiveSceneName() != kEditorSceneName;
      return cl.seconds <= 0 && world.GetTime().GameTime() >= 0.5;
    }
    if (!stageRun) return false;
    StageManager* stage = StageManager::GetInstance();
    if (!stage) return stageAsked;
    return stage->IsClear() || stage->IsLost() || stage->LoadFailed();
  });
  bool shotWritten = app.Run();
  if (rememberWindow) {
    std::string error;
    if (auto placement = app.Backend().Placement();
        placement && !WriteWindowMemory(engine::DataFolder::Get(), *placement, &error))
      engine::LogWarning("window: ", error);
  }

  StageManager* stage = StageManager::GetInstance();
  bool loadFailed = stage && stage->LoadFailed();
  if (cl.headless) std::printf("%s\n", FormatSummary(Summarise(world, tally.get())).c_str());
  std::fflush(stdout);
  if (loadFailed) return 1;
  return shotWritten ? 0 : 1;
}

}  // namespace game
