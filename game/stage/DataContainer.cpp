/*
 * Collects one mission entry per stage and later turns it into the picture for that stage's
 * button. InitMissionImage appends the entries in stage order, so entry n - 1 belongs to stage n.
 * GetMissionImage relies on that order and gives null until the list reaches the stage asked for.
 */
#include "game/stage/DataContainer.h"

#include "engine/util/Log.h"
#include "game/stage/ResourceLoader.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageFile.h"
#include "game/stage/StageLimits.h"
#include "game/stage/StageStatus.h"

namespace game {

std::optional<MapData> DataContainer::LoadMapData(int stageNumber) const {
  return ResourceLoader<MapData>::LoadResource(StageResourceName(stageNumber), nullptr,
                                               stage_limits::kMaxFileBytes);
}

// Appends without clearing, so entries from a second run would lie beyond the range that
// GetMissionImage reads.
void DataContainer::InitMissionImage() {
  int unreadable = 0;
  std::string first;
  for (int stage = 1; stage <= StageStatus::TotalStage; ++stage) {
    std::string error;
    std::optional<MapData> data = ResourceLoader<MapData>::LoadResource(StageResourceName(stage), &error,
                                                                             stage_limits::kMaxFileBytes);
    if (!data) {
      // Only the first failure is kept, so many unreadable files still give a single log line.
      if (unreadable++ == 0) first = StageResourceName(stage) + ": " + error;
    }
    // A stage without a (readable) mission shows the NORMAL mission picture.
    missionImages.push_back(data && !data->MissionData.empty() ? data->MissionData.front() : 1001);
  }
  if (unreadable > 0)
    engine::LogError(unreadable, " of ", StageStatus::TotalStage,
                     " stage files cannot be read (first: ", first, ")");
}

const std::string* DataContainer::GetMissionImage(int StageNumber) const {
  if (StageNumber <= 0 || StageNumber > StageStatus::TotalStage) return nullptr;
  if (StageNumber > static_cast<int>(missionImages.size())) return nullptr;
  SpriteManager* sprites = SpriteManager::GetInstance();
  if (!sprites) return nullptr;
  // The thousands part of an entry is its kind: 1001 / 1000 = 1, which is EID::NORMAL.
  return sprites->GetMissionSpriteOrNull(static_cast<EID>(missionImages[StageNumber - 1] / 1000));
}

}  // namespace game
