// Cost of one physics step and of one frame with a full 13 x 19 board and
// six balls in flight, and of reading every packaged stage file.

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
#include "game/stage/BlockManager.h"
#include "game/stage/StageFile.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace {

namespace fs = std::filesystem;

// A content folder whose stage 1 fills all 247 cells with barricades, so the
// balls bounce for ever and the board stays full while it is measured.
std::string FullBoardContent() {
  static std::string dir = [] {
    fs::path root = fs::temp_directory_path() / "paddlenova-bench-content";
    fs::create_directories(root / "MapData");
    std::string xy, id, hp, color;
    for (int col = 0; col < 13; ++col)
      for (int row = 0; row < 19; ++row) {
        const char* sep = xy.empty() ? "" : ",";
        xy += sep + std::to_string(row * 100 + col);
        id += std::string(sep) + "1";
        hp += std::string(sep) + "1";
        color += std::string(sep) + "14";
      }
    std::ofstream(root / "MapData" / "0001.json")
        << "{\"StageNumber\":1,\"MapSize\":5,\"MissionData\":[1001],\"ObjectXY\":[" << xy
        << "],\"ObjectID\":[" << id << "],\"ObjectHP\":[" << hp << "],\"ObjectColor\":[" << color
        << "],\"MoveBlockDatas\":[],\"BossHps\":[]}";
    return root.string();
  }();
  return dir;
}

// A game scene with the full board and six balls flying.
std::unique_ptr<engine::World> FullBoardWorld() {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Resources::SetContentDir(FullBoardContent());
  engine::Random::Seed(1);
  game::StageStatus::StageNumber = 1;
  auto world = std::make_unique<engine::World>();
  game::RegisterGameScene(world->Scenes());
  world->Scenes().LoadSceneNow(game::kGameSceneName);
  world->Tick(1.0f / 60);
  auto* stage = game::StageManager::GetInstance();
  auto* balls = game::BallManager::GetInstance();
  stage->SetMoveAble(true);
  balls->GetBall()->MoveStart();
  for (int i = 0; i < 3; ++i) balls->Item_ThreeBall(false);
  return world;
}

// Runs `body` once per iteration on a full board with six balls; a ball lost
// meanwhile brings a fresh board, set up outside the timing.
template <typename Body>
void RunOnFullBoard(benchmark::State& state, Body body) {
  auto world = FullBoardWorld();
  for (auto _ : state) {
    if (game::BallManager::GetInstance()->GetBallCount() < 6) {
      state.PauseTiming();
      world.reset();
      world = FullBoardWorld();
      state.ResumeTiming();
    }
    body(*world);
  }
  state.counters["balls"] = game::BallManager::GetInstance()->GetBallCount();
  state.counters["blocks"] = static_cast<double>(game::BlockManager::GetInstance()->Blocks().size());
}

void BM_PhysicsStepFullBoardSixBalls(benchmark::State& state) {
  RunOnFullBoard(state, [](engine::World& world) { world.RunPhysicsStep(); });
}
BENCHMARK(BM_PhysicsStepFullBoardSixBalls);

void BM_FrameUpdateFullBoardSixBalls(benchmark::State& state) {
  RunOnFullBoard(state, [](engine::World& world) { world.Tick(1.0f / 60); });
}
BENCHMARK(BM_FrameUpdateFullBoardSixBalls);

void BM_LoadAllStageFiles(benchmark::State& state) {
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  int files = 0;
  for (auto _ : state) {
    files = 0;
    // Stages not yet written cost one failed look-up each.
    for (int n = 1; n <= game::StageStatus::TotalStage; ++n) {
      game::StageLoadResult r = game::ReadStage(n);
      files += r.Ok() ? 1 : 0;
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["files"] = files;
}
BENCHMARK(BM_LoadAllStageFiles);

}  // namespace
