// The editor scene as a designer uses it: the mouse on the cells, the
// panels, the keyboard, the test play and the saved file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/editor/EditorBlockManager.h"
#include "game/editor/EditorManager.h"
#include "game/editor/EditorMissionsManager.h"
#include "game/editor/EditorPreviews.h"
#include "game/editor/EditorScene.h"
#include "game/scenes/GameScene.h"
#include "game/stage/BlockManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/support/FileText.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using test_support::ReadText;

// Each test gets a new headless application opened on stage 12 and a data folder of its own. The
// helpers queue input events and run frames, so the scene's own event handling does the work, and
// results are read through the editor and blocks pointers.
class EditorSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Log::SetCapture(&log);
    engine::Random::Seed(5);
    data = fs::temp_directory_path() / ("paddlenova-editor-scene-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    fs::create_directories(data);
    savedData = engine::DataFolder::Get();
    // Set before the scene loads, because the editor's save folder lies below the data folder. The
    // setting is global, so the old value is kept for TearDown.
    engine::DataFolder::Set(data.string());
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    // The scene opens the stage this static names, so it has to be set before loading.
    StageStatus::StageNumber = 12;
    engine::ApplicationOptions options;
    options.headless = true;
    options.windowWidth = 600;
    options.windowHeight = 1067;
    options.contentDir = PADDLENOVA_SOURCE_CONTENT_DIR;
    app = std::make_unique<engine::Application>(options);
    ASSERT_TRUE(app->Open());
    RegisterEditorScene(World().Scenes());
    RegisterGameScene(World().Scenes());
    ASSERT_TRUE(World().Scenes().LoadSceneNow(kEditorSceneName));
    Frames(2);
    editor = EditorManager::GetInstance();
    blocks = EditorBlockManager::GetInstance();
    ASSERT_TRUE(editor && blocks);
  }
  void TearDown() override {
    // The application goes first, while its data folder and the log string still exist. The
    // settings below are global and would carry over into the next test, and the log capture
    // points into this fixture, so it must end before the fixture does.
    app.reset();
    engine::Resources::SetTextOverlay("", "");
    engine::DataFolder::Set(savedData);
    engine::Log::SetCapture(nullptr);
    fs::remove_all(data);
  }
  engine::World& World() { return app->GetWorld(); }
  // Frames advance the scene by 1/60 second each and are not drawn unless asked, as just the
  // screenshots need a picture.
  void Frames(int n, bool draw = false) {
    for (int i = 0; i < n; ++i) app->Frame(1.0f / 60, draw);
  }
  // The canvas point at the middle of a cell.
  engine::Vec2 CellPoint(int xy) {
    EditorBlockTile* tile = blocks->GetEditorBlockTile(xy);
    EXPECT_TRUE(tile);
    // A tile is 84 wide and 42 high with its origin at the top left and y pointing up, so (42,
    // -21) is its middle. Dividing by kCanvasScale turns world units into canvas units, and the
    // offset puts the world origin at canvas point (375, 667).
    engine::Vec2 world = tile->GetObject().LocalToWorld({42, -21});
    return {world.x / engine::kCanvasScale + 375, world.y / engine::kCanvasScale + 667};
  }
  engine::Vec2 CanvasPointOf(engine::Object& o) {
    engine::Vec2 world = o.LocalToWorld(o.LocalRect().Center());
    return {world.x / engine::kCanvasScale + 375, world.y / engine::kCanvasScale + 667};
  }
  // A queued event takes effect when a frame runs, so each one gets its own frame and the caller
  // can check the result at once.
  void Pointer(engine::PointerAction action, engine::Vec2 at) {
    World().Events().QueueCanvasPointer(action, at);
    Frames(1);
  }
  // A press on the first cell, a drag over the others, and the release.
  void Stroke(const std::vector<int>& cells) {
    // The list must not be empty. It forms one press, so a cell visited twice is painted once, and
    // the release lands on the last cell.
    Pointer(engine::PointerAction::Down, CellPoint(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) Pointer(engine::PointerAction::Move, CellPoint(cells[i]));
    Pointer(engine::PointerAction::Up, CellPoint(cells.back()));
  }
  void Click(engine::Object& o) {
    Pointer(engine::PointerAction::Down, CanvasPointOf(o));
    // The point is worked out again after the press has run its frame, so the object must still
    // exist then.
    Pointer(engine::PointerAction::Up, CanvasPointOf(o));
  }
  void Key(int key, bool ctrl = false, bool shift = false) {
    World().Events().QueueKey({key, ctrl, shift});
    Frames(1);
  }
  // The text goes to the field being edited, so a click on that field comes first. Enter ends the
  // edit within the same frame.
  void Type(const std::string& text) {
    World().Events().QueueText(text);
    World().Events().QueueKey({engine::KeyEvent::kEnter, false, false});
    Frames(1);
  }
  engine::Object& Find(const std::string& name) {
    engine::Object* o = World().FindObject(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }
  // Reads the rows of the mission panel, which can differ from the board's suggestion once a count
  // has been typed.
  std::vector<MissionData> Missions() { return editor->mission_Status->GetMissions(); }

  std::string log;
  fs::path data;
  std::string savedData;
  std::unique_ptr<engine::Application> app;
  // Neither pointer owns its object. Both are fetched from the scene loaded in SetUp and have to
  // be fetched again after another scene takes its place.
  EditorManager* editor = nullptr;
  EditorBlockManager* blocks = nullptr;
};

TEST_F(EditorSceneTest, OpensOnTheStageWithItsMissionsAndNoFaults) {
  EXPECT_EQ(World().Scenes().ActiveSceneName(), "PC_EditorScene");
  EXPECT_EQ(editor->EditingStageNumber->GetText(), "Stage 12");
  // The 22 objects and the mission of 20 are the base for the counts in the tests below, so a
  // change to stage 12 in the content shifts those too.
  EXPECT_EQ(blocks->GetMapObjectsData().size(), 22u);
  ASSERT_EQ(Missions().size(), 1u);
  EXPECT_EQ(Missions()[0].missionCount, 20);
  EXPECT_TRUE(editor->Faults().empty());
  EXPECT_FALSE(editor->HasUnsavedChanges());
  EXPECT_EQ(editor->saveFolderText->GetText(), "Saves to " + (data / "stages").string());
  // The starting selection is a normal block with 1 hit point in red, and strokes made without
  // choosing anything paint it.
  EXPECT_EQ(editor->GetStatus(), 1101);
}

TEST_F(EditorSceneTest, PressAndDragPaintsAndTheMissionsFollow) {
  // Normal, 1 hit point, red: three empty cells of row 10 in one stroke.
  Stroke({1000, 1001, 1002, 1001});
  for (int xy : {1000, 1001, 1002}) EXPECT_EQ(blocks->Board().Cell(xy)->code, 1101) << xy;
  EXPECT_EQ(blocks->GetEditorBlockTile(1001)->GetStatus(), 1101);
  ASSERT_EQ(Missions().size(), 1u);
  // Three new blocks on top of 20. The stroke came back over 1001, which neither erased it nor
  // counted it twice.
  EXPECT_EQ(Missions()[0].missionCount, 23);
  EXPECT_TRUE(editor->HasUnsavedChanges());
  // A fast drag that skips cells between two positions paints them too.
  Stroke({1100, 1106});
  for (int xy = 1100; xy <= 1106; ++xy) EXPECT_EQ(blocks->Board().Cell(xy)->code, 1101) << xy;
  EXPECT_EQ(blocks->Board().Cell(1107)->code, 0);
  Key('z', true);
  EXPECT_EQ(blocks->Board().Cell(1103)->code, 0);
  // A second stroke over a painted cell erases it.
  Stroke({1001});
  EXPECT_EQ(blocks->Board().Cell(1001)->code, 0);
  // The seven blocks of row 11 are already undone, so the count is 23 - 1 = 22.
  EXPECT_EQ(Missions()[0].missionCount, 22);

  // Undo goes back one stroke at a time, redo forward again.
  EditorBoard afterBoth = blocks->Board();
  Key('z', true);
  EXPECT_EQ(blocks->Board().Cell(1001)->code, 1101);
  EXPECT_EQ(Missions()[0].missionCount, 23);
  Key('z', true);
  EXPECT_EQ(blocks->GetMapObjectsData().size(), 22u);
  // Undoing back to the opened board also settles the unsaved state, so it does not simply stay
  // set after the first stroke.
  EXPECT_FALSE(editor->HasUnsavedChanges());
  // Ctrl+Y and Ctrl+Shift+Z both redo, one step each, which brings back the two undone strokes.
  Key('y', true);
  Key('z', true, true);
  EXPECT_EQ(blocks->Board(), afterBoth);
}

TEST_F(EditorSceneTest, TilesAnswerForTheirCellsAndTheirOwners) {
  Key('2');
  Click(editor->moveBlock_Status->fieldSize->GetObject());
  Type("3");
  Click(editor->moveBlock_Status->fieldPosition->GetObject());
  Type("2");
  Stroke({1100});
  // Size 3 and position 2 make a track over 1100 to 1102 with the block on 1101. That tile is not
  // its own master: the first cell, 1100, keeps the move code 10302.
  EditorBlockTile* block = blocks->GetEditorBlockTile(1101);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->GetStatus(), 2101);
  EXPECT_EQ(block->MasterTile(), blocks->GetEditorBlockTile(1100));
  EXPECT_EQ(block->MasterTile()->GetMoveBlockProperty(), 10302);
  // The tile's own data has 0 as its move code. GetObjectsData below reports the same block with
  // 10302, the code held by the master tile.
  EXPECT_EQ(block->GetData(), (BlockData{EID::MOVE, 1, EColor::RED, 0, 0}));
  EditorBlockCreater* column = blocks->BlockCreaters()[1].get();
  std::vector<ObjectsData> objects = column->GetObjectsData(13);
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(objects.back(), (ObjectsData{1101, {EID::MOVE, 1, EColor::RED, 10302, 0}}));
  // A tile written directly: the same code twice empties it.
  EditorBlockTile* corner = blocks->GetEditorBlockTile(1208);
  // SetStatus writes through to the board and toggles as a press does.
  corner->SetStatus(1407);
  EXPECT_EQ(blocks->Board().Cell(1208)->code, 1407);
  EXPECT_EQ(corner->GetStatus(), 1407);
  corner->SetStatus(1407);
  EXPECT_EQ(corner->GetStatus(), 0);
  // Clear empties the cells of one column without following the track to its other cells. A press
  // on the track would remove all of it.
  column->Clear();
  EXPECT_TRUE(column->GetObjectsData(13).empty());
  // Only its own column: the track's first cell is in column 0.
  EXPECT_EQ(blocks->Board().Cell(1101)->code, 0);
  EXPECT_EQ(blocks->Board().Cell(1100)->moveStatus, 10302);
}

TEST_F(EditorSceneTest, KeysChooseTheKindAndThePreviewsShowWhetherItFits) {
  Key('6');  // boss
  EXPECT_EQ(editor->iEIDStatus, 6);
  EXPECT_TRUE(editor->BossHPRect->ActiveSelf());
  EXPECT_FALSE(editor->MoveBlockRect->ActiveSelf());
  // Over a free area the preview is green; where it runs off the board, red.
  Pointer(engine::PointerAction::Move, CellPoint(700));
  ASSERT_TRUE(editor->editorBigObjecter->GetObject().ActiveSelf());
  EXPECT_EQ(editor->editorBigObjecter->frame->GetColor(), (engine::Color{0, 1, 0, 0.5f}));
  Pointer(engine::PointerAction::Move, CellPoint(1007));
  EXPECT_EQ(editor->editorBigObjecter->frame->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
  // The red preview stays at the pointed cell and is not pushed back inside the board.
  EXPECT_EQ(editor->editorBigObjecter->GetObject().LocalPosition().xy(), blocks->CellCorner(1007));

  // Escape in the field gives up the edit; it does not leave the editor.
  Click(editor->bossHPField->GetObject());
  World().Events().QueueText("77");
  // Text and back key are handled in the same frame. The field takes the key and returns to the 1
  // it held before the edit, so the question about leaving does not open.
  World().Events().QueueBackKey();
  Frames(1);
  EXPECT_EQ(editor->bossHPField->GetText(), "1");
  EXPECT_FALSE(editor->confirm->IsOpen());
  EXPECT_EQ(World().Scenes().ActiveSceneName(), "PC_EditorScene");
  // The boss's hit points come from their field.
  Click(editor->bossHPField->GetObject());
  // Removes the 1 already in the field, so that typing gives 35 and not a longer number.
  Key(engine::KeyEvent::kBackspace);
  Type("35");
  EXPECT_EQ(editor->iBossHP, 35);
  Stroke({700});
  std::vector<ObjectsData> objects = blocks->GetMapObjectsData();
  // Searched by cell, because the stage's own objects share the list and the boss's index depends
  // on them.
  auto boss = std::find_if(objects.begin(), objects.end(), [](const ObjectsData& o) { return o.Objects_XY == 700; });
  ASSERT_NE(boss, objects.end());
  EXPECT_EQ(boss->blockData, (BlockData{EID::BOSS, 1, EColor::RED, 0, 35}));
  // A kind new to the board is added at the end of the panel, after the rows already there.
  EXPECT_EQ(Missions().back().Objects_ID, EID::BOSS);
  // Its picture covers its 3 x 6 cells.
  EXPECT_EQ(blocks->GetEditorBlockTile(700)->image->GetObject().Size(), (engine::Vec2{252, 252}));
}

TEST_F(EditorSceneTest, TheMovePanelMakesTheMoveCodeAndItsPreview) {
  Key('2');  // moving block
  EXPECT_TRUE(editor->MoveBlockRect->ActiveSelf());
  Click(editor->moveBlock_Status->fieldSize->GetObject());
  Type("3");
  Click(editor->moveBlock_Status->fieldPosition->GetObject());
  Type("5");
  Click(editor->moveBlock_Status->luButton->GetObject());
  // First move 1 (left first), along x, 3 cells, start position 5 as entered.
  EXPECT_EQ(editor->iMoveBlockStatus, 110305);
  EditorMoveBlockHelper* preview = editor->editorMoveBlockHelper;
  EXPECT_EQ(preview->iSize, 3);
  EXPECT_EQ(preview->iPosition, 3);
  EXPECT_EQ(preview->image->GetObject().Size(), (engine::Vec2{252, 42}));
  // Position 3 is two cells from the start, 2 * 84 = 168 to the right. Along y the same two steps
  // are 2 * 42 = 84 downwards, hence -84 below.
  EXPECT_EQ(preview->blockImage->GetObject().LocalPosition().xy(), (engine::Vec2{168, 0}));
  Click(editor->moveBlock_Status->yMoveButton->GetObject());
  // Just the axis digit changes, from 1 to 2; direction, length and position stay as they were.
  EXPECT_EQ(editor->iMoveBlockStatus, 120305);
  EXPECT_EQ(preview->image->GetObject().Size(), (engine::Vec2{84, 126}));
  EXPECT_EQ(preview->blockImage->GetObject().LocalPosition().xy(), (engine::Vec2{0, -84}));
}

// Colour 14 is on offer only with hit points 5, which also hides the ordinary colours. The
// selected colour 5 must then give way to 14, or the selection would name a colour that does not
// go with the chosen hit points.
TEST_F(EditorSceneTest, HitPointXOffersTheBarricadeAndSelectsTheFirstColourShown) {
  EditorSelectStatus* colors = editor->color_Status;
  EXPECT_FALSE(colors->ButtonOf(14)->GetObject().ActiveSelf());
  int shown = 0;
  for (int v = 1; v <= 13; ++v) shown += colors->ButtonOf(v)->GetObject().ActiveSelf();
  EXPECT_EQ(shown, 13);
  Click(colors->ButtonOf(5)->GetObject());
  EXPECT_EQ(editor->iColorStatus, 5);
  Key('5', false, true);  // Shift+5: "HP X"
  EXPECT_EQ(editor->iHpStatus, 5);
  EXPECT_TRUE(colors->ButtonOf(14)->GetObject().ActiveSelf());
  EXPECT_FALSE(colors->ButtonOf(1)->GetObject().ActiveSelf());
  EXPECT_EQ(editor->iColorStatus, 14);
  EXPECT_EQ(editor->GetStatus(), 1514);
  Stroke({1200});
  ASSERT_EQ(blocks->GetMapObjectsData().size(), 23u);
  // A barricade is saved with 1 hit point and asks for no mission.
  EXPECT_EQ(blocks->Board().GetMapObjectsData()[0].blockData, (BlockData{EID::NORMAL, 1, EColor::BARRICADE, 0, 0}));
  EXPECT_EQ(Missions()[0].missionCount, 20);
}

TEST_F(EditorSceneTest, FaultsAreListedAndSavingAFaultyBoardAsksFirst) {
  // A mission the board cannot meet, typed into its count.
  EditorMissionStatus* row = editor->mission_Status->missionStatuses[0].get();
  ASSERT_TRUE(row);
  Click(row->inputField->GetObject());
  // Emptied first, so that 99 replaces the old count instead of being joined to it.
  row->inputField->SetText("");
  Type("99");
  EXPECT_EQ(Missions()[0].missionCount, 99);
  ASSERT_FALSE(editor->Faults().empty());
  EXPECT_NE(editor->faultsText->GetText().find("asks for 99 blocks"), std::string::npos)
      << editor->faultsText->GetText();

  const fs::path saved = data / "stages" / "0012.json";
  // A save with faults waits for an answer: No leaves the disk untouched, Yes writes the file and
  // the board no longer counts as changed.
  Key('s', true);
  ASSERT_TRUE(editor->confirm->IsOpen());
  Click(editor->confirm->noButton->GetObject());
  EXPECT_FALSE(fs::exists(saved));
  Key('s', true);
  Click(editor->confirm->yesButton->GetObject());
  ASSERT_TRUE(fs::exists(saved));
  // Kind 1 * 1000 + 99 blocks.
  EXPECT_NE(ReadText(saved).find("\"MissionData\":[1099]"), std::string::npos);
  EXPECT_FALSE(editor->HasUnsavedChanges());

  // Saving again over it keeps the previous file.
  Type("");
  // Fetched again instead of relying on the row pointer taken before the save.
  row = editor->mission_Status->missionStatuses[0].get();
  row->ChangeMissionCount(20);
  editor->SaveMapData();
  EXPECT_FALSE(editor->confirm->IsOpen());
  // With the count back at 20 the board equals the packaged stage, so no question appears and the
  // file matches it byte for byte. The version asking for 99 has moved to the .bak file.
  EXPECT_EQ(ReadText(saved), ReadText(fs::path(PADDLENOVA_SOURCE_CONTENT_DIR) / "MapData" / "0012.json"));
  EXPECT_NE(ReadText(data / "stages" / "0012.json.bak").find("[1099]"), std::string::npos);
}

TEST_F(EditorSceneTest, LeavingWithUnsavedChangesAsksFirst) {
  Stroke({1000});
  Click(Find("Next"));
  ASSERT_TRUE(editor->confirm->IsOpen());
  EXPECT_EQ(editor->confirm->message->GetText(),
            "Stage 12 has unsaved changes.\nOpen stage 13 without saving?");
  // No keeps both the stage and the painted block, so the next click on Next has to ask again.
  Click(editor->confirm->noButton->GetObject());
  EXPECT_EQ(StageStatus::StageNumber, 12);
  Click(Find("Next"));
  Click(editor->confirm->yesButton->GetObject());
  Frames(2);
  EXPECT_EQ(StageStatus::StageNumber, 13);
  // The pointer from SetUp was taken before the change of stage. The blocks pointer is not renewed
  // here, so it should not be used from this point on.
  editor = EditorManager::GetInstance();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->EditingStageNumber->GetText(), "Stage 13");
  EXPECT_FALSE(editor->HasUnsavedChanges());
}

TEST_F(EditorSceneTest, ClosingTheWindowWithUnsavedChangesAsksFirst) {
  int quits = 0;
  // With nothing unsaved MayClose returns true and leaves the callback alone. With changes it
  // returns false, opens the question and keeps the callback for Yes, which is why quits ends at
  // 1.
  EXPECT_TRUE(editor->MayClose([&] { ++quits; }));
  Stroke({1000});
  EXPECT_FALSE(editor->MayClose([&] { ++quits; }));
  ASSERT_TRUE(editor->confirm->IsOpen());
  EXPECT_EQ(editor->confirm->message->GetText(), "Stage 12 has unsaved changes.\nQuit without saving?");
  Click(editor->confirm->yesButton->GetObject());
  EXPECT_EQ(quits, 1);
  // A second close while the question shows closes at once.
  editor->MayClose([&] { ++quits; });
  EXPECT_TRUE(editor->MayClose([&] { ++quits; }));
}

TEST_F(EditorSceneTest, APaintedBoardIsTestPlayedToItsClearSavedAndPlayedByTheGame) {
  // Two more red blocks on row 10.
  Stroke({1003});
  Stroke({1005});
  ASSERT_EQ(Missions()[0].missionCount, 22);
  engine::Ref<AutoPlayer> player(AutoPlayer::Create(World()));
  // At most 60 * 600 = 36,000 frames, ten minutes at 60 frames a second. The limit turns a play
  // that does not finish into a failed assertion instead of an endless loop.
  for (int i = 0; i < 60 * 600 && !player->EditorDone(); ++i) {
    Frames(1);
    if (editor->IsTesting() && !editor->TestCleared()) {
      // The game's own board is built with the painted blocks.
      ASSERT_TRUE(BlockManager::GetInstance());
    }
  }
  ASSERT_TRUE(player->EditorDone());
  EXPECT_FALSE(editor->IsTesting());
  EXPECT_TRUE(editor->EditingObjects->ActiveSelf());
  const fs::path saved = data / "stages" / "0012.json";
  ASSERT_EQ(editor->LastSavedPath(), saved.string());
  EXPECT_NE(ReadText(saved).find("\"MissionData\":[1022]"), std::string::npos);
  // Removed before the game scene loads, so the automatic player takes no part in what follows.
  World().Destroy(&player->GetObject());

  // The game plays the saved file in place of the packaged one.
  engine::Resources::SetTextOverlay("MapData/", (data / "stages").string());
  ASSERT_TRUE(World().Scenes().LoadSceneNow(kGameSceneName));
  Frames(2);
  BlockManager* board = BlockManager::GetInstance();
  ASSERT_TRUE(board);
  // The 22 objects of the packaged stage and the two painted ones.
  EXPECT_EQ(board->Blocks().size(), 24u);
  ASSERT_EQ(board->MissionDatas().size(), 1u);
  EXPECT_EQ(board->MissionDatas()[0].missionCount, 22);
}

TEST_F(EditorSceneTest, ScreensOfEveryPanelAndOfATestPlay) {
  // Looked at by hand when the editor changes: PNGs in the temp folder.
  const fs::path shots = fs::temp_directory_path() / "paddlenova-editor-shots";
  fs::create_directories(shots);
  auto shoot = [&](const std::string& name) {
    Frames(1, true);
    EXPECT_TRUE(app->Backend().SaveScreenshot((shots / (name + ".png")).string())) << name;
  };
  shoot("normal");
  Key('2');
  Click(editor->moveBlock_Status->fieldSize->GetObject());
  Type("4");
  Click(editor->moveBlock_Status->fieldPosition->GetObject());
  Type("2");
  Pointer(engine::PointerAction::Move, CellPoint(1000));
  shoot("move");
  Key('6');
  Pointer(engine::PointerAction::Move, CellPoint(206));
  shoot("boss_red");
  Key('3');
  Pointer(engine::PointerAction::Move, CellPoint(1004));
  shoot("relic_green");
  Key('1');
  Click(editor->mapSize_Status->ButtonOf(5)->GetObject());
  shoot("size5");
  // The new map size is not saved, so Leave opens the question and the editor stays. Close then
  // puts it away without an answer.
  editor->Leave();
  shoot("confirm");
  editor->confirm->Close();
  Key('t');
  // Half a second of play before the picture is taken.
  Frames(30);
  shoot("test_play");
  // Called directly, so the picture of the popup does not depend on winning the stage.
  editor->ShowClearOrFailPopup(true);
  shoot("clear_popup");
  EXPECT_TRUE(fs::exists(shots / "clear_popup.png"));
}

}  // namespace
}  // namespace game
