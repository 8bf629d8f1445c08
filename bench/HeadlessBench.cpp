// Cost of a headless frame with the built-in player, as `--headless
// --autoplay` and `--clear-report` run them: the first 20 seconds of a
// packaged stage from its start, intro included, nothing drawn. The
// `frame` counter is the time per frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameApp.h"

namespace {

constexpr int kFrames = 20 * 60;

void PlayHeadless(benchmark::State& state, int stage) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  const auto data = std::filesystem::temp_directory_path() / ("paddlenova-bench-headless-" + std::to_string(stage));
  engine::Vec2 screen{480, 853};
  engine::Device::SetScreen(screen, {0, 0, screen.x, screen.y});
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    engine::DataFolder::Set(data.string());
    engine::Random::Seed(1);
    auto world = std::make_unique<engine::World>();
    game::SetUpGameWorld(*world, stage);
    game::AutoPlayer::Create(*world);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->Tick(1.0f / 60);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HeadlessPlayStage380(benchmark::State& state) { PlayHeadless(state, 380); }
BENCHMARK(BM_HeadlessPlayStage380)->Unit(benchmark::kMillisecond);
void BM_HeadlessPlayBossStage500(benchmark::State& state) { PlayHeadless(state, 500); }
BENCHMARK(BM_HeadlessPlayBossStage500)->Unit(benchmark::kMillisecond);

}  // namespace
