/*
 * Runs the stage editor: it joins the selection panels, the board of tiles, the missions, the undo
 * history, the stage files and test play. Panel changes end in one tile code, SelectValue, which
 * painting writes into the cells. Update reads the keys first and then the pointer; a held press
 * paints cell by cell, and its end adds one undo step. GetStageData turns the board and missions
 * into the stage data that saving, fault checking, test play and the unsaved-changes test share.
 * Start must load the stage before it sets the saved text and the first undo state, because both
 * are taken from the loaded board.
 */
#include "game/editor/EditorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/editor/EditorBlockManager.h"
#include "game/editor/EditorMissions.h"
#include "game/editor/EditorMissionsManager.h"
#include "game/editor/EditorPreviews.h"
#include "game/editor/EditorStageFiles.h"
#include "game/play/TouchBoard.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageStatus.h"
#include "game/stage/check/StageValidator.h"

namespace game {
namespace {

constexpr size_t kFaultLinesShown = 4;
const engine::Color kStatusColor = engine::Color::Hex(0xbfe3ff);
const engine::Color kErrorColor = engine::Color::Hex(0xff8a80);

// May be null, so callers test the result before they use it.
EditorBlockManager* Blocks() { return EditorBlockManager::GetInstance(); }

}  // namespace

// The click handlers hold a Ref and look it up again when clicked, so a click after the dialog is
// gone does nothing.
void EditorConfirm::Bind() {
  engine::Ref<EditorConfirm> self(this);
  if (yesButton)
    yesButton->AddOnClick([self] {
      EditorConfirm* c = self.get();
      if (!c) return;
      // The action is moved out first because Close empties onYes_. It runs after Close so that it
      // can ask a new question without that one being closed at once.
      std::function<void()> yes = std::move(c->onYes_);
      c->Close();
      if (yes) yes();
    });
  if (noButton)
    noButton->AddOnClick([self] {
      if (EditorConfirm* c = self.get()) c->Close();
    });
}

// Holds one action at a time: asking again while a question is open replaces both the text and the
// action of the earlier one.
void EditorConfirm::Ask(const std::string& question, const std::string& yes, std::function<void()> onYes) {
  if (message) message->SetText(question);
  if (yesLabel) yesLabel->SetText(yes);
  onYes_ = std::move(onYes);
  GetObject().SetActive(true);
}

// Answering no, pressing Escape and starting a test all end here; dropping the action means a
// dismissed question can't run later.
void EditorConfirm::Close() {
  onYes_ = nullptr;
  GetObject().SetActive(false);
}

void EditorManager::Start() {
  engine::Device::SetTargetFrameRate(60);
  if (BlockContainer* container = BlockContainer::GetInstance()) container->Init();
  engine::Ref<EditorManager> self(this);
  if (BlockManager* board = BlockManager::GetInstance())
    board->SetClearListener([self] {
      if (EditorManager* m = self.get()) m->ShowClearOrFailPopup(true);
    });
  // Missions edited by hand become undo steps just as painting does.
  if (mission_Status)
    mission_Status->onEdited = [self] {
      if (EditorManager* m = self.get()) m->Record();
    };
  if (stageField) {
    stageField->SetText(std::to_string(StageStatus::StageNumber));
    stageField->AddOnEndEdit([self](const std::string&) {
      if (EditorManager* m = self.get()) m->ChangeStageNumber();
    });
  }
  if (bossHPField) {
    bossHPField->SetText(std::to_string(iBossHP));
    bossHPField->AddOnEndEdit([self](const std::string&) {
      if (EditorManager* m = self.get()) m->ChangedBossHP();
    });
  }

  // While quiet_ is set, a map size change still resizes the board but neither suggests missions
  // nor records an undo step. The panels are set up here before the history has its first state.
  quiet_ = true;
  for (EditorSelectStatus* panel : {color_Status, hp_Status, eid_Status, mapSize_Status})
    if (panel) panel->Init();
  if (eid_Status) eid_Status->SetStatue(static_cast<int>(EID::NORMAL));
  quiet_ = false;
  const std::string stage = "Stage " + std::to_string(StageStatus::StageNumber);
  if (EditingStageNumber) EditingStageNumber->SetText(stage);
  if (TestingStageNumber) TestingStageNumber->SetText("Test play: " + stage);
  if (TestingObjects) TestingObjects->SetActive(false);
  if (clearPopup) clearPopup->SetActive(false);
  if (confirm) confirm->Close();

  LoadToEditorMapData();
  // The saved text is built from the loaded board, not read from the file, so a file that is
  // merely laid out differently doesn't count as an unsaved change.
  savedText_ = StageFileText(GetStageData());
  // Undo stops at this state, so it must come after the load; otherwise undo could go back to the
  // board before the stage was read.
  history_.Reset(CurrentState());
  Validate();
  ShowSaveFolder();
}

// An empty result with no error text passes silently to the caller; only a reported error is
// logged and shown. The const_cast is there because ShowStatus, which sets the status label, isn't
// const.
std::optional<MapData> EditorManager::LoadMapData(int stageNumber) const {
  std::string error;
  std::optional<MapData> data = LoadEditorStage(stageNumber, SaveFolder(), &error);
  if (!data && !error.empty()) {
    engine::LogError("Editor: stage ", stageNumber, " cannot be read: ", error);
    const_cast<EditorManager*>(this)->ShowStatus("Stage " + std::to_string(stageNumber) +
                                                     " cannot be read; starting from an empty board",
                                                 true);
  }
  return data;
}

// Without data the board and missions stay as they are, so a caller that wants an empty board must
// clear it first, as EditorMapReLoad does.
void EditorManager::LoadToEditorMapData() {
  std::optional<MapData> data = LoadMapData(StageStatus::StageNumber);
  if (!data) return;
  quiet_ = true;
  // A size outside 1 to 5 falls back to 1 for the panel; a file with size 7, for example, selects
  // size 1.
  int size = data->MapSize >= 1 && data->MapSize <= 5 ? data->MapSize : 1;
  if (mapSize_Status) mapSize_Status->SetStatue(size);
  quiet_ = false;
  if (EditorBlockManager* blocks = Blocks()) {
    blocks->Board().Load(*data);
    blocks->CreateMasterBlocks(blocks->Board().MapSize());
  }
  // The size is read back from the board after Load, so that the size saved later is the one the
  // board really uses.
  iMapSizeStatus = Blocks() ? Blocks()->Board().MapSize() : size;
  // The file's missions in the file's order, so that saving again writes them back unchanged.
  std::vector<MissionData> missions;
  for (int entry : data->MissionData) missions.push_back(MissionData::FromEntry(entry));
  if (mission_Status) mission_Status->ReplaceMissions(missions);
}

// Builds a fresh snapshot on each call and changes nothing. The size comes from iMapSizeStatus,
// not from the board, so the two must be kept in step.
StageData EditorManager::GetStageData() const {
  StageData stage;
  stage.StageNumber = StageStatus::StageNumber;
  stage.MapSize = iMapSizeStatus;
  if (mission_Status) stage.Missions = MissionEntries(mission_Status->GetMissions());
  if (const EditorBlockManager* blocks = EditorBlockManager::GetInstance())
    stage.Objects_Data = blocks->GetMapObjectsData();
  return stage;
}

// Passes the same arguments as SaveNow, so the folder that is read from and shown is the one the
// next save would choose.
std::string EditorManager::SaveFolder() const {
  return ChooseSaveTarget(wantContent_, engine::Resources::ContentDir(), engine::DataFolder::Get()).folder;
}

// Validates first so that faults_ describes the board as it is now. Faults don't forbid saving:
// they only lead to a question, and without a dialog the save goes ahead.
void EditorManager::SaveMapData() {
  Validate();
  if (faults_.empty() || !confirm) {
    SaveNow();
    return;
  }
  // With three faults the text reads "This board has 3 faults:", then the first fault alone, then
  // the question.
  std::string question = "This board has " + std::to_string(faults_.size()) +
                         (faults_.size() == 1 ? " fault" : " faults") + ":\n" + faults_.front() +
                         "\nSave it anyway?";
  engine::Ref<EditorManager> self(this);
  confirm->Ask(question, "Save", [self] {
    if (EditorManager* m = self.get()) m->SaveNow();
  });
}

// Writes the current stage and returns whether that worked. The text is built once, so what is
// written and what is remembered as saved are the same.
bool EditorManager::SaveNow() {
  const int stage = StageStatus::StageNumber;
  const std::string text = StageFileText(GetStageData());
  EditorSaveTarget target = ChooseSaveTarget(wantContent_, engine::Resources::ContentDir(), engine::DataFolder::Get());
  std::string error;
  if (!SaveStageFile(target.folder, stage, text, &error)) {
    engine::LogError("Editor: stage ", stage, " was not saved: ", error);
    ShowStatus("Not saved: " + error, true);
    return false;
  }
  // Set only after a successful write; after a failed one the board still counts as unsaved and
  // leaving still asks.
  savedText_ = text;
  lastSavedPath_ = target.folder + "/" + FormatStageNumber(stage) + ".json";
  engine::LogInfo("Editor: saved ", lastSavedPath_);
  ShowStatus("Saved " + lastSavedPath_);
  return true;
}

// Compares whole file texts instead of keeping a flag, so painting a cell and then undoing it
// leaves nothing unsaved.
bool EditorManager::HasUnsavedChanges() const { return StageFileText(GetStageData()) != savedText_; }

// Runs `leave` at once when nothing is unsaved or there is no dialog; otherwise it returns
// straight away and `leave` waits for the yes button. Code after the call must therefore work in
// both cases.
void EditorManager::AskToLeave(const std::string& question, std::function<void()> leave) {
  if (!HasUnsavedChanges() || !confirm) {
    leave();
    return;
  }
  confirm->Ask(question, "Leave", std::move(leave));
}

void EditorManager::NextStage() { MoveStage(StageStatus::StageNumber + 1); }

void EditorManager::BeforeStage() { MoveStage(StageStatus::StageNumber - 1); }

// Opens another stage by setting the shared stage number and loading the editor scene again; Start
// then reads the new number. The number changes only inside the action, so refusing the question
// keeps the current stage.
void EditorManager::MoveStage(int number) {
  if (number < 1) {
    // A stage file is named by a positive number; 0 would be written as 0000.json.
    ShowStatus("There is no stage " + std::to_string(number) + "; stages start at 1", true);
    if (stageField) stageField->SetText(std::to_string(StageStatus::StageNumber));
    return;
  }
  engine::Ref<EditorManager> self(this);
  AskToLeave("Stage " + std::to_string(StageStatus::StageNumber) + " has unsaved changes.\nOpen stage " +
                 std::to_string(number) + " without saving?",
             [self, number] {
               EditorManager* m = self.get();
               if (!m) return;
               StageStatus::StageNumber = number;
               m->GetWorld().Scenes().LoadScene(kEditorSceneName);
             });
  // While the question is open this puts the old number back in the field; if the action has
  // already run, StageNumber is the new one and the field shows that.
  if (stageField) stageField->SetText(std::to_string(StageStatus::StageNumber));
}

// An unchanged number returns early, so merely leaving the field doesn't reload the scene. A
// missing field counts as 0, which MoveStage refuses.
void EditorManager::ChangeStageNumber() {
  int number = stageField ? engine::TextField::ParseInt(stageField->GetText()) : 0;
  if (number == StageStatus::StageNumber) return;
  MoveStage(number);
}

// Affects bosses painted from now on, since PaintCell reads iBossHP for each cell; those already
// placed keep their hit points.
void EditorManager::ChangedBossHP() {
  iBossHP = bossHPField ? engine::TextField::ParseInt(bossHPField->GetText()) : 0;
}

// The missions are suggested anew before recording, so one undo brings back both the cells and the
// missions.
void EditorManager::EditorMapClear() {
  if (EditorBlockManager* blocks = Blocks()) blocks->Clear();
  BoardChanged(true);
  Record();
}

// Board and missions are emptied first because the load returns early when there is no stage to
// read. The reload is recorded, so undo can bring back the edits it dropped.
void EditorManager::EditorMapReLoad() {
  if (EditorBlockManager* blocks = Blocks()) blocks->Clear();
  if (mission_Status) mission_Status->ReplaceMissions({});
  LoadToEditorMapData();
  Record();
}

// Plays a snapshot of the stage on the BlockManager, apart from the editor's own board. testing_
// is set before the game starts because ShowClearOrFailPopup ignores results outside a test.
void EditorManager::TestGame() {
  if (testing_) return;
  if (EditingObjects) EditingObjects->SetActive(false);
  if (TestingObjects) TestingObjects->SetActive(true);
  if (clearPopup) clearPopup->SetActive(false);
  if (confirm) confirm->Close();
  testing_ = true;
  testCleared_ = false;
  EditorGameStart();
}

void EditorManager::EditorGameStart() {
  StageData stage = GetStageData();
  if (BlockManager* board = BlockManager::GetInstance())
    board->CreateBlocks(stage.MapSize, stage.Missions, stage.Objects_Data);
}

// Only the play board is cleared; the edited board and the undo history are left alone, so editing
// goes on where it stopped.
void EditorManager::EndTest() {
  if (BlockManager* board = BlockManager::GetInstance()) {
    board->Clear();
    board->ClearDropItems();
  }
  if (TouchBoard* touch = TouchBoard::GetInstance()) touch->SetIsStart(false);
  if (EditingObjects) EditingObjects->SetActive(true);
  if (TestingObjects) TestingObjects->SetActive(false);
  if (clearPopup) clearPopup->SetActive(false);
  testing_ = false;
}

// EndTest has to come first, because TestGame does nothing while testing_ is set.
void EditorManager::RestartTest() {
  EndTest();
  TestGame();
}

void EditorManager::ShowClearOrFailPopup(bool isClear) {
  if (!testing_) return;
  testCleared_ = isClear;
  if (clearPopup) clearPopup->SetActive(true);
}

// Copies the changed panel's value into its field, updates whatever depends on it, and then
// rebuilds the tile code for any kind of change. A new block kind also limits the colours and hit
// points on offer and decides which preview and extra inputs are shown.
void EditorManager::ChangedStatusValue(EEditorSelectStatus list) {
  switch (list) {
    case EEditorSelectStatus::COLOR:
      if (color_Status) iColorStatus = color_Status->GetStatus();
      break;
    case EEditorSelectStatus::HP:
      if (hp_Status) iHpStatus = hp_Status->GetStatus();
      if (color_Status) color_Status->ChangeColorSprite(static_cast<EID>(iEIDStatus), iHpStatus);
      break;
    case EEditorSelectStatus::EID: {
      if (eid_Status) iEIDStatus = eid_Status->GetStatus();
      EID kind = static_cast<EID>(iEIDStatus);
      if (color_Status) color_Status->ChangeColorCount(kind);
      if (hp_Status) hp_Status->ChangeHPCount(kind);
      BlockContainer* container = BlockContainer::GetInstance();
      // Without a container, the board's own table of big kinds decides.
      const bool big = container ? container->isBigObject(iEIDStatus) : EditorBoard().IsBigKind(kind);
      bigShown_ = big;
      moveShown_ = kind == EID::MOVE;
      if (editorBigObjecter) editorBigObjecter->GetObject().SetActive(bigShown_);
      if (editorMoveBlockHelper) editorMoveBlockHelper->GetObject().SetActive(moveShown_);
      if (BossHPRect) BossHPRect->SetActive(kind == EID::BOSS);
      if (MoveBlockRect) MoveBlockRect->SetActive(kind == EID::MOVE);
      break;
    }
    case EEditorSelectStatus::MAPSIZE: {
      if (mapSize_Status) iMapSizeStatus = mapSize_Status->GetStatus();
      EditorBlockManager* blocks = Blocks();
      if (blocks) blocks->CreateMasterBlocks(iMapSizeStatus);
      float s = MapScaleOf(iMapSizeStatus);
      for (engine::Component* preview : {static_cast<engine::Component*>(editorBigObjecter),
                                         static_cast<engine::Component*>(editorMoveBlockHelper)})
        if (preview) preview->GetObject().SetLocalScale({1, s, 1});
      auto [columns, rows] = MapSizeOf(iMapSizeStatus);
      if (MapSizeText) MapSizeText->SetText(std::to_string(columns) + " : " + std::to_string(rows));
      // A size picked by the user is an edit with its own undo step; one set by loading or undo is
      // not.
      if (!quiet_) {
        BoardChanged(true);
        Record();
      }
      break;
    }
    default:
      break;
  }
  // Colour 3, hit points 2 and kind 1 give 3 + 200 + 1000 = 1203. Colour must stay below 100 and
  // hit points below 10, or they would carry into the next part of the code.
  const int code = iColorStatus + iHpStatus * 100 + iEIDStatus * 1000;
  if (editorBigObjecter && bigShown_)
    editorBigObjecter->SetStatus(code);
  else if (editorMoveBlockHelper && moveShown_)
    editorMoveBlockHelper->SetStatus(code, iMoveBlockStatus);
  SelectValue = code;
}

int EditorManager::GetStatus() {
  SelectValue = iColorStatus + iHpStatus * 100 + iEIDStatus * 1000;
  return SelectValue;
}

// Stores the move code for the next painted track and redraws the preview only when the moving
// block is selected.
void EditorManager::SetMoveBlockStatus(int num) {
  iMoveBlockStatus = num;
  if (editorMoveBlockHelper && moveShown_) editorMoveBlockHelper->SetStatus(SelectValue, num);
}

void EditorManager::ChangeMissions(const std::vector<MissionData>& missionDatas) {
  if (mission_Status) mission_Status->SetMission(missionDatas);
}

// The state holds the whole board, hidden cells included, so undoing a smaller map size brings the
// cut-off cells back into view with their contents.
EditorState EditorManager::CurrentState() const {
  EditorState state;
  if (const EditorBlockManager* blocks = EditorBlockManager::GetInstance()) state.board = blocks->Board();
  if (mission_Status) state.missions = mission_Status->GetMissions();
  return state;
}

// quiet_ matters here: a size change that recorded itself halfway through would store a mixed
// state and erase the steps that redo still needs. The panel is set before the board, so the
// restored board is what stays in the end.
void EditorManager::ApplyState(const EditorState& state) {
  quiet_ = true;
  if (mapSize_Status) mapSize_Status->SetStatue(state.board.MapSize());
  quiet_ = false;
  if (EditorBlockManager* blocks = Blocks()) blocks->SetBoard(state.board);
  if (mission_Status) mission_Status->ReplaceMissions(state.missions);
  Validate();
}

void EditorManager::Undo() {
  if (testing_) return;
  if (std::optional<EditorState> state = history_.Undo()) {
    ApplyState(*state);
    ShowStatus("Undone");
  }
}

void EditorManager::Redo() {
  if (testing_) return;
  if (std::optional<EditorState> state = history_.Redo()) {
    ApplyState(*state);
    ShowStatus("Redone");
  }
}

// Does not record: it runs for each cell painted during a stroke, while the undo step is added
// once, by EndPress.
void EditorManager::BoardChanged(bool suggest) {
  if (suggest && mission_Status) {
    if (EditorBlockManager* blocks = Blocks()) ChangeMissions(blocks->CheckMissionCount());
  }
  Validate();
}

// Called after an edit is complete, missions included. The history ignores a state equal to the
// current one, so a call without a real change adds no step.
void EditorManager::Record() {
  history_.Record(CurrentState());
  Validate();
}

void EditorManager::Validate() {
  // Kept even when there is no label to show it, because SaveMapData decides by faults_.
  faults_ = stagetools::CheckMapData(ToMapData(GetStageData()));
  if (!faultsText) return;
  if (faults_.empty()) {
    faultsText->SetText("The board has no faults.");
    faultsText->SetColor(engine::Color::Hex(0x9be89b));
    return;
  }
  std::string text;
  // With six faults, the first four get a line each and the text ends with "... and 2 more".
  for (size_t i = 0; i < faults_.size() && i < kFaultLinesShown; ++i) text += (i ? "\n" : "") + faults_[i];
  if (faults_.size() > kFaultLinesShown)
    text += "\n... and " + std::to_string(faults_.size() - kFaultLinesShown) + " more";
  faultsText->SetText(text);
  faultsText->SetColor(kErrorColor);
}

void EditorManager::ShowStatus(const std::string& text, bool error) {
  if (!statusText) return;
  statusText->SetText(text);
  statusText->SetColor(error ? kErrorColor : kStatusColor);
}

void EditorManager::ShowSaveFolder() {
  const bool contentWritable = FolderWritable(engine::Resources::ContentDir() + "/MapData");
  if (contentToggle) contentToggle->GetObject().SetActive(contentWritable);
  // Must come before the button's colour and the folder text are set, since both depend on
  // wantContent_.
  if (!contentWritable) wantContent_ = false;
  if (contentToggle)
    if (auto* image = contentToggle->GetComponent<engine::Image>())
      image->SetColor(wantContent_ ? engine::Color::Hex(0xf2b632) : engine::Color::Hex(0x24306e));
  if (saveFolderText) saveFolderText->SetText("Saves to " + SaveFolder());
}

// The switch to the content folder doesn't last if that folder can't be written: ShowSaveFolder
// sets it back.
void EditorManager::ToggleContentFolder() {
  wantContent_ = !wantContent_;
  ShowSaveFolder();
}

void EditorManager::Leave() {
  engine::Ref<EditorManager> self(this);
  AskToLeave("Stage " + std::to_string(StageStatus::StageNumber) + " has unsaved changes.\nLeave without saving?",
             [self] {
               EditorManager* m = self.get();
               if (!m) return;
               // If the scene can't be loaded, this is logged and the editor stays open.
               if (!m->GetWorld().Scenes().LoadScene(m->leaveScene))
                 engine::LogError("Editor: there is no scene \"", m->leaveScene, "\" to go back to");
             });
}

// True lets the program close now; false means the question is showing and `quit` runs if the user
// agrees. It is also true while a question is already open, so a repeated request to close isn't
// held up.
bool EditorManager::MayClose(std::function<void()> quit) {
  if (!HasUnsavedChanges() || !confirm || confirm->IsOpen()) return true;
  confirm->Ask("Stage " + std::to_string(StageStatus::StageNumber) + " has unsaved changes.\nQuit without saving?",
               "Quit", std::move(quit));
  return false;
}

// Paints one cell with the current selection and, only if the board changed, redraws it, suggests
// missions and checks for faults.
void EditorManager::PaintCell(int xy) {
  EditorBlockManager* blocks = Blocks();
  if (!blocks || testing_) return;
  EditorSelection selection{SelectValue, iMoveBlockStatus, iBossHP};
  // SelectETileList carries the cells already written in this press. Painting a cell with its own
  // code empties it, so without the list a pointer resting on a cell would switch it on and off
  // every frame.
  if (!blocks->Board().Paint(xy, selection, SelectETileList)) return;
  blocks->Refresh();
  pressChanged_ = true;
  BoardChanged(true);
}

// Ends a stroke and turns everything it painted into a single undo step; a press that changed
// nothing records nothing.
void EditorManager::EndPress() {
  SelectETileList.clear();
  pressOnBoard_ = false;
  lastDrag_.reset();
  if (!pressChanged_) return;
  pressChanged_ = false;
  Record();
}

// Starts a stroke with an empty list, so clicking again on a cell with the same code can empty it.
// pressOnBoard_ lets HandlePointer continue the stroke; a press that began elsewhere never paints
// by dragging in.
void EditorManager::PressCell(int xy) {
  if (testing_ || (confirm && confirm->IsOpen())) return;
  SelectETileList.clear();
  pressOnBoard_ = true;
  PaintCell(xy);
}

// A code of -1 means the pointer is over no cell: both previews are hidden and keep their last
// position. Otherwise the preview sits at the cell's corner and its colour tells whether the
// selection fits there.
void EditorManager::RefreshPreviews(int hoverXY) {
  EditorBlockManager* blocks = Blocks();
  if (!blocks) return;
  EditorSelection selection{SelectValue, iMoveBlockStatus, iBossHP};
  const bool fits = hoverXY >= 0 && blocks->Board().Fits(hoverXY, selection);
  // A preview shows over the board only.
  if (editorBigObjecter) {
    engine::Object& o = editorBigObjecter->GetObject();
    o.SetActive(bigShown_ && hoverXY >= 0);
    if (hoverXY >= 0) o.SetLocalPosition(blocks->CellCorner(hoverXY));
    editorBigObjecter->ColorSetting(fits);
  }
  if (editorMoveBlockHelper) {
    engine::Object& o = editorMoveBlockHelper->GetObject();
    o.SetActive(moveShown_ && hoverXY >= 0);
    if (hoverXY >= 0) o.SetLocalPosition(blocks->CellCorner(hoverXY));
    editorMoveBlockHelper->ColorSetting(fits);
  }
}

// Finds the cell under the pointer, moves the previews, and then either ends the stroke or
// continues it. The previews come first so that they follow the pointer even when no button is
// held.
void EditorManager::HandlePointer() {
  engine::EventSystem& events = GetWorld().Events();
  EditorBlockManager* blocks = Blocks();
  if (!blocks) return;
  int hoverXY = -1;
  std::optional<engine::Vec2> at = events.HoverPosition();
  if (at) {
    engine::Object* hit = events.Raycast(GetWorld(), *at);
    // Only the object that was hit is asked for a tile, so anything else hit over the board counts
    // as no cell.
    if (EditorBlockTile* tile = hit ? hit->GetComponent<EditorBlockTile>() : nullptr)
      hoverXY = tile->PositionCode();
  }
  RefreshPreviews(hoverXY);
  if (!events.IsPointerDown(0)) {
    if (pressOnBoard_ || !SelectETileList.empty()) EndPress();
    lastDrag_.reset();
    return;
  }
  // Forgetting the last point when the pointer leaves the board keeps a stroke that comes back in
  // from drawing a line from where it went out.
  if (!pressOnBoard_ || hoverXY < 0 || !at) {
    lastDrag_.reset();
    return;
  }
  // A fast drag reports few positions: every cell on the way between two
  // of them is painted too, so a stroke leaves no gaps.
  const engine::Vec2 now = events.ViewportToWorld(*at);
  if (lastDrag_) {
    const engine::Vec2 from = *lastDrag_;
    const float step = 0.1f;  // world units, well under half a cell
    const float length = std::hypot(now.x - from.x, now.y - from.y);
    // A drag of 0.55 units gives 5 samples, so the loop checks the points at 0.2, 0.4, 0.6 and 0.8
    // of the way. The start was painted in an earlier frame and the end is painted below; a move
    // shorter than two steps needs no points between.
    const int samples = static_cast<int>(length / step);
    for (int i = 1; i < samples; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(samples);
      const int xy = blocks->CellAt({from.x + (now.x - from.x) * t, from.y + (now.y - from.y) * t});
      if (xy >= 0) PaintCell(xy);
    }
  }
  lastDrag_ = now;
  PaintCell(hoverXY);
}

// Escape is handled before the test for a taken keyboard, so it also works while a text field has
// the focus. It acts on the innermost thing open: field, question, test, then the editor itself.
// Several presses in one frame count as one.
void EditorManager::HandleKeys() {
  engine::EventSystem& events = GetWorld().Events();
  const int backs = events.TakeBackPresses();
  engine::Object* focus = events.KeyboardFocus();
  engine::TextField* field = focus ? focus->GetComponent<engine::TextField>() : nullptr;
  if (backs > 0) {
    // Escape in a field gives up its edit; elsewhere it steps back.
    if (field)
      field->CancelEdit();
    else if (confirm && confirm->IsOpen())
      confirm->Close();
    else if (testing_)
      EndTest();
    else
      Leave();
  }
  // Keys typed into a text field must not act as shortcuts.
  if (events.KeyboardTaken()) return;
  for (const engine::KeyEvent& key : events.FrameKeys()) {
    // Checked for each key, not once per frame, because an earlier key of the same frame may have
    // started or ended the test.
    if (testing_) {
      if (key.key == 't' && !key.ctrl) EndTest();
      continue;
    }
    if (confirm && confirm->IsOpen()) continue;
    if (key.ctrl) {
      if (key.key == 'z' && !key.shift) Undo();
      if ((key.key == 'z' && key.shift) || key.key == 'y') Redo();
      if (key.key == 's') SaveMapData();
      // Keeps Ctrl combinations away from the plain shortcuts below, so Ctrl+T doesn't start a
      // test.
      continue;
    }
    if (key.key >= '1' && key.key <= '9') {
      const int n = key.key - '0';
      // With Shift the digit picks the hit points, and only if that button is shown for the
      // current kind; without it, 1 to 6 pick the block kind.
      if (key.shift) {
        EditorSelectButtonStatus* b = hp_Status ? hp_Status->ButtonOf(n) : nullptr;
        if (b && b->GetObject().ActiveSelf()) hp_Status->SetStatue(n);
      } else if (eid_Status && n <= 6) {
        eid_Status->SetStatue(n);
      }
    }
    if ((key.key == 'q' || key.key == 'w') && color_Status) {
      // The previous or next colour among the ones shown.
      const int step = key.key == 'q' ? -1 : 1;
      // Skips hidden colours and stops at either end without wrapping: from colour 3 with 4 hidden
      // and 5 shown, W selects 5. If none is left in that direction, the colour stays.
      for (int v = color_Status->GetStatus() + step; v >= 1 && v <= 14; v += step) {
        EditorSelectButtonStatus* b = color_Status->ButtonOf(v);
        if (b && b->GetObject().ActiveSelf()) {
          color_Status->SetStatue(v);
          break;
        }
      }
    }
    if (key.key == 't') TestGame();
  }
}

// Keys go before the pointer, so a key that opens a question or starts a test stops painting in
// the same frame. A stroke cut off this way is ended here, so its cells still get their undo step.
void EditorManager::Update() {
  HandleKeys();
  if (testing_ || (confirm && confirm->IsOpen())) {
    if (pressOnBoard_) EndPress();
    return;
  }
  HandlePointer();
}

}  // namespace game
