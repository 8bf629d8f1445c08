#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "engine/ui/TextField.h"
#include "game/stage/StageData.h"

namespace game {

class EditorMissionsManager;

// One row of the mission panel: the kind's icon and an editable count.
class EditorMissionStatus : public engine::Component {
 public:
  engine::Image* image = nullptr;
  engine::TextField* inputField = nullptr;

  EID myID() const { return myID_; }
  int myCount() const { return myCount_; }
  void SetMission(EID eID, int Count);
  // The count was typed.
  void ChangeMissionCount();
  void ChangeMissionCount(int num);
  // The row's remove button.
  void RemoveID();

 private:
  EID myID_ = EID::NONE;
  int myCount_ = 0;
};

// The mission panel: one row per mission, in the stage's order.
class EditorMissionsManager : public engine::Component {
 public:
  // Makes a row under the panel; the scene supplies how it looks.
  std::function<EditorMissionStatus*(engine::Object& panel)> missionObject;
  std::vector<engine::Ref<EditorMissionStatus>> missionStatuses;
  // Called after the designer changed a count or removed a row.
  std::function<void()> onEdited;

  void SetMission(const std::vector<MissionData>& missionDatas);
  std::vector<MissionData> GetMissions() const;
  void RemoveMission(EID eID);
  // Replaces the rows without merging (undo, loading a file).
  void ReplaceMissions(const std::vector<MissionData>& missionDatas);

 private:
  void Prune();
};

}  // namespace game
