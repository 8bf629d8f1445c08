#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "game/editor/EditorBoard.h"
#include "game/editor/EditorHistory.h"
#include "game/editor/EditorPanels.h"
#include "game/scenes/Singleton.h"
#include "game/stage/StageData.h"

namespace game {

class EditorBigObjecter;
class EditorMissionsManager;
class EditorMoveBlockHelper;

inline constexpr const char* kEditorSceneName = "PC_EditorScene";

// What undo and redo bring back: the cells and the missions.
struct EditorState {
  EditorBoard board;
  std::vector<MissionData> missions;
  bool operator==(const EditorState& o) const {
    if (!(board == o.board) || missions.size() != o.missions.size()) return false;
    for (size_t i = 0; i < missions.size(); ++i)
      if (missions[i].Objects_ID != o.missions[i].Objects_ID || missions[i].missionCount != o.missions[i].missionCount)
        return false;
    return true;
  }
};

// A question over the editor with two answers.
class EditorConfirm : public engine::Component {
 public:
  engine::Text* message = nullptr;
  engine::Button* yesButton = nullptr;
  engine::Button* noButton = nullptr;
  engine::Text* yesLabel = nullptr;

  void Ask(const std::string& question, const std::string& yes, std::function<void()> onYes);
  void Close();
  bool IsOpen() const { return GetObject().ActiveSelf(); }
  // Wires the two buttons; called once the scene has set them.
  void Bind();

 private:
  std::function<void()> onYes_;
};

// Runs the editor scene: the panels' selection, the mouse painting, the
// stage file, the test play, undo and the live check of the board.
class EditorManager : public Singleton<EditorManager> {
 public:
  // Scene parts (set by the scene).
  EditorSelectStatus* color_Status = nullptr;
  EditorSelectStatus* hp_Status = nullptr;
  EditorSelectStatus* eid_Status = nullptr;
  EditorSelectStatus* mapSize_Status = nullptr;
  EditorMoveBlockStatus* moveBlock_Status = nullptr;
  EditorMissionsManager* mission_Status = nullptr;
  EditorBigObjecter* editorBigObjecter = nullptr;
  EditorMoveBlockHelper* editorMoveBlockHelper = nullptr;
  engine::Object* clearPopup = nullptr;
  engine::TextField* stageField = nullptr;
  engine::TextField* bossHPField = nullptr;
  engine::Object* BossHPRect = nullptr;
  engine::Object* MoveBlockRect = nullptr;
  engine::Object* EditingObjects = nullptr;
  engine::Object* TestingObjects = nullptr;
  engine::Text* EditingStageNumber = nullptr;
  engine::Text* TestingStageNumber = nullptr;
  engine::Text* MapSizeText = nullptr;
  engine::Object* mapEditerCanvas = nullptr;
  engine::Text* faultsText = nullptr;   // the live check's faults
  engine::Text* statusText = nullptr;   // where a save went, or why it failed
  engine::Text* saveFolderText = nullptr;
  engine::Button* contentToggle = nullptr;  // save into the packaged folder
  EditorConfirm* confirm = nullptr;

  // The selection.
  int iColorStatus = 1;
  int iHpStatus = 1;
  int iEIDStatus = 1;
  int iMapSizeStatus = 1;
  int SelectValue = 1101;
  int iBossHP = 1;
  int iMoveBlockStatus = 0;
  std::set<int> SelectETileList;

  // Operations of the scene's buttons and inputs.
  std::optional<MapData> LoadMapData(int stageNumber) const;
  void LoadToEditorMapData();
  StageData GetStageData() const;
  void SaveMapData();
  void NextStage();
  void BeforeStage();
  void MoveStage(int number);
  void ChangeStageNumber();
  void ChangedBossHP();
  void EditorMapClear();
  void EditorMapReLoad();
  void TestGame();
  void EditorGameStart();
  void EndTest();
  // Plays the same board again from its start.
  void RestartTest();
  void ShowClearOrFailPopup(bool isClear);
  void ChangedStatusValue(EEditorSelectStatus list);
  int GetStatus();
  void SetMoveBlockStatus(int num);
  int GetEMapSize() const { return iMapSizeStatus; }
  void ChangeMissions(const std::vector<MissionData>& missionDatas);
  void Undo();
  void Redo();
  void ToggleContentFolder();
  // Leaves the editor (to the map), asking first when there are unsaved changes.
  void Leave();
  // The window is being closed: true when it may close now; otherwise the
  // question is shown and `quit` is called on its yes (a second close while
  // it shows closes at once).
  bool MayClose(std::function<void()> quit);

  // For the test play and the built-in player.
  bool IsTesting() const { return testing_; }
  bool TestCleared() const { return testCleared_; }
  bool HasUnsavedChanges() const;
  const std::vector<std::string>& Faults() const { return faults_; }
  const std::string& LastSavedPath() const { return lastSavedPath_; }
  std::string SaveFolder() const;
  // Writes the board without asking about its faults; false with the
  // reason shown when it could not be written.
  bool SaveNow();
  // Paints as one press of the mouse on a cell (tests, shortcuts).
  void PaintCell(int xy);
  // A press of the mouse began on a cell, and the press ended.
  void PressCell(int xy);
  void EndPress();
  // The scene to go to when leaving ("MainScene").
  std::string leaveScene = "MainScene";

 protected:
  void Start() override;
  void Update() override;

 private:
  EditorState CurrentState() const;
  void ApplyState(const EditorState& state);
  // After every change of the board or the missions.
  void BoardChanged(bool suggest);
  void Record();
  void Validate();
  void RefreshPreviews(int hoverXY);
  void HandleKeys();
  void HandlePointer();
  void ShowStatus(const std::string& text, bool error = false);
  void ShowSaveFolder();
  void AskToLeave(const std::string& question, std::function<void()> leave);

  EditorHistory<EditorState> history_;
  std::string savedText_;  // the file text at the last load or save
  std::vector<std::string> faults_;
  std::string lastSavedPath_;
  bool pressChanged_ = false;
  bool pressOnBoard_ = false;
  std::optional<engine::Vec2> lastDrag_;  // world point of the stroke's last frame
  bool quiet_ = false;
  // Which preview the selected kind uses (shown while the mouse is over the board).
  bool bigShown_ = false;
  bool moveShown_ = false;  // size changes that are part of a load or an undo
  bool testing_ = false;
  bool testCleared_ = false;
  bool wantContent_ = false;
};

}  // namespace game
