/*
 * Checks the stage editor's model without a window: painting, erasing, resizing and loading a
 * board, the undo history, the suggested missions and the saved files. A cell is numbered row *
 * 100 + column and a tile code is kind * 1000 + hit points * 100 + colour, so 1301 on cell 405 is
 * a red normal block with 3 hit points in row 4, column 5. Select and Press feed such codes to
 * EditorBoard, and GetMapObjectsData gives back the objects a stage file stores. Resave sends a
 * file through a board and back to text, which ties loading, board and saving together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/util/Json.h"
#include "game/editor/EditorBoard.h"
#include "game/editor/EditorHistory.h"
#include "game/editor/EditorMissions.h"
#include "game/editor/EditorStageFiles.h"
#include "tests/support/FileText.h"

namespace game {
namespace {

// The move code is first direction * 100000 + axis * 10000 + length * 100 + start position, with
// axis 1 along a row and 2 down a column. The boss hit points are kept for a boss and dropped for
// the other kinds tested here.
EditorSelection Select(int code, int moveCode = 0, int bossHp = 1) { return {code, moveCode, bossHp}; }

// One press of the mouse on a cell.
bool Press(EditorBoard& board, int xy, const EditorSelection& selection) {
  // Paint notes in this set which cells the press has handled. A new set for each call makes every
  // Press a separate click, so a second one with the same selection toggles the cell instead of
  // being skipped.
  std::set<int> painted;
  return board.Paint(xy, selection, painted);
}

// The last two digits are the colour: 2213 is kind 2 (MOVE), 2 hit points, colour 13 (BLACK). Code
// 2000 is a bare track cell, with no hit points and no colour.
TEST(EditorTileCodeTest, DecodesAndEncodesKindHitPointsAndColour) {
  struct Case {
    int code;
    EID kind;
    int hp;
    EColor color;
    bool encodesBack;
  } cases[] = {
      {0, EID::NONE, 0, EColor::NONE, true},
      {1301, EID::NORMAL, 3, EColor::RED, true},
      {1407, EID::NORMAL, 4, EColor::BLUE, true},
      {2213, EID::MOVE, 2, EColor::BLACK, true},
      {2000, EID::MOVE, 0, EColor::NONE, true},
      {4201, EID::LIGHT, 2, EColor::RED, true},
      {6105, EID::BOSS, 1, EColor::GREEN, true},
      {1114, EID::NORMAL, 1, EColor::BARRICADE, true},
      // "HP X" of a barricade is stored as 5 but always means 1 hit point.
      {1514, EID::NORMAL, 1, EColor::BARRICADE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    BlockData d = DecodeTileCode(c.code);
    EXPECT_EQ(d.Objects_ID, c.kind);
    EXPECT_EQ(d.Objects_HP, c.hp);
    EXPECT_EQ(d.Objects_Color, c.color);
    // 1514 decodes to 1 hit point, so encoding the result cannot restore the 5. The other rows
    // must survive the round trip unchanged.
    if (c.encodesBack) {
      EXPECT_EQ(EncodeTileCode(c.kind, c.hp, c.color), c.code);
    }
  }
}

TEST(EditorBoardTest, PaintingTheSameBlockTwiceEmptiesTheCell) {
  EditorBoard board;
  EXPECT_TRUE(Press(board, 405, Select(1301)));
  EXPECT_EQ(board.Cell(405)->code, 1301);
  ASSERT_EQ(board.GetMapObjectsData().size(), 1u);
  // The selection carries 1 as its default boss hit points, yet a normal block is stored with 0
  // there.
  EXPECT_EQ(board.GetMapObjectsData()[0], (ObjectsData{405, {EID::NORMAL, 3, EColor::RED, 0, 0}}));
  // Another colour replaces it; the same selection again erases it.
  Press(board, 405, Select(1302));
  EXPECT_EQ(board.Cell(405)->code, 1302);
  Press(board, 405, Select(1302));
  EXPECT_EQ(board.Cell(405)->code, 0);
  EXPECT_TRUE(board.GetMapObjectsData().empty());
}

// All the calls share one painted set, which stands for a single held press. When the path returns
// to 101 and 100 the set makes Paint skip them; without it the equal code would toggle both cells
// back to empty.
TEST(EditorBoardTest, ADragPaintsEachCellOncePerPress) {
  EditorBoard board;
  std::set<int> painted;
  // The pointer wanders back over 101 during the same press.
  for (int xy : {100, 101, 102, 101, 100}) board.Paint(xy, Select(1201), painted);
  EXPECT_EQ(board.Cell(100)->code, 1201);
  EXPECT_EQ(board.Cell(101)->code, 1201);
  EXPECT_EQ(board.Cell(102)->code, 1201);
  // Outside the board nothing happens.
  EXPECT_FALSE(board.Paint(109, Select(1201), painted));
  EXPECT_FALSE(board.Paint(1300, Select(1201), painted));
  EXPECT_FALSE(board.Paint(-1, Select(1201), painted));
}

// A boss placed at 102 takes columns 2 to 4 and rows 1 to 6. Its first cell holds the full code
// 6101 and the other 17 hold 6000, so the object is listed once. MasterOf leads from any of the 18
// cells back to 102.
TEST(EditorBoardTest, ABossCoversThreeBySixCellsAndSavesItsHitPoints) {
  EditorBoard board;
  ASSERT_TRUE(board.Fits(102, Select(6101)));
  EXPECT_TRUE(Press(board, 102, Select(6101, 0, 40)));
  for (int column = 2; column <= 4; ++column)
    for (int row = 1; row <= 6; ++row) {
      int xy = row * 100 + column;
      SCOPED_TRACE(xy);
      EXPECT_EQ(board.Cell(xy)->code, xy == 102 ? 6101 : 6000);
      EXPECT_EQ(board.MasterOf(xy), 102);
    }
  // These two cells lie just right of the area and just below it, which catches an area one cell
  // too wide or too high.
  EXPECT_EQ(board.Cell(105)->code, 0);
  EXPECT_EQ(board.Cell(702)->code, 0);
  std::vector<ObjectsData> objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 1u);
  // The 1 comes from the hundreds digit of 6101. The 40 does not fit into one digit and travels in
  // a field of its own.
  EXPECT_EQ(objects[0], (ObjectsData{102, {EID::BOSS, 1, EColor::RED, 0, 40}}));

  // A relic keeps no boss hit points in the file.
  Press(board, 7, Select(3101, 0, 40));
  objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 2u);
  // The relic comes second although 7 is less than 102: objects are listed column by column, so
  // column 2 precedes column 7.
  EXPECT_EQ(objects[1], (ObjectsData{7, {EID::RELIC, 1, EColor::RED, 0, 0}}));
  EXPECT_EQ(board.Cell(107)->code, 3000);
}

// On 9 columns and 13 rows, a boss at 7 would need column 9 and one at 800 would need row 13. A
// lamp is taller than one cell, so it cannot start in the last row, 12.
TEST(EditorBoardTest, ABigObstacleThatDoesNotFitIsRefusedAndLeavesTheBoardUnchanged) {
  struct Case {
    const char* what;
    int xy;
    int code;
  } cases[] = {
      {"boss past the right edge", 7, 6101},
      {"boss past the bottom edge", 800, 6101},
      {"lamp past the bottom edge", 1200, 4201},
      {"spawner outside the board", 9, 5101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorBoard board;
    Press(board, 0, Select(1101));
    // The copy is taken with a block already on the board, so the comparison also shows that a
    // refused press erases nothing.
    EditorBoard before = board;
    EXPECT_FALSE(board.Fits(c.xy, Select(c.code)));
    EXPECT_FALSE(Press(board, c.xy, Select(c.code)));
    EXPECT_EQ(board, before);
  }
}

TEST(EditorBoardTest, APressWhereAnotherBigObjectStandsErasesItFirst) {
  EditorBoard board;
  Press(board, 102, Select(6101, 0, 9));
  // A relic whose area reaches into the boss: red, and the press takes the boss away.
  EXPECT_TRUE(board.Fits(1, Select(3101)));  // the column beside it is free
  EXPECT_FALSE(board.Fits(202, Select(3101)));
  // The relic would start at 2 and reach down into 102, the boss's first cell. The press returns
  // true because the board changed, although no relic was placed.
  EXPECT_TRUE(Press(board, 2, Select(3101)));
  EXPECT_TRUE(board.GetMapObjectsData().empty());
  // The relic comes with the next press.
  EXPECT_TRUE(Press(board, 2, Select(3101)));
  ASSERT_EQ(board.GetMapObjectsData().size(), 1u);
  EXPECT_EQ(board.GetMapObjectsData()[0].Objects_XY, 2);
}

// The move code works out as 10402. The track starts at the pressed cell and covers 300 to 303;
// positions count from 1, so start position 2 puts the block on 301.
TEST(EditorBoardTest, AHorizontalTrackPlacesTheBlockAtItsStartPosition) {
  EditorBoard board;
  // Length 4, start position 2, moving along x, right first.
  const int move = 0 * 100000 + 1 * 10000 + 4 * 100 + 2;
  EXPECT_TRUE(Press(board, 300, Select(2201, move)));
  EXPECT_EQ(board.Cell(300)->code, 2000);
  EXPECT_EQ(board.Cell(301)->code, 2201);
  EXPECT_EQ(board.Cell(302)->code, 2000);
  EXPECT_EQ(board.Cell(303)->code, 2000);
  EXPECT_EQ(board.Cell(304)->code, 0);
  for (int xy : {300, 301, 302, 303}) EXPECT_EQ(board.MasterOf(xy), 300);
  std::vector<ObjectsData> objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 1u);
  // The object is stored under the block's cell, not the track's first cell. The start position
  // leads back to it: 301 - (2 - 1) = 300.
  EXPECT_EQ(objects[0], (ObjectsData{301, {EID::MOVE, 2, EColor::RED, 10402, 0}}));
}

// 120303 is first direction 1, axis 2, length 3, start position 3. Each step down adds 100, so the
// track is 104, 204, 304 and the block stands on the third cell.
TEST(EditorBoardTest, AVerticalTrackRunsDownTheColumn) {
  EditorBoard board;
  EXPECT_TRUE(Press(board, 104, Select(2105, 120303)));
  EXPECT_EQ(board.Cell(104)->code, 2000);
  EXPECT_EQ(board.Cell(204)->code, 2000);
  EXPECT_EQ(board.Cell(304)->code, 2105);
  std::vector<ObjectsData> objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0], (ObjectsData{304, {EID::MOVE, 1, EColor::GREEN, 120303, 0}}));
  // A track of length 0 places nothing.
  EditorBoard empty;
  EXPECT_FALSE(Press(empty, 104, Select(2105, 10001)));
  EXPECT_TRUE(empty.GetMapObjectsData().empty());
}

// Each blocker covers part of 300 to 303: the relic stands on 302, the track 20301 runs down 203,
// 303 and 403, and the boss at 1 fills 301 to 303 with its row 3.
TEST(EditorBoardTest, ATrackAcrossAnotherObjectIsRefused) {
  struct Case {
    const char* what;
    int blockerXY;
    int blockerCode;
    int blockerMove;
  } cases[] = {
      {"a relic in the way", 302, 3101, 0},
      {"another track in the way", 203, 2101, 20301},
      {"a boss's covered cell in the way", 1, 6101, 0},
  };
  const int move = 10402;  // along x, 4 cells, start 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorBoard board;
    ASSERT_TRUE(Press(board, c.blockerXY, Select(c.blockerCode, c.blockerMove)));
    EXPECT_FALSE(board.Fits(300, Select(2201, move)));
    // The press takes the blocker away, but places no track.
    Press(board, 300, Select(2201, move));
    for (int xy : {300, 301, 302, 303}) EXPECT_EQ(board.Cell(xy)->code, 0) << xy;
    EXPECT_TRUE(board.GetMapObjectsData().empty());
  }
  // Past the edge there is nothing to take away and the board stays as it was.
  EditorBoard board;
  // From 306, four cells would reach 309, and column 9 is off the board.
  EXPECT_FALSE(board.Fits(306, Select(2201, move)));
  EXPECT_FALSE(Press(board, 306, Select(2201, move)));
  EXPECT_EQ(board, EditorBoard());
}

// A fresh board for each of the 18 cells keeps the cases independent. The block on cell 0 must
// survive, and the pressed 1301 must not appear, since the press is used up by the erasing.
TEST(EditorBoardTest, ABigObstacleIsErasedFromAnyOfItsCells) {
  for (int column = 2; column <= 4; ++column)
    for (int row = 1; row <= 6; ++row) {
      const int xy = row * 100 + column;
      SCOPED_TRACE(xy);
      EditorBoard board;
      Press(board, 102, Select(6101, 0, 30));
      Press(board, 0, Select(1101));
      // Painting a normal block on any cell of the boss takes the whole boss.
      EXPECT_TRUE(Press(board, xy, Select(1301)));
      std::vector<ObjectsData> objects = board.GetMapObjectsData();
      ASSERT_EQ(objects.size(), 1u);
      EXPECT_EQ(objects[0].Objects_XY, 0);
      for (int c = 2; c <= 4; ++c)
        for (int r = 1; r <= 6; ++r) EXPECT_EQ(board.Cell(r * 100 + c)->code, 0);
    }
  // A track goes from any of its cells too, its first cell's move code with it.
  EditorBoard board;
  Press(board, 300, Select(2201, 10402));
  Press(board, 303, Select(1301));
  EXPECT_TRUE(board.GetMapObjectsData().empty());
  // The move code sits on the track's first cell, so it has to be cleared even when the press
  // lands on the last one.
  EXPECT_EQ(board.Cell(300)->moveStatus, 0);
}

// Cells outlive a change of size: a smaller size narrows what Cell and GetMapObjectsData show, and
// growing brings the rest back. At size 1 just 0 and 1200 are inside, as 9 lies in column 9 and
// 1812 in row 18, column 12.
TEST(EditorBoardTest, ShrinkingHidesCellsWithoutErasingThem) {
  EditorBoard board;
  board.SetMapSize(5);
  Press(board, 1812, Select(1101));
  Press(board, 9, Select(1102));
  Press(board, 1200, Select(1103));
  Press(board, 0, Select(1104));
  board.SetMapSize(1);
  EXPECT_EQ(board.Columns(), 9);
  EXPECT_EQ(board.Rows(), 13);
  EXPECT_EQ(board.Cell(9), nullptr);
  EXPECT_EQ(board.Cell(1300), nullptr);
  std::vector<ObjectsData> objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].Objects_XY, 0);
  EXPECT_EQ(objects[1].Objects_XY, 1200);
  board.SetMapSize(5);
  EXPECT_EQ(board.GetMapObjectsData().size(), 4u);
  EXPECT_EQ(board.Cell(1812)->code, 1101);
}

// NORMAL counts blocks: cells 0 and 100 and the moving block at 1200 make 3. Two relics or two
// spawners still make one mission of 1. LIGHT counts the lamps with 2 in the hundreds digit, so
// 4201 and 4202 give 2 and 4101 adds nothing.
TEST(EditorBoardTest, SuggestsTheMissionsOfAPaintedBoard) {
  EditorBoard board;
  Press(board, 0, Select(1101));
  Press(board, 100, Select(1201));
  Press(board, 1200, Select(2101, 10201));  // a moving block counts as NORMAL
  Press(board, 1, Select(1114));            // barricade: no mission
  Press(board, 2, Select(6101, 0, 5));      // boss
  Press(board, 5, Select(3101));            // relic
  Press(board, 606, Select(5101));          // spawners: one MOB mission of 1
  Press(board, 806, Select(5101));
  Press(board, 7, Select(3102));    // a second relic: still 1
  Press(board, 8, Select(4101));    // a lamp that starts on
  Press(board, 208, Select(4201));  // lamps to light
  Press(board, 408, Select(4202));
  std::vector<MissionData> missions = board.CheckMissionCount();
  struct Expected {
    EID kind;
    int count;
  } expected[] = {{EID::NORMAL, 3}, {EID::BOSS, 1}, {EID::RELIC, 1}, {EID::MOB, 1}, {EID::LIGHT, 2}};
  ASSERT_EQ(missions.size(), std::size(expected));
  // Compared by index, so the order of the missions is part of what is checked, not just their
  // counts.
  for (size_t i = 0; i < missions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(missions[i].Objects_ID, expected[i].kind);
    EXPECT_EQ(missions[i].missionCount, expected[i].count);
  }
  EXPECT_TRUE(EditorBoard().CheckMissionCount().empty());
}

// The object lists run in parallel, one entry per object, while MoveBlockDatas and BossHps have
// entries just for moving blocks and bosses. So 10402 belongs to the object at 801 and 25 to the
// one at 102.
TEST(EditorBoardTest, LoadingAFileRebuildsAreasAndTracks) {
  MapData data;
  data.StageNumber = 3;
  data.MapSize = 2;
  data.MissionData = {1002, 6001};
  data.ObjectXY = {801, 102, 5};
  data.ObjectID = {2, 6, 1};
  data.ObjectHP = {2, 1, 3};
  data.ObjectColor = {1, 4, 2};
  data.MoveBlockDatas = {10402};
  data.BossHps = {25};
  EditorBoard board;
  board.Load(data);
  EXPECT_EQ(board.MapSize(), 2);
  EXPECT_EQ(board.Columns(), 10);
  // The file names 801, where the block stands at position 2. Loading steps back one cell and
  // rebuilds the track as 800 to 803, with the move code on 800.
  EXPECT_EQ(board.Cell(800)->code, 2000);
  EXPECT_EQ(board.Cell(800)->moveStatus, 10402);
  EXPECT_EQ(board.MasterOf(801), 800);
  EXPECT_EQ(board.Cell(803)->code, 2000);
  EXPECT_EQ(board.Cell(604)->code, 6000);
  EXPECT_EQ(board.MasterOf(604), 102);
  std::vector<ObjectsData> objects = board.GetMapObjectsData();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0], (ObjectsData{801, {EID::MOVE, 2, EColor::RED, 10402, 0}}));
  EXPECT_EQ(objects[1], (ObjectsData{102, {EID::BOSS, 1, EColor::LIGHTGREEN, 0, 25}}));
  EXPECT_EQ(objects[2], (ObjectsData{5, {EID::NORMAL, 3, EColor::ORANGE, 0, 0}}));
}

using test_support::ReadText;

// A loaded stage saved again, as the editor does it: the file's missions
// replace the suggestion.
std::string Resave(const MapData& data) {
  // Size and objects come from the board, number and missions from the file. Asking
  // CheckMissionCount instead would change the text of a stage whose stored missions differ from
  // the suggestion.
  EditorBoard board;
  board.Load(data);
  StageData stage;
  stage.StageNumber = data.StageNumber;
  stage.MapSize = board.MapSize();
  stage.Missions = data.MissionData;
  stage.Objects_Data = board.GetMapObjectsData();
  return StageFileText(stage);
}

// Byte equality covers more than the values: the order of objects and keys and the number format
// must also match the committed files, so a change to the writer or to the order of
// GetMapObjectsData shows up here.
TEST(EditorStageFilesTest, EveryCommittedStageSavesBackByteForByte) {
  const std::filesystem::path folder = std::filesystem::path(PADDLENOVA_SOURCE_CONTENT_DIR) / "MapData";
  int checked = 0;
  for (int stage = 1; stage <= 500; ++stage) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.json", stage);
    std::string text = ReadText(folder / name);
    ASSERT_FALSE(text.empty()) << name;
    std::optional<MapData> data = engine::FromJson<MapData>(text);
    ASSERT_TRUE(data) << name;
    std::string again = Resave(*data);
    EXPECT_EQ(again, text) << name;
    // And once more from the saved text.
    EXPECT_EQ(Resave(*engine::FromJson<MapData>(again)), text) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 500);
}

// The history keeps whole boards, and Undo and Redo return the state to show. The steps vector
// holds the same states by index, 0 for the start and 3 for the newest, to compare against.
TEST(EditorHistoryTest, UndoAndRedoRestoreTheExactBoard) {
  EditorBoard board;
  EditorHistory<EditorBoard> history;
  history.Reset(board);
  std::vector<EditorBoard> steps{board};
  Press(board, 102, Select(6101, 0, 12));
  history.Record(board);
  steps.push_back(board);
  Press(board, 300, Select(1301));  // erases the boss from one of its cells
  history.Record(board);
  steps.push_back(board);
  board.SetMapSize(4);
  // Row 16 and column 11 exist only once the board has grown, so the size has to change before the
  // press.
  Press(board, 1611, Select(2101, 20201));
  history.Record(board);
  steps.push_back(board);

  EXPECT_FALSE(history.CanRedo());
  // Three recorded changes allow three undos, to states 2, 1 and 0. A fourth returns an empty
  // optional.
  for (int i = 2; i >= 0; --i) {
    std::optional<EditorBoard> back = history.Undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, steps[static_cast<size_t>(i)]) << i;
  }
  EXPECT_FALSE(history.Undo());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(*history.Redo(), steps[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(history.Redo());
  // A new change after an undo drops the undone steps.
  history.Undo();
  history.Undo();
  // Two undos from state 3 lead to state 1, so the new change has to start from that board.
  // Undoing it gives state 1 again, while states 2 and 3 are gone.
  EditorBoard other = steps[1];
  Press(other, 0, Select(1101));
  history.Record(other);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(*history.Undo(), steps[1]);
  // A state equal to the current one is no step and keeps the redo.
  history.Record(steps[1]);
  EXPECT_TRUE(history.CanRedo());
}

// The limit counts states, the current one included. Of 0 to 5 the last three, 3, 4 and 5, remain,
// so two undos succeed and the third has nothing to return.
TEST(EditorHistoryTest, KeepsTheNewestStepsWithinItsLimit) {
  EditorHistory<int> history(3);
  history.Reset(0);
  for (int i = 1; i <= 5; ++i) history.Record(i);
  EXPECT_EQ(history.Size(), 3u);
  EXPECT_EQ(*history.Undo(), 4);
  EXPECT_EQ(*history.Undo(), 3);
  EXPECT_FALSE(history.Undo());
}

// Rows are the panel's present entries and missions the suggestion. They are matched by kind: a
// kept row stays in its place, but its count gives way to the suggested one.
TEST(EditorMissionsTest, RowsFollowTheSuggestion) {
  using M = MissionData;
  struct Case {
    const char* what;
    std::vector<M> rows, missions, expected;
  } cases[] = {
      {"a suggested count replaces a typed one", {M(EID::NORMAL, 10)}, {M(EID::NORMAL, 12)}, {M(EID::NORMAL, 12)}},
      {"new kinds are appended, kept kinds keep their place",
       {M(EID::RELIC, 1), M(EID::NORMAL, 4)},
       {M(EID::NORMAL, 5), M(EID::BOSS, 1), M(EID::RELIC, 1)},
       {M(EID::RELIC, 1), M(EID::NORMAL, 5), M(EID::BOSS, 1)}},
      {"kinds no longer present go", {M(EID::NORMAL, 4), M(EID::MOB, 1)}, {M(EID::MOB, 1)}, {M(EID::MOB, 1)}},
      {"a count of 0 makes a new row at the end",
       {M(EID::NORMAL, 4), M(EID::RELIC, 1)},
       {M(EID::NORMAL, 0), M(EID::RELIC, 1)},
       {M(EID::RELIC, 1), M(EID::NORMAL, 0)}},
      {"an empty board empties the panel", {M(EID::NORMAL, 4)}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<M> got = MergeMissionRows(c.rows, c.missions);
    // The loop below indexes both vectors, so a difference in length has to stop the test here.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Objects_ID, c.expected[i].Objects_ID) << i;
      EXPECT_EQ(got[i].missionCount, c.expected[i].missionCount) << i;
    }
  }
  // An entry is kind * 1000 + count: 1 * 1000 + 12 = 1012 and 6 * 1000 + 1 = 6001.
  EXPECT_EQ(MissionEntries({M(EID::NORMAL, 12), M(EID::BOSS, 1)}), (std::vector<int>{1012, 6001}));
}

// Gives each test its own folder tree. Only content/MapData is created in advance; the data folder
// is left for the saving code to make.
class EditorSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs apart, and remove_all clears what an
    // interrupted run left under the same name.
    root = std::filesystem::temp_directory_path() /
           ("paddlenova-editor-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content" / "MapData");
  }
  void TearDown() override {
    // A test may leave MapData read-only. The owner's rights come back first, because files cannot
    // be removed from a folder without write permission.
    std::filesystem::permissions(root / "content" / "MapData", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(EditorSaveTest, SavingOverAFileKeepsThePreviousOneAsABackup) {
  const std::string folder = (root / "data" / "stages").string();
  std::string error;
  ASSERT_TRUE(SaveStageFile(folder, 7, "{\"first\":1}", &error)) << error;
  EXPECT_EQ(ReadText(root / "data/stages/0007.json"), "{\"first\":1}");
  EXPECT_FALSE(std::filesystem::exists(root / "data/stages/0007.json.bak"));
  ASSERT_TRUE(SaveStageFile(folder, 7, "{\"second\":2}", &error)) << error;
  EXPECT_EQ(ReadText(root / "data/stages/0007.json"), "{\"second\":2}");
  EXPECT_EQ(ReadText(root / "data/stages/0007.json.bak"), "{\"first\":1}");
  // Saving the same text again keeps the backup of the real previous version.
  ASSERT_TRUE(SaveStageFile(folder, 7, "{\"second\":2}", &error)) << error;
  EXPECT_EQ(ReadText(root / "data/stages/0007.json.bak"), "{\"first\":1}");
}

// The content folder is used when it is both asked for and writable; otherwise the target is
// data/stages. The content flag tells the caller which of the two it got.
TEST_F(EditorSaveTest, WritesIntoTheContentOnlyWhenChosenAndWritable) {
  const std::string content = (root / "content").string(), data = (root / "data").string();
  struct Case {
    const char* what;
    bool want;
    bool writable;
    std::string folder;
    bool isContent;
  } cases[] = {
      {"not chosen", false, true, (root / "data" / "stages").string(), false},
      {"chosen and writable", true, true, (root / "content" / "MapData").string(), true},
      {"chosen but read-only", true, false, (root / "data" / "stages").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Permissions are replaced and not added to, so each case sets its own state whatever the one
    // before left.
    std::filesystem::permissions(root / "content" / "MapData",
                                 c.writable ? std::filesystem::perms::owner_all
                                            : std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write anywhere; the read-only case means nothing then.
    if (!c.writable && FolderWritable((root / "content" / "MapData").string())) continue;
    EditorSaveTarget target = ChooseSaveTarget(c.want, content, data);
    EXPECT_EQ(target.folder, c.folder);
    EXPECT_EQ(target.content, c.isContent);
  }
}

// An empty optional has two meanings, told apart by the error text: no message means there is no
// file and a new stage begins, a message means a file was found but could not be loaded.
TEST_F(EditorSaveTest, ASavedStageIsWhatTheEditorOpensNext) {
  const std::string folder = (root / "data" / "stages").string();
  std::string error;
  // No saved file and no packaged one: a new, empty stage.
  EXPECT_FALSE(LoadEditorStage(9999, folder, &error));
  EXPECT_EQ(error, "");
  ASSERT_TRUE(SaveStageFile(folder, 9999, "{\"StageNumber\":9999,\"MapSize\":3}", &error));
  std::optional<MapData> data = LoadEditorStage(9999, folder, &error);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->MapSize, 3);
  // SaveStageFile accepts text that is not JSON, which lets the test plant a broken file.
  ASSERT_TRUE(SaveStageFile(folder, 9998, "{not json", &error));
  EXPECT_FALSE(LoadEditorStage(9998, folder, &error));
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace game
