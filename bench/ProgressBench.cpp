// Cost of reading and writing the player's progress with all 500 stages
// starred, and of one checked write, on a real store file.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/progress/PlayerData.h"

namespace {

namespace fs = std::filesystem;
using Store = engine::PreferenceStore;

// A data folder of its own, removed when the benchmark ends.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-bench-progress-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    engine::Log::SetLevel(engine::LogLevel::Error);
    Store::Close();
    engine::DataFolder::Set(path_);
  }
  ~BenchFolder() {
    Store::Close();
    engine::DataFolder::Set("");
    std::error_code ec;
    fs::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// Player data with every stage cleared, saved and committed.
game::PlayerData* FullProgress(engine::World& world) {
  game::PlayerData* data = game::PlayerData::Create(world);
  data->LoadData();
  data->SetGold(123456);
  for (int n = 1; n <= 500; ++n) data->SetLevelStartCount(n, 1 + n % 3);
  data->SaveAllData();
  Store::Flush();
  return data;
}

void BM_LoadData500Stars(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  game::PlayerData* data = FullProgress(world);
  for (auto _ : state) {
    data->LoadData();
    benchmark::DoNotOptimize(data->GetTotalStarCount());
  }
}
BENCHMARK(BM_LoadData500Stars)->Unit(benchmark::kMicrosecond);

// As at start-up: the store file opened, checked and read first.
void BM_LoadData500StarsFromClosedStore(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  game::PlayerData* data = FullProgress(world);
  for (auto _ : state) {
    Store::Close();
    data->LoadData();
    benchmark::DoNotOptimize(data->GetTotalStarCount());
  }
}
BENCHMARK(BM_LoadData500StarsFromClosedStore)->Unit(benchmark::kMicrosecond);

// Everything written and committed to disk: one transaction.
void BM_SaveAllData500Stars(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  game::PlayerData* data = FullProgress(world);
  for (auto _ : state) {
    data->SaveAllData();
    Store::EndFrame();
  }
}
BENCHMARK(BM_SaveAllData500Stars)->Unit(benchmark::kMicrosecond);

// The same without the commit: the checks and the in-memory writes.
void BM_SaveAllData500StarsUncommitted(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  game::PlayerData* data = FullProgress(world);
  for (auto _ : state) data->SaveAllData();
}
BENCHMARK(BM_SaveAllData500StarsUncommitted)->Unit(benchmark::kMicrosecond);

// One checked write as play makes it (a coin caught), within a frame.
void BM_SetInt(benchmark::State& state) {
  BenchFolder folder;
  game::EncryptedPlayerPrefs::Install(game::TamperKeys::Defaults());
  int gold = 0;
  for (auto _ : state) game::EncryptedPlayerPrefs::SetInt("Gold", gold += 5);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kNanosecond);

// One checked write and the end of its frame: the durable commit.
void BM_SetIntCommitted(benchmark::State& state) {
  BenchFolder folder;
  game::EncryptedPlayerPrefs::Install(game::TamperKeys::Defaults());
  int gold = 0;
  for (auto _ : state) {
    game::EncryptedPlayerPrefs::SetInt("Gold", gold += 5);
    Store::EndFrame();
  }
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

}  // namespace
