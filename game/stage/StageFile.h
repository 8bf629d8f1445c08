#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/stage/StageData.h"

namespace game {

// A stage file that passed the checks, with its objects placed.
struct LoadedStage {
  std::string fileName;  // resource name, e.g. "MapData/0007"
  MapData data;
  std::vector<ObjectsData> objects;
};

// Either a stage or one line that names the file and its fault.
struct StageLoadResult {
  std::optional<LoadedStage> stage;
  std::string error;

  bool Ok() const { return stage.has_value(); }
};

// Resource name of a stage's file: "MapData/" and the four-digit number.
std::string StageResourceName(int stageNumber);

// Checks a parsed stage file: the four object lists of one length, a move
// code for every MOVE object and boss hit points for every BOSS object,
// known kinds (1..7) and colours (1..14), and every object (with its track or
// its covered area) inside the board. A MapSize outside 1..5 is a 9 x 13
// board, as the game has always read it.
StageLoadResult CheckStage(const std::string& fileName, const MapData& data);

// Parses and checks the text of a stage file.
StageLoadResult ParseStage(const std::string& fileName, const std::string& text);

// Reads, parses and checks the packaged file of a stage.
StageLoadResult ReadStage(int stageNumber);

}  // namespace game
