#pragma once

// The checks every packaged stage file must pass. Each fault is one line of
// text; a file without faults gives none. The checks are stricter than the
// game's loader: the loader accepts what it can play, these accept only what
// the editor would write and a player could clear.

#include <optional>
#include <string>
#include <vector>

#include "game/stage/StageData.h"
#include "game/stage/StageLimits.h"

namespace stagetools {

// The game's own limits (the reader refuses a file beyond them). Mission
// slots in the stage header: a stage may not have more missions.
constexpr int kMissionSlots = game::stage_limits::kMissionSlots;
constexpr int kMaxCount = game::stage_limits::kMaxMissionCount;
constexpr int kMaxBlockHp = game::stage_limits::kMaxHp;  // hit-point pictures of normal and moving blocks
// Lines of one file in a folder check; a file past it is plainly broken,
// and the rest of its faults would only bury the other files' ones.
constexpr int kMaxFaultsPerFile = 20;

struct BoardSize {
  int columns = 0;
  int rows = 0;
};
// The board of a size 1..5; empty for any other value.
std::optional<BoardSize> BoardSizeOf(int mapSize);

// Cells covered by an object of a kind: RELIC, LIGHT and SPAWNER 1 x 2, BOSS
// 3 x 6, anything else 1 x 1 (a moving block's track is extra).
BoardSize CoveredCells(game::EID kind);

// The missions the editor suggests for a board: barricades are skipped,
// NORMAL and MOVE count as NORMAL, SPAWNER as MOB, a lamp that starts on is
// skipped; RELIC and MOB stay at 1; kinds in order of first appearance.
// Kinds that no mission counts (none of the board's) are left out.
std::vector<int> SuggestedMissions(const game::MapData& data);

// Faults of a parsed stage: sizes, list lengths, move codes and boss hit
// points, kinds, colours and hit points, areas and tracks inside the board,
// overlaps, object order, missions and what the board can give them, and
// blocks sealed in by barricades.
std::vector<std::string> CheckMapData(const game::MapData& data);

// Faults of a stage file's text: the JSON form first (all nine keys in
// order, lists of integers, the compact form the editor writes), then
// CheckMapData. A non-zero `stageNumber` must match the file's StageNumber.
std::vector<std::string> CheckStageText(const std::string& text, int stageNumber = 0);

// Faults of the folder of stage files 0001.json .. NNNN.json, each line
// starting with the file name ("0007.json: ..."). Only regular files of at
// most the game's stage file size are read; a file's faults beyond
// kMaxFaultsPerFile are summed up in one line.
std::vector<std::string> CheckStageFolder(const std::string& folder, int totalStages);

// The file name of a stage: four digits and ".json" ("0007.json").
std::string StageFileName(int stageNumber);

}  // namespace stagetools
