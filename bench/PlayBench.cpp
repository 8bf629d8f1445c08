// Cost of one physics step and of one frame in the busiest play the game
// knows: a full 13 x 19 board with a boss, 30 mobs, 6 balls and the laser.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench/BenchStage.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/SpawnerObstacle.h"
#include "game/stage/SummonBossObstacle.h"

namespace {

// Stage 1 of this content: the boss in the top-left 3 x 6 cells, fifteen
// spawners beside it and barricades everywhere else, so nothing on the board
// can be used up while it is measured.
std::string BusyBoardContent() {
  static std::string dir = [] {
    bool taken[19][13] = {};
    std::string xy, id, hp, color;
    auto add = [&](int row, int col, int kind, int colour) {
      const char* sep = xy.empty() ? "" : ",";
      xy += sep;
      xy += std::to_string(row * 100 + col);
      id += sep;
      id += std::to_string(kind);
      hp += sep;
      hp += "1";
      color += sep;
      color += std::to_string(colour);
    };
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 3; ++c) taken[r][c] = true;
    for (int s = 0; s < 15; ++s) {
      int row = s < 10 ? 0 : 2, col = 3 + (s < 10 ? s : s - 10);
      taken[row][col] = taken[row + 1][col] = true;
    }
    // Column by column, top to bottom, as the editor writes them.
    for (int c = 0; c < 13; ++c)
      for (int r = 0; r < 19; ++r) {
        bool spawnerTop = c >= 3 && ((r == 0) || (r == 2 && c < 8));
        if (r == 0 && c == 0)
          add(r, c, 6, 1);  // the boss
        else if (spawnerTop)
          add(r, c, 5, 1);
        else if (!taken[r][c])
          add(r, c, 1, 14);
      }
    std::ostringstream map;
    map << "{\"StageNumber\":1,\"MapSize\":5,\"MissionData\":[6001],\"ObjectXY\":[" << xy
        << "],\"ObjectID\":[" << id << "],\"ObjectHP\":[" << hp << "],\"ObjectColor\":[" << color
        << "],\"MoveBlockDatas\":[],\"BossHps\":[999]}";
    return bench::WriteStage1("paddlenova-bench-busy", map.str());
  }();
  return dir;
}

// The boss of the board being measured; stage files cap its hit points, so
// a board whose boss comes near its end is replaced before it breaks.
game::SummonBossObstacle* busyBoss = nullptr;

std::unique_ptr<engine::World> BusyWorld() {
  auto world = bench::StartWithSixBalls(BusyBoardContent());
  auto bosses = world->FindObjectsOfType<game::SummonBossObstacle>();
  busyBoss = bosses.empty() ? nullptr : bosses.front();
  for (auto* spawner : world->FindObjectsOfType<game::SpawnerObstacle>())
    for (int i = 0; i < 2; ++i) spawner->CreateMob();
  game::PlayerManager::GetInstance()->Item_laser();
  return world;
}

template <typename Body>
void RunBusy(benchmark::State& state, Body body) {
  // Lost balls or mobs broken by them bring a fresh board.
  bench::RunOnBoard(
      state, BusyWorld,
      [] {
        return game::BallManager::GetInstance()->GetBallCount() < 6 ||
               game::BlockManager::GetInstance()->Mobs().size() < 30 || !busyBoss ||
               busyBoss->TotalDamage() > 900;
      },
      body,
      [&] {
        state.counters["mobs"] = static_cast<double>(game::BlockManager::GetInstance()->Mobs().size());
        state.counters["balls"] = game::BallManager::GetInstance()->GetBallCount();
      });
}

void BM_PhysicsStepBossMobsLaser(benchmark::State& state) {
  RunBusy(state, [](engine::World& world) { world.RunPhysicsStep(); });
}
BENCHMARK(BM_PhysicsStepBossMobsLaser);

void BM_FrameUpdateBossMobsLaser(benchmark::State& state) {
  RunBusy(state, [](engine::World& world) { world.Tick(1.0f / 60); });
}
BENCHMARK(BM_FrameUpdateBossMobsLaser);

}  // namespace
