/*
 * Checks stage validation at three levels: the JSON text of one stage, a MapData built in memory,
 * and a folder of numbered stage files. Fixtures are read from disk as raw text and passed to
 * CheckStageText, which gives back a list of fault lines, empty for a good stage. Folder checks
 * run both through the function and through the command that prints its result. The tests compare
 * wording, so a changed message in the validator needs the same change here. The last tests cover
 * the missions suggested for a board, board sizes and stage file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/stage/check/StageCheckCommand.h"
#include "game/stage/check/StageValidator.h"
#include "tests/tools/stages/JoinedLines.h"

namespace stagetools {
namespace {

namespace fs = std::filesystem;

// Not __FILE__: a compiler cache may make it relative to another folder.
const fs::path kFixtures = PADDLENOVA_STAGE_FIXTURES;

std::string Fixture(const std::string& name) {
  // Binary mode keeps line ends as they are on disk; the compact-form and trailing_line_end cases
  // depend on the exact bytes.
  std::ifstream in(kFixtures / (name + ".json"), std::ios::binary);
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void. A missing fixture
  // marks the test as failed and the caller goes on with empty text.
  EXPECT_TRUE(in) << "no fixture " << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StageValidatorTest, GoodStagesHaveNoFault) {
  for (const char* name : {"good", "good_every_kind"})
    EXPECT_EQ(Joined(CheckStageText(Fixture(name))), "") << name;
}

// Each fixture holds one fault and nothing else wrong.
TEST(StageValidatorTest, EachFaultGivesOneLineThatNamesIt) {
  struct Case {
    const char* fixture;
    // A part of the expected line, found by substring search, so the object or mission named
    // before it may be left out.
    const char* fault;
  };
  // A position code is row * 100 + column, counted from 0: on the 9 x 13 board 1300 is row 13,
  // past the last row 12, and 109 is column 9, past the last column 8. A mission code is kind *
  // 1000 + count: 2003 is kind 2 with count 3, and 1000 is kind 1 with count 0.
  const Case cases[] = {
      // The form the editor writes.
      {"malformed", "malformed JSON"},
      {"not_compact", "not in the compact form the editor writes"},
      {"trailing_line_end", "not in the compact form the editor writes"},
      {"missing_key", "key BossHps is missing"},
      {"unknown_key", "unknown key Extra"},
      {"keys_out_of_order", "keys are not in the editor's order"},
      {"not_an_integer", "entry 1 of ObjectHP is not a 32-bit integer"},
      {"not_a_list", "key MissionData is not a list"},
      // Board, lists, codes.
      {"map_size", "MapSize 6 is not a board size 1..5"},
      {"lengths", "ObjectHP has 2 entries but ObjectXY has 3"},
      {"move_without_code", "1 MOVE objects but 0 MoveBlockDatas entries"},
      {"boss_without_hp", "1 BOSS objects but 0 BossHps entries"},
      {"move_code_zero", "needs a non-zero move code"},
      {"move_type", "the move type is 3, not 1 (X) or 2 (Y)"},
      {"move_first", "the first move is 2, not 0 or 1"},
      {"move_start", "the start position 4 is not on its track of 3"},
      {"boss_hp_zero", "is a boss with 0 hit points; it could never be defeated"},
      // Inside the board, no overlaps, in order.
      {"track_outside", "whose track leaves the 9 x 13 board"},
      {"outside", "object 0 (position code 1300) lies outside the 9 x 13 board"},
      {"column_outside", "object 0 (position code 109) lies outside the 9 x 13 board"},
      {"big_outside", "covers 1 x 2 cells and does not fit on the 9 x 13 board"},
      {"boss_outside", "covers 3 x 6 cells and does not fit on the 9 x 13 board"},
      {"overlap", "object 1 (position code 100) overlaps object 0 (position code 100) at cell 100"},
      {"overlap_area", "object 1 (position code 304) overlaps object 0 (position code 204) at cell 304"},
      {"overlap_track", "object 1 (position code 402) overlaps object 0 (position code 400) at cell 402"},
      {"order", "not ordered by column, then row: object 1 (position code 100) comes after object 0"},
      // Kinds, colours, hit points.
      {"unknown_kind", "has kind 9, not a kind placed on a board"},
      {"mob_placed", "has kind 7, not a kind placed on a board (1..6) (mobs come from spawners and bosses)"},
      {"unknown_colour", "has colour 15, not 1..14"},
      {"block_hp", "has 5 hit points; blocks have 1..4"},
      {"barricade_hp", "is a barricade with 2 hit points"},
      {"lamp_hp", "is a lamp with 3 hit points"},
      {"relic_hp", "is a RELIC with 2 hit points"},
      // Missions and what the board can give them.
      {"no_mission", "no mission: the stage can never be cleared"},
      {"mission_kind", "mission 0 (2003) has kind 2 (MOVE)"},
      {"mission_count_zero", "mission 0 (1000) has count 0"},
      {"too_many_missions", "4 missions, but the header shows only 3"},
      {"repeated_mission", "mission 1 (1002) repeats the NORMAL mission 0"},
      {"normal_too_many", "asks for 4 blocks but the board has 3 breakable normal and moving blocks"},
      {"light_count", "counts 2 lamps but the board has 1"},
      {"light_without_lamp", "is a LIGHT mission but the board has no lamp"},
      {"relic_without_relic", "is a RELIC mission but the board has no relic"},
      {"mob_without_maker", "is a MOB mission but the board has no spawner and no boss"},
      {"boss_without_boss", "is a BOSS mission but the board has no boss"},
      {"boss_count", "asks for 2 bosses but the board has 1"},
      // Sealed in by barricades.
      {"sealed_block", "asks for 1 blocks but only 0 can be reached"},
      {"sealed_lamp", "needs every lamp lit but object 5 (position code 101) is sealed in by barricades"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = CheckStageText(Fixture(c.fixture));
    // The single-fault rule is asserted before faults[0] is read. A failure here leaves the whole
    // test, so the fixtures after it are not tried in that run.
    ASSERT_EQ(faults.size(), 1u) << c.fixture << ":\n" << Joined(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.fixture << ": " << faults[0];
  }
}

TEST(StageValidatorTest, ReportsEveryFaultOfAFileNotJustTheFirst) {
  // Objects 0 and 1 share cell 100, object 1 has 9 hit points where blocks stop at 4, and object 2
  // is on row 13 of a board whose rows end at 12. Three objects cannot meet mission 1005, which
  // wants 5 blocks, and 2001 has kind 2. Only substrings are looked for, so additional fault lines
  // do not break the test.
  game::MapData data;
  data.MapSize = 1;
  data.MissionData = {1005, 2001};
  data.ObjectXY = {100, 100, 1300};
  data.ObjectID = {1, 1, 1};
  data.ObjectHP = {1, 9, 1};
  data.ObjectColor = {1, 2, 3};
  std::string all = Joined(CheckMapData(data));
  for (const char* fault :
       {"has kind 2 (MOVE)", "has 9 hit points", "lies outside", "overlaps", "asks for 5 blocks"})
    EXPECT_NE(all.find(fault), std::string::npos) << fault << " in\n" << all;
}

TEST(StageValidatorTest, FolderCheckNamesTheFileOfEachFaultAndMissingFiles) {
  const fs::path dir = fs::temp_directory_path() / "paddlenova-stagecheck-test";
  // Clears what a stopped run may have left; copy_file fails when its target already exists.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(kFixtures / "good.json", dir / "0001.json");
  fs::copy_file(kFixtures / "good.json", dir / "0003.json");  // says it is stage 1

  // The count 3 makes the check expect 0001.json to 0003.json. Faults come in stage order, one per
  // line.
  std::vector<std::string> faults = CheckStageFolder(dir.string(), 3);
  EXPECT_EQ(Joined(faults), "0002.json: missing\n0003.json: StageNumber is 1 but the file is stage 3\n");

  // The fault lines go to out and the summary with the count goes to err, so out can be compared
  // exactly with the folder check. Any fault makes the status 1.
  std::ostringstream out, err;
  EXPECT_EQ(CheckStagesCommand(dir.string(), 3, out, err), 1);
  EXPECT_EQ(out.str(), Joined(faults));
  EXPECT_NE(err.str().find(": 2 faults"), std::string::npos) << err.str();

  // With a count of 1 only 0001.json matters, so the faults of stages 2 and 3 no longer show.
  std::ostringstream out1, err1;
  EXPECT_EQ(CheckStagesCommand(dir.string(), 1, out1, err1), 0);
  EXPECT_EQ(out1.str(), "");
  EXPECT_NE(err1.str().find("no faults"), std::string::npos);

  // A folder that does not exist also gives status 1, and its message is written to out like a
  // fault line.
  std::ostringstream out2, err2;
  EXPECT_EQ(CheckStagesCommand((dir / "nowhere").string(), 1, out2, err2), 1);
  EXPECT_NE(out2.str().find("not a folder"), std::string::npos);
  fs::remove_all(dir);
}

// Builds a size 1 board from parallel lists: entry i of each list describes object i, so the lists
// need equal lengths. Missions and move codes stay at their defaults.
game::MapData Board(std::vector<int> xy, std::vector<int> id, std::vector<int> hp, std::vector<int> color) {
  game::MapData d;
  d.MapSize = 1;
  d.ObjectXY = std::move(xy);
  d.ObjectID = std::move(id);
  d.ObjectHP = std::move(hp);
  d.ObjectColor = std::move(color);
  return d;
}

TEST(StageValidatorTest, SuggestedMissionsFollowTheEditorsRule) {
  struct Case {
    const char* what;
    game::MapData data;
    std::vector<int> missions;
  };
  // In the first case three kind 1 blocks and one kind 2 block give 1003, because the block of
  // colour 14 is the barricade and is not counted. Spawners have kind 5 but lead to a mission of
  // kind 7, hence 7001. A lamp with 1 hit point starts on, so hit points 1, 2, 2 give 4002.
  const Case cases[] = {
      {"moving blocks count as normal, barricades not",
       Board({0, 100, 200, 1}, {1, 2, 1, 1}, {1, 2, 1, 1}, {1, 2, 14, 3}),
       {1003}},
      {"kinds in the order they first appear",
       Board({0, 1, 2, 3}, {3, 1, 4, 1}, {1, 1, 2, 1}, {1, 1, 1, 1}),
       {3001, 1002, 4001}},
      {"relics and spawners stay at 1",
       Board({0, 1, 2, 3}, {3, 3, 5, 5}, {1, 1, 1, 1}, {1, 1, 1, 1}),
       {3001, 7001}},
      {"a lamp that starts on is left out", Board({0, 1, 2}, {4, 4, 4}, {1, 2, 2}, {1, 1, 1}), {4002}},
      {"a boss counts each", Board({0, 3}, {6, 6}, {1, 1}, {1, 1}), {6002}},
      {"an empty board suggests nothing", Board({}, {}, {}, {}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SuggestedMissions(c.data), c.missions) << c.what;
}

TEST(StageValidatorTest, BoardSizesAreOneToFive) {
  EXPECT_EQ(BoardSizeOf(1)->columns, 9);
  EXPECT_EQ(BoardSizeOf(1)->rows, 13);
  EXPECT_EQ(BoardSizeOf(5)->columns, 13);
  EXPECT_EQ(BoardSizeOf(5)->rows, 19);
  // Sizes just outside 1..5 give an empty result, so callers must test it before using columns or
  // rows.
  EXPECT_FALSE(BoardSizeOf(0));
  EXPECT_FALSE(BoardSizeOf(6));
  EXPECT_EQ(StageFileName(7), "0007.json");
  EXPECT_EQ(StageFileName(500), "0500.json");
}

}  // namespace
}  // namespace stagetools
