// The stage checker on any text, with the property that a file it passes
// is one the game loads.

#include "game/stage/StageFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "game/stage/check/StageValidator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  const std::vector<std::string> faults = stagetools::CheckStageText(text);
  if (faults.empty()) {
    game::StageLoadResult loaded = game::ParseStage("MapData/0001", text);
    if (!loaded.Ok()) std::fprintf(stderr, "%s\n", loaded.error.c_str());
    PADDLENOVA_FUZZ_REQUIRE(loaded.Ok(), "a file the checker passes loads");
  }
  return 0;
}
