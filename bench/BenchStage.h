#pragma once

// What the play benchmarks share: a stage written into a scratch content
// folder, the game scene started on it with six balls in flight, and a loop
// that brings a fresh board (outside the timing) when play has used one up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/scenes/GameScene.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace bench {

// A content folder whose stage 1 is `mapJson`; returns the folder.
inline std::string WriteStage1(const std::string& folderName, const std::string& mapJson) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / folderName;
  fs::create_directories(root / "MapData");
  std::ofstream(root / "MapData" / "0001.json") << mapJson;
  return root.string();
}

// The game scene on stage 1 of `contentDir`, playing, with six balls flying.
inline std::unique_ptr<engine::World> StartWithSixBalls(const std::string& contentDir) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Resources::SetContentDir(contentDir);
  engine::Random::Seed(1);
  game::StageStatus::StageNumber = 1;
  auto world = std::make_unique<engine::World>();
  game::RegisterGameScene(world->Scenes());
  world->Scenes().LoadSceneNow(game::kGameSceneName);
  world->Tick(1.0f / 60);
  game::StageManager::GetInstance()->SetMoveAble(true);
  auto* balls = game::BallManager::GetInstance();
  balls->GetBall()->MoveStart();
  for (int i = 0; i < 3; ++i) balls->Item_ThreeBall(false);
  return world;
}

// Runs `body` once per iteration on the world `make` builds, building a new
// one outside the timing whenever `usedUp` says play has changed it too much;
// `report` sets the counters while the last world still stands. `usedUp` is
// asked every 64 iterations, so its own cost stays out of the figure.
template <typename Make, typename UsedUp, typename Body, typename Report>
void RunOnBoard(benchmark::State& state, Make make, UsedUp usedUp, Body body, Report report) {
  auto world = make();
  int boards = 1;
  unsigned iteration = 0;
  for (auto _ : state) {
    if (++iteration % 64 == 0 && usedUp()) {
      ++boards;
      state.PauseTiming();
      world.reset();
      world = make();
      state.ResumeTiming();
    }
    body(*world);
  }
  state.counters["boards"] = boards;
  report();
}

}  // namespace bench
