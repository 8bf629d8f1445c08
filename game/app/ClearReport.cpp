/*
 * Plays stages one after another with the built-in player in an off-screen game, prints how each
 * one ended and closes with a summary. RunClearReport drives this: it finds out which block kinds
 * the game can build, sets aside stages that cannot be read or need other kinds, and passes its
 * sample of the rest to PlayStage. The StageRun results feed both the printed lines and the
 * totals. The runs share one process, so PlayStage resets static records, the random seed and the
 * data folder before it opens the application. A second entry point hands a folder of stage files
 * to the stage checker.
 */
#include "game/app/ClearReport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameApp.h"
#include "game/play/BallManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/GetStarManager.h"
#include "game/stage/StageFile.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "game/stage/check/StageCheckCommand.h"

namespace game {
namespace {

// Limit in game seconds for one stage, used when the command line gives no positive value.
constexpr double kDefaultSeconds = 900;
// Stages per line of the difficulty curve in the summary.
constexpr int kBand = 50;

// The values that outlive a scene, as a fresh process has them.
void ResetCrossSceneRecords() {
  // These are statics, so without this reset a stage would start with the boosters, stars and
  // scene names the previous run left behind.
  BoosterManager::isUseBoosterLife = false;
  BoosterManager::isUseBoosterLong = false;
  BoosterManager::isUseBoosterThree_Ball = false;
  GetStarManager::BeforeStar = 0;
  GetStarManager::GetStar = 0;
  GetStarManager::isStageClear = false;
  GetStarManager::ClearCount = 0;
  SceneStates::NowSceneName.clear();
  SceneStates::BeforeSceneName.clear();
  LoadingImageManager::CallLoadingPopup = false;
  LoadingImageManager::_isGameStart = false;
  LoadingImageManager::LoadingImageNumber = 100;
  LoadingImageManager::SceneTransTime = 1.0f;
}

const char* KindName(EID kind) {
  switch (kind) {
    case EID::NORMAL:
      return "NORMAL";
    case EID::MOVE:
      return "MOVE";
    case EID::RELIC:
      return "RELIC";
    case EID::LIGHT:
      return "LIGHT";
    case EID::SPAWNER:
      return "SPAWNER";
    case EID::BOSS:
      return "BOSS";
    case EID::MOB:
      return "MOB";
    default:
      return "NONE";
  }
}

const char* ResultName(StageRun::Result r) {
  switch (r) {
    case StageRun::Result::Cleared:
      return "cleared";
    case StageRun::Result::Lost:
      return "lost";
    case StageRun::Result::OutOfTime:
      return "out-of-time";
    case StageRun::Result::Skipped:
      return "skipped";
    case StageRun::Result::Broken:
      return "broken";
  }
  // Reached only by a value outside the enumerators; with no default case, the compiler can warn
  // when a new result has no name here.
  return "?";
}

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Running totals for a group of runs, used for the whole report and again for each band.
struct Tally {
  int played = 0, cleared = 0, lost = 0, outOfTime = 0, broken = 0, skipped = 0;
  int stars[4] = {0, 0, 0, 0};
  int livesLost = 0;
  std::vector<double> times;  // of the cleared stages

  // Skipped and broken runs return early, so they count neither as played nor towards the lives
  // lost, and the averages per played stage leave them out.
  void Add(const StageRun& r) {
    switch (r.result) {
      case StageRun::Result::Skipped:
        ++skipped;
        return;
      case StageRun::Result::Broken:
        ++broken;
        return;
      case StageRun::Result::Cleared:
        ++cleared;
        // The clamp keeps the index inside the four slots whatever star count the run reports.
        stars[std::clamp(r.stars, 0, 3)]++;
        times.push_back(r.time);
        break;
      case StageRun::Result::Lost:
        ++lost;
        break;
      case StageRun::Result::OutOfTime:
        ++outOfTime;
        break;
    }
    ++played;
    livesLost += r.livesLost;
  }
  double Mean() const {
    double sum = 0;
    for (double t : times) sum += t;
    // With no cleared stage the mean is 0 instead of a division by zero.
    return times.empty() ? 0 : sum / static_cast<double>(times.size());
  }
};

}  // namespace

// Loads the game scene into a temporary world and asks its block container about each id from
// NORMAL up to, but not including, LAST. The result holds plain ids, so it stays valid after the
// world is gone.
std::set<EID> PlaceableKinds() {
  engine::World world;
  RegisterGameScene(world.Scenes());
  world.Scenes().LoadSceneNow(kGameSceneName);
  std::set<EID> kinds;
  // Without a container the set stays empty, and every stage that needs some block kind is then
  // reported as skipped.
  if (const BlockContainer* container = BlockContainer::GetInstance())
    for (int id = static_cast<int>(EID::NORMAL); id < static_cast<int>(EID::LAST); ++id)
      if (container->GetBlockOrNull(static_cast<EID>(id))) kinds.insert(static_cast<EID>(id));
  return kinds;
}

// Returns the needed kinds that cannot be placed as names joined by commas, or an empty string
// when the stage is playable. FormatReportSummary splits the same text at the commas.
std::string MissingKinds(const MapData& data, const std::set<EID>& placeable) {
  std::set<int> needed(data.ObjectID.begin(), data.ObjectID.end());
  // A mission entry carries its block kind in the thousands: 3012 / 1000 gives kind 3. The set
  // drops kinds that the board already named.
  for (int entry : data.MissionData) needed.insert(entry / 1000);
  std::string missing;
  for (int id : needed) {
    if (placeable.count(static_cast<EID>(id))) continue;
    if (!missing.empty()) missing += ",";
    missing += KindName(static_cast<EID>(id));
  }
  return missing;
}

// Plays one stage in an application of its own and reports how it ended. A stage that cannot be
// read returns as Broken before any global state is touched.
StageRun PlayStage(int stage, unsigned seed, double seconds, const std::string& contentDir) {
  StageRun run;
  run.stage = stage;
  run.seed = seed;
  StageLoadResult loaded = ReadStage(stage);
  if (!loaded.Ok()) {
    run.result = StageRun::Result::Broken;
    run.note = loaded.error;
    return run;
  }

  // The player's progress starts empty in a folder no earlier run has used
  // (the preference store keeps a folder it has open), never the player's own.
  static int runs = 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path data = fs::temp_directory_path(ec) /
                        ("paddlenova-stage-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  // A folder left by an earlier process with the same id would otherwise bring its progress into
  // this run.
  fs::remove_all(data, ec);
  const std::string savedData = engine::DataFolder::Get();
  engine::DataFolder::Set(data.string());
  // Puts the data folder back and deletes the scratch one on every return path. It is declared
  // before the application, so it is destroyed after it, and the folder stays in place until the
  // application has shut down.
  struct Restore {
    std::string folder;
    fs::path scratch;
    ~Restore() {
      engine::DataFolder::Set(folder);
      std::error_code ignored;
      fs::remove_all(scratch, ignored);
    }
  } restore{savedData, data};

  ResetCrossSceneRecords();
  engine::Random::Seed(seed);
  engine::ApplicationOptions options;
  options.headless = true;
  options.contentDir = contentDir;
  options.maxGameSeconds = seconds;
  engine::Application app(options);
  if (!app.Open()) {
    run.result = StageRun::Result::Broken;
    run.note = "could not open the off-screen surface";
    return run;
  }
  // The same world a headless --stage run builds.
  engine::World& world = app.GetWorld();
  SetUpGameWorld(world, stage);
  AutoPlayer::Create(world);
  // Out of lives counts as lost: the built-in player takes no continue.
  auto over = [] {
    StageManager* s = StageManager::GetInstance();
    // Life 0 is still in play; only a negative count ends the run. A missing stage manager also
    // stops it, and is reported as Broken below.
    return !s || s->IsClear() || s->IsLost() || s->Life() < 0 || s->LoadFailed();
  };
  app.SetStopCondition(over);
  app.Run();

  // Looked up again after the run, and read while the application and its world still exist.
  StageManager* s = StageManager::GetInstance();
  run.time = world.GetTime().GameTime();
  if (BallManager* balls = BallManager::GetInstance()) run.livesLost = balls->LostBallCount();
  if (!s || s->LoadFailed()) {
    run.result = StageRun::Result::Broken;
    run.note = "the stage did not start";
  } else if (s->IsClear()) {
    run.result = StageRun::Result::Cleared;
    run.stars = s->GetStarCount();
    run.score = s->Score();
  } else {
    // A run that stopped with the stage neither cleared nor lost, and lives not below zero, counts
    // as out of time.
    run.result = s->IsLost() || s->Life() < 0 ? StageRun::Result::Lost : StageRun::Result::OutOfTime;
    run.score = s->Score();
  }
  return run;
}

// Gives one line of key=value pairs, such as "stage=12 result=cleared time=83.4 stars=3
// lives_lost=1 score=5200 seed=12". Skipped and broken runs show their note in place of the
// figures.
std::string FormatStageRun(const StageRun& r) {
  std::ostringstream out;
  out << "stage=" << r.stage << " result=" << ResultName(r.result);
  if (r.result == StageRun::Result::Skipped) {
    out << " needs=" << r.note;
  } else if (r.result == StageRun::Result::Broken) {
    out << " fault=\"" << r.note << "\"";
  } else {
    out << " time=" << Fixed(r.time) << " stars=" << r.stars << " lives_lost=" << r.livesLost
        << " score=" << r.score;
  }
  out << " seed=" << r.seed;
  return out.str();
}

std::vector<std::string> FormatReportSummary(const std::vector<StageRun>& runs, double wallSeconds) {
  Tally all;
  // A set, so a kind that many stages lack is named once in the summary.
  std::set<std::string> needs;
  for (const StageRun& r : runs) {
    all.Add(r);
    if (r.result != StageRun::Result::Skipped) continue;
    std::istringstream kinds(r.note);
    std::string kind;
    while (std::getline(kinds, kind, ',')) needs.insert(kind);
  }
  std::vector<std::string> lines;
  std::ostringstream head;
  head << "summary: " << runs.size() << " stages, " << all.played << " played, " << all.cleared
       << " cleared, " << all.lost << " lost, " << all.outOfTime << " out of time";
  if (all.broken) head << ", " << all.broken << " broken";
  if (all.skipped) {
    head << ", " << all.skipped << " skipped (they need";
    for (const std::string& k : needs) head << " " << k;
    head << ")";
  }
  lines.push_back(head.str());

  if (!all.times.empty()) {
    // Sorted in a copy, for the minimum, median and maximum. With an even count the median is the
    // upper of the two middle values: of four times, index 2, the third.
    std::vector<double> t = all.times;
    std::sort(t.begin(), t.end());
    lines.push_back("time to clear (game seconds): min " + Fixed(t.front()) + ", median " +
                    Fixed(t[t.size() / 2]) + ", mean " + Fixed(all.Mean()) + ", max " + Fixed(t.back()));
  }
  lines.push_back("stars of the cleared stages: 1 star " + std::to_string(all.stars[1]) + ", 2 stars " +
                  std::to_string(all.stars[2]) + ", 3 stars " + std::to_string(all.stars[3]));
  if (all.played > 0)
    lines.push_back("lives lost: " + std::to_string(all.livesLost) + " in " + std::to_string(all.played) +
                    " stages played (" + Fixed(static_cast<double>(all.livesLost) / all.played) +
                    " a stage)");

  // The curve: how the set gets harder from band to band.
  std::vector<std::pair<int, Tally>> bands;
  for (const StageRun& r : runs) {
    // Counting from stage - 1 puts stage 50 in band 0 (49 / 50) and stage 51 in band 1 (50 / 50).
    int band = (r.stage - 1) / kBand;
    // Only neighbouring runs are grouped, so the bands come out whole when the runs are in stage
    // order.
    if (bands.empty() || bands.back().first != band) bands.push_back({band, Tally()});
    bands.back().second.Add(r);
  }
  for (const auto& [band, t] : bands) {
    // A band with only skipped or broken stages has no averages, and the division below needs a
    // played count above zero.
    if (t.played == 0) continue;
    // Band 1 gives 51 to 100. These are the bounds of the band, not the stages that were really in
    // the sample.
    const int first = band * kBand + 1, last = first + kBand - 1;
    std::ostringstream line;
    line << "stages " << first << "-" << last << ": " << t.cleared << " of " << t.played
         << " cleared, mean time " << Fixed(t.Mean()) << ", lives lost "
         << Fixed(static_cast<double>(t.livesLost) / t.played) << " a stage, stars " << t.stars[1] << "/"
         << t.stars[2] << "/" << t.stars[3];
    lines.push_back(line.str());
  }
  lines.push_back("wall time: " + Fixed(wallSeconds) + " s");
  return lines;
}

// Returns 0 when each stage that was run cleared, otherwise 1, so the result can serve as an exit
// code.
int RunClearReport(const CommandLine& cl, const std::string& contentDir) {
  // Every stage runs headless; only what went wrong interrupts the lines.
  engine::Log::SetLevel(engine::LogLevel::Warning);
  const auto started = std::chrono::steady_clock::now();
  std::vector<int> stages = cl.reportStages;
  if (stages.empty())
    for (int n = 1; n <= StageStatus::TotalStage; ++n) stages.push_back(n);
  const double seconds = cl.seconds > 0 ? cl.seconds : kDefaultSeconds;
  const unsigned base = cl.seed.value_or(0);

  engine::Device::SetNetworkReachable(!cl.offline);

  std::set<EID> placeable = PlaceableKinds();
  // Blocks only: what the game could play before its obstacles and boss.
  if (cl.reportBlocksOnly)
    for (EID kind : {EID::RELIC, EID::LIGHT, EID::SPAWNER, EID::BOSS, EID::MOB}) placeable.erase(kind);
  std::vector<StageRun> runs;
  int playable = 0;
  bool allCleared = true;
  for (int stage : stages) {
    StageRun run;
    run.stage = stage;
    // The seed depends on the stage number and not on its place in the list, so a stage gets the
    // same seed in a full report, in a sample or alone.
    run.seed = base + static_cast<unsigned>(stage);
    // Read here to learn its block kinds before an application is opened; PlayStage reads the
    // stage again for itself.
    StageLoadResult loaded = ReadStage(stage);
    if (!loaded.Ok()) {
      run.result = StageRun::Result::Broken;
      run.note = loaded.error;
    } else if (std::string missing = MissingKinds(loaded.stage->data, placeable); !missing.empty()) {
      run.result = StageRun::Result::Skipped;
      run.note = missing;
    } else if (playable++ % cl.reportEvery != 0) {
      continue;  // not in the sample
    } else {
      run = PlayStage(stage, run.seed, seconds, contentDir);
    }
    // A skipped stage does not fail the report; a lost, timed-out or broken one does.
    if (run.result != StageRun::Result::Cleared && run.result != StageRun::Result::Skipped)
      allCleared = false;
    std::printf("%s\n", FormatStageRun(run).c_str());
    // Shows each line as soon as its stage ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
    runs.push_back(run);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const std::string& line : FormatReportSummary(runs, wall)) std::printf("%s\n", line.c_str());
  return allCleared ? 0 : 1;
}

// Checks the given folder, or MapData under the content folder when none is named, and passes the
// checker's result back.
int RunStageCheck(const CommandLine& cl, const std::string& contentDir) {
  const std::string folder = cl.checkStagesDir.empty() ? contentDir + "/MapData" : cl.checkStagesDir;
  return stagetools::CheckStagesCommand(folder, StageStatus::TotalStage, std::cout, std::cerr);
}

}  // namespace game
