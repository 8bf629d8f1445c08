// The boot's read of every packaged stage file (DataContainer.InitData:
// the first mission of each of the 500 stages, for the stage-select map),
// and the stage file checks over the whole set.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/stage/DataContainer.h"
#include "game/stage/StageStatus.h"
#include "game/stage/check/StageValidator.h"

namespace {

void BM_InitDataAllStages(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::World world;
  size_t stages = 0;
  for (auto _ : state) {
    // InitData appends to the list it fills, so each round gets a fresh holder.
    state.PauseTiming();
    engine::Object* holder = world.CreateObject("DataContainer");
    auto* data = holder->AddComponent<game::DataContainer>();
    state.ResumeTiming();
    data->InitData();
    stages = data->MissionImages().size();
    benchmark::DoNotOptimize(data->MissionImages().data());
    state.PauseTiming();
    world.Destroy(holder);
    world.Tick(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["stages"] = static_cast<double>(stages);
}
BENCHMARK(BM_InitDataAllStages)->Unit(benchmark::kMillisecond);

void BM_CheckStageFolder(benchmark::State& state) {
  const std::string folder = std::string(PADDLENOVA_SOURCE_CONTENT_DIR) + "/MapData";
  size_t faults = 0;
  for (auto _ : state) {
    faults = stagetools::CheckStageFolder(folder, game::StageStatus::TotalStage).size();
    benchmark::DoNotOptimize(faults);
  }
  state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(BM_CheckStageFolder)->Unit(benchmark::kMillisecond);

}  // namespace
