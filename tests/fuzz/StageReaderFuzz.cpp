// The stage reader on any text: a stage or one error line, never a crash.

#include "game/stage/StageFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::StageLoadResult result = game::ParseStage("MapData/0001", fuzz::Text(data, size));
  PADDLENOVA_FUZZ_REQUIRE(result.Ok() != !result.error.empty(), "a stage xor an error");
  PADDLENOVA_FUZZ_REQUIRE(result.error.find('\n') == std::string::npos, "one error line");
  return 0;
}
