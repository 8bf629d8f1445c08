// A stage file from any text, and when the reader takes it, a few seconds of
// play on it with the built-in player: no crash, no hang, no leak.

#include <fstream>

#include "engine/util/Resources.h"
#include "game/app/ClearReport.h"
#include "game/stage/StageFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The game's own content, with a stage folder of the fuzzer's.
const fs::path& Content() {
  static const fs::path content = [] {
    const fs::path own = fuzz::Scratch() / "content";
    fs::create_directories(own / "MapData");
    for (const auto& entry : fs::directory_iterator(PADDLENOVA_SOURCE_CONTENT_DIR))
      if (entry.path().filename() != "MapData") fs::create_symlink(entry.path(), own / entry.path().filename());
    return own;
  }();
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  engine::Resources::SetContentDir(Content().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  // Only what the reader takes is played; the rest is the reader's target.
  if (!game::ParseStage("MapData/0001", text).Ok()) return 0;
  std::ofstream(Content() / "MapData" / "0001.json", std::ios::binary) << text;
  game::StageRun run = game::PlayStage(1, static_cast<unsigned>(size), 4.0, Content().string());
  PADDLENOVA_FUZZ_REQUIRE(run.result != game::StageRun::Result::Broken, "a stage the reader takes starts");
  return 0;
}
