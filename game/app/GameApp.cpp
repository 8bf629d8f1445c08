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
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/ClearReport.h"
#include "game/app/StageTally.h"
#include "game/app/WindowMemory.h"
#include "game/play/BallManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SafeAreaSetting.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/LanguageManager.h"
#include "game/services/ads/AdsManager.h"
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
  if (BallManager* balls = BallManager::GetInstance()) s.ballsLost = balls->LostBallCount();
  s.time = world.GetTime().GameTime();
  return s;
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

void SetUpGameWorld(engine::World& world, int stage) {
  // Music and effects live for the whole run, across scene loads.
  SoundManager::Create(world);
  RegisterBootScenes(world.Scenes());
  // The player's progress outlives every scene.
  PlayerData::Create(world)->LoadData();
  // The boot applies the player's language; a stage started by number
  // skips the boot, so it is applied here.
  LanguageManager* languages = LanguageManager::Create(world);
  // Advertisements for the whole run; the boot starts them.
  AdsManager* ads = AdsManager::Create(world);
  if (stage > 0) {
    languages->Init();
    ads->InitAds();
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
  engine::DataFolder::Set(ResolveDataDir(cl.dataDir));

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
  SetUpGameWorld(world, cl.stage);
  if (cl.autoplay) AutoPlayer::Create(world);
  bool stageAsked = cl.stage > 0;
  engine::Ref<StageTally> tally = stageAsked ? nullptr : StageTally::Create(world);

  // A headless run ends with the stage it plays (or at --seconds); one
  // started by number also ends if its scene goes away. The built-in
  // player without --stage goes on from stage to stage until --seconds.
  bool stageRun = cl.headless && (stageAsked || !cl.autoplay);
  app.SetStopCondition([&] {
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
