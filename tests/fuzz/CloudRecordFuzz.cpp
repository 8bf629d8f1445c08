// A cloud record from any text: read, written again and read back the same,
// and applied to the player data within the ranges the game relies on.

#include <memory>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "game/progress/PlayerData.h"
#include "game/stage/StageStatus.h"
#include "tests/fuzz/FuzzSupport.h"

// libFuzzer calls this once before the first input, so the settings made here hold for the whole
// run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  engine::DataFolder::Set("");  // the store stays in memory
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<game::SaveDataClass> record = game::SaveDataClass::FromJson(fuzz::Text(data, size), &error);
  // Both sides must agree: a record comes with an empty error, and a refusal comes with a filled
  // one.
  PADDLENOVA_FUZZ_REQUIRE(record.has_value() == error.empty(), "a record xor a reason");
  if (!record) return 0;

  const std::string written = record->ToJson();
  std::optional<game::SaveDataClass> again = game::SaveDataClass::FromJson(written, &error);
  // The texts are compared, not the fields, so writing must be stable after one pass through the
  // reader.
  PADDLENOVA_FUZZ_REQUIRE(again && again->ToJson() == written, "what is written reads back the same");

  engine::World world;
  game::PlayerData* player = game::PlayerData::Create(world);
  player->LoadData();
  // The local data is loaded first, so the cloud record is applied to a player that is already set
  // up.
  player->SetCloudData(*record);
  PADDLENOVA_FUZZ_REQUIRE(player->PresentLevel() >= 0 && player->PresentLevel() <= game::StageStatus::TotalStage,
                          "the level is a stage");
  PADDLENOVA_FUZZ_REQUIRE(player->Gold() >= 0, "coins are not negative");
  // A listed stage has at least one star, so an entry with zero stars breaks the property.
  for (const auto& [stage, stars] : player->LevelStarCounts())
    PADDLENOVA_FUZZ_REQUIRE(stage >= 1 && stage <= game::StageStatus::TotalStage && stars >= 1 && stars <= 3,
                            "stars of a stage are 1..3");
  PADDLENOVA_FUZZ_REQUIRE(player->NumLanguage() >= 0 && player->NumLanguage() <= 15, "a language the game speaks");
  // Inputs share one process, so the store is closed before the next one opens it.
  engine::PreferenceStore::Close();
  return 0;
}
