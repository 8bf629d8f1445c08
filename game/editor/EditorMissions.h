#pragma once

#include <vector>

#include "game/stage/StageData.h"

namespace game {

// The mission panel's rows brought in line with a list: a kind still
// present keeps its row and place with the new count, a new kind is
// appended, a kind no longer present goes. A mission whose count is 0
// matches no row, so it replaces its kind's row with a new one at the end.
std::vector<MissionData> MergeMissionRows(const std::vector<MissionData>& rows,
                                          const std::vector<MissionData>& missions);

// Mission entries (kind * 1000 + count) of rows, in row order.
std::vector<int> MissionEntries(const std::vector<MissionData>& rows);

}  // namespace game
