/*
 * Pure list work on mission data, without touching the panel: one function merges a mission list
 * into a copy of the rows, the other packs each row into a single number.
 */
#include "game/editor/EditorMissions.h"

#include <algorithm>

namespace game {

std::vector<MissionData> MergeMissionRows(const std::vector<MissionData>& rows,
                                          const std::vector<MissionData>& missions) {
  std::vector<MissionData> result = rows;
  // Indices into `result` of the rows not matched yet.
  std::vector<size_t> unmatched;
  for (size_t i = 0; i < rows.size(); ++i) unmatched.push_back(i);
  for (const MissionData& mission : missions) {
    auto match = unmatched.end();
    if (mission.missionCount != 0)
      match = std::find_if(unmatched.begin(), unmatched.end(),
                           [&](size_t i) { return result[i].Objects_ID == mission.Objects_ID; });
    if (match != unmatched.end()) {
      result[*match].missionCount = mission.missionCount;
      unmatched.erase(match);
    } else {
      result.push_back(mission);
    }
  }
  // Each unmatched row takes away the first row of its kind.
  std::vector<EID> gone;
  for (size_t i : unmatched) gone.push_back(rows[i].Objects_ID);
  // Kinds are searched for again because each erase shifts the indices. Rows A5, B3 merged with
  // missions B7, C2 are A5, B7, C2 at this point; A was never matched, so B7, C2 remain.
  for (EID kind : gone) {
    auto it = std::find_if(result.begin(), result.end(), [&](const MissionData& m) { return m.Objects_ID == kind; });
    if (it != result.end()) result.erase(it);
  }
  return result;
}

std::vector<int> MissionEntries(const std::vector<MissionData>& rows) {
  std::vector<int> entries;
  for (const MissionData& row : rows) entries.push_back(static_cast<int>(row.Objects_ID) * 1000 + row.missionCount);
  return entries;
}

}  // namespace game
