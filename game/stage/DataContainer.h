#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scenes/Singleton.h"
#include "game/stage/StageData.h"

namespace game {

// Holds what the stage-select map needs of every stage: the first mission
// entry of each stage file.
class DataContainer : public Singleton<DataContainer> {
 public:
  // The file of a stage ("MapData/0007"), or empty when it is missing or
  // does not parse.
  std::optional<MapData> LoadMapData(int stageNumber) const;
  void InitData() { InitMissionImage(); }
  // Reads every stage file once; call it once.
  void InitMissionImage();
  // The mission picture shown on a stage's button; null outside
  // 1..TotalStage.
  const std::string* GetMissionImage(int StageNumber) const;

  const std::vector<int>& MissionImages() const { return missionImages; }

 private:
  std::vector<int> missionImages;  // index 0 for stage 1
};

}  // namespace game
