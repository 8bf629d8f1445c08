/*
 * Keeps the mission panel's rows in step with a mission list. ReplaceMissions destroys the old
 * rows and has missionObject make new ones; SetMission merges first and falls back to that when
 * the kinds or their order differ. The counts live in the rows, from where GetMissions collects
 * them. missionStatuses holds Refs that can turn null, so the methods that change it prune first.
 */
#include "game/editor/EditorMissionsManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/editor/EditorMissions.h"
#include "game/stage/SpriteManager.h"

namespace game {

void EditorMissionStatus::SetMission(EID eID, int Count) {
  myID_ = eID;
  myCount_ = Count;
  SpriteManager* sprites = SpriteManager::GetInstance();
  const std::string* icon = sprites ? sprites->GetMissionSpriteOrNull(eID) : nullptr;
  if (image) image->SetPicture(icon ? *icon : std::string());
  if (inputField) inputField->SetText(std::to_string(Count));
}

void EditorMissionStatus::ChangeMissionCount() {
  myCount_ = inputField ? engine::TextField::ParseInt(inputField->GetText()) : 0;
}

// The count goes into the field and is read back, so the row holds what the field parses to.
// Without a field the other overload stores 0, hence the direct store at the end.
void EditorMissionStatus::ChangeMissionCount(int num) {
  if (inputField) inputField->SetText(std::to_string(num));
  ChangeMissionCount();
  if (!inputField) myCount_ = num;
}

void EditorMissionStatus::RemoveID() {
  engine::Object* parent = GetObject().Parent();
  EditorMissionsManager* panel = parent ? parent->GetComponent<EditorMissionsManager>() : nullptr;
  if (!panel) return;
  // This call hands the row itself to Destroy, so what follows uses the panel alone. onEdited
  // comes last, when GetMissions no longer returns the row.
  panel->RemoveMission(myID_);
  if (panel->onEdited) panel->onEdited();
}

void EditorMissionsManager::Prune() {
  missionStatuses.erase(std::remove_if(missionStatuses.begin(), missionStatuses.end(),
                                       [](const engine::Ref<EditorMissionStatus>& r) { return !r; }),
                        missionStatuses.end());
}

std::vector<MissionData> EditorMissionsManager::GetMissions() const {
  std::vector<MissionData> out;
  for (const auto& ref : missionStatuses)
    if (EditorMissionStatus* row = ref.get()) out.emplace_back(row->myID(), row->myCount());
  return out;
}

void EditorMissionsManager::RemoveMission(EID eID) {
  Prune();
  for (auto it = missionStatuses.begin(); it != missionStatuses.end(); ++it) {
    if ((*it)->myID() != eID) continue;
    // Taken before the erase, which drops the Ref. The erase also invalidates `it`, so the loop
    // ends with the first row of the kind.
    engine::Object& row = (*it)->GetObject();
    missionStatuses.erase(it);
    // Hidden at once, so the layout closes the gap in this frame.
    row.SetActive(false);
    GetWorld().Destroy(&row);
    return;
  }
}

void EditorMissionsManager::SetMission(const std::vector<MissionData>& missionDatas) {
  Prune();
  std::vector<MissionData> rows = GetMissions();
  std::vector<MissionData> wanted = MergeMissionRows(rows, missionDatas);
  // After Prune, rows[i] and missionStatuses[i] are the same row. With equal kinds in equal order
  // the row objects stay and just their counts change.
  bool sameKinds = wanted.size() == rows.size();
  for (size_t i = 0; sameKinds && i < rows.size(); ++i) sameKinds = rows[i].Objects_ID == wanted[i].Objects_ID;
  if (!sameKinds) {
    ReplaceMissions(wanted);
    return;
  }
  for (size_t i = 0; i < wanted.size(); ++i)
    if (EditorMissionStatus* row = missionStatuses[i].get()) row->ChangeMissionCount(wanted[i].missionCount);
}

void EditorMissionsManager::ReplaceMissions(const std::vector<MissionData>& missionDatas) {
  Prune();
  for (const auto& ref : missionStatuses)
    if (EditorMissionStatus* row = ref.get()) {
      row->GetObject().SetActive(false);
      GetWorld().Destroy(&row->GetObject());
    }
  missionStatuses.clear();
  for (const MissionData& mission : missionDatas) {
    EditorMissionStatus* row = missionObject ? missionObject(GetObject()) : nullptr;
    if (!row) continue;
    row->SetMission(mission.Objects_ID, mission.missionCount);
    missionStatuses.emplace_back(row);
  }
}

}  // namespace game
