// The language table from any text: loaded or refused with a reason.

#include "engine/lang/Localization.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const bool loaded = engine::Localization::LoadFromText(fuzz::Text(data, size), &error);
  PADDLENOVA_FUZZ_REQUIRE(loaded == error.empty(), "a table xor a reason");
  if (loaded)
    for (const std::string& language : engine::Localization::Languages()) engine::Localization::SetLanguage(language);
  engine::Localization::Clear();
  return 0;
}
