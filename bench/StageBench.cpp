// Cost of one physics step and of one frame with a full 13 x 19 board and
// six balls in flight, and of reading every packaged stage file.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench/BenchStage.h"
#include "game/play/BallManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageFile.h"

namespace {

// A content folder whose stage 1 fills all 247 cells with barricades, so the
// balls bounce for ever and the board stays full while it is measured.
std::string FullBoardContent() {
  static std::string dir = [] {
    std::string xy, id, hp, color;
    for (int col = 0; col < 13; ++col)
      for (int row = 0; row < 19; ++row) {
        const char* sep = xy.empty() ? "" : ",";
        xy += sep;
        xy += std::to_string(row * 100 + col);
        id += sep;
        id += "1";
        hp += sep;
        hp += "1";
        color += sep;
        color += "14";
      }
    std::ostringstream map;
    map << "{\"StageNumber\":1,\"MapSize\":5,\"MissionData\":[1001],\"ObjectXY\":[" << xy
        << "],\"ObjectID\":[" << id << "],\"ObjectHP\":[" << hp << "],\"ObjectColor\":[" << color
        << "],\"MoveBlockDatas\":[],\"BossHps\":[]}";
    return bench::WriteStage1("paddlenova-bench-content", map.str());
  }();
  return dir;
}

template <typename Body>
void RunOnFullBoard(benchmark::State& state, Body body) {
  bench::RunOnBoard(
      state, [] { return bench::StartWithSixBalls(FullBoardContent()); },
      [] { return game::BallManager::GetInstance()->GetBallCount() < 6; }, body,
      [&] {
        state.counters["balls"] = game::BallManager::GetInstance()->GetBallCount();
        state.counters["blocks"] = static_cast<double>(game::BlockManager::GetInstance()->Blocks().size());
      });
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
