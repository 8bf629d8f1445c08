/*
 * Tests that the stage checker and the game's own loader agree on what a stage file may hold.
 * Small JSON texts, made by editing one full board or by filling cells with blocks, go through
 * both sides. The folder tests write real files into a temporary folder and compare the checker's
 * lines, so their wording and order count too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "game/stage/StageFile.h"
#include "game/stage/check/StageCheckCommand.h"
#include "game/stage/check/StageValidator.h"
#include "tests/tools/stages/JoinedLines.h"

namespace stagetools {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Every kind on one board, in the editor's compact form; a case replaces a part.
std::string EveryKind(const std::string& replace = "", const std::string& with = "") {
  std::string text =
      "{\"StageNumber\":1,\"MapSize\":1,\"MissionData\":[7005,6001,1003],\"ObjectXY\":[0,1100,1,801,1002,1105,7,"
      "8],\"ObjectID\":[5,1,6,2,1,1,3,4],\"ObjectHP\":[1,1,1,1,1,2,1,2],\"ObjectColor\":[1,7,1,2,14,4,1,1],"
      "\"MoveBlockDatas\":[10301],\"BossHps\":[12]}";
  // The part has to occur in the text, or the case would test the unchanged board. Only the first
  // match is replaced, so a case names a piece that occurs once, such as the whole hit point list.
  if (!replace.empty()) {
    EXPECT_NE(text.find(replace), std::string::npos) << replace;
    text.replace(text.find(replace), replace.size(), with);
  }
  return text;
}

// `count` normal blocks, column by column, in the editor's form.
std::string Blocks(int count, int mapSize = 1) {
  game::MapData data;
  data.StageNumber = 1;
  data.MapSize = mapSize;
  data.MissionData = {1001};
  for (int i = 0; i < count; ++i) {
    // A position code is row * 100 + column. With 13 rows, block 12 gets 1200, block 13 starts the
    // next column with code 1, and block 116 takes the last cell, 1208. Block 117 would get 9, a
    // column that the 9-wide board does not have.
    data.ObjectXY.push_back((i % 13) * 100 + i / 13);
    data.ObjectID.push_back(1);
    data.ObjectHP.push_back(1);
    data.ObjectColor.push_back(1);
  }
  return engine::ToJson(data);
}

// The game refuses what is beyond its limits; the checker must refuse the
// same files, so that a file the checker passes always loads.
TEST(StageBoundsTest, TheCheckerRefusesWhatTheGameRefuses) {
  struct Case {
    const char* what;
    std::string text;
    const char* fault;  // the checker's line
  } cases[] = {
      {"boss of 1000", EveryKind("[12]", "[1000]"), "is a boss with 1000 hit points, more than 999"},
      {"block of 5", EveryKind("[1,1,1,1,1,2,1,2]", "[1,1,1,1,1,5,1,2]"), "has 5 hit points; blocks have 1..4"},
      {"block of 0", EveryKind("[1,1,1,1,1,2,1,2]", "[1,0,1,1,1,2,1,2]"), "has 0 hit points; blocks have 1..4"},
      {"negative lamp", EveryKind("[1,1,1,1,1,2,1,2]", "[1,1,1,1,1,2,1,-2]"), "is a lamp with -2 hit points"},
      {"four missions", EveryKind("[7005,6001,1003]", "[7005,6001,1003,4001]"), "4 missions, but the header"},
      {"mission 9999", EveryKind("[7005,6001,1003]", "[7005,6001,9999]"), "mission 2 (9999) has kind 9"},
      {"mission 0", EveryKind("[7005,6001,1003]", "[0,6001,1003]"), "mission 0 (0) has kind 0"},
      {"negative mission", EveryKind("[7005,6001,1003]", "[-1000,6001,1003]"), "mission 0 (-1000) is negative"},
      {"a fraction", EveryKind("[1,1,1,1,1,2,1,2]", "[1,1,1,1,1,2.5,1,2]"), "entry 5 of ObjectHP is not a 32-bit"},
      {"true for a colour", EveryKind("[1,7,1,2,14,4,1,1]", "[true,7,1,2,14,4,1,1]"),
       "entry 0 of ObjectColor is not a 32-bit"},
      {"too large for an int", EveryKind("\"MapSize\":1", "\"MapSize\":1e10"), "key MapSize is not a 32-bit"},
      {"more objects than cells", Blocks(118), "118 objects, more than the 117 cells of the 9 x 13 board"},
  };
  // The faults are joined so that the expected part may stand in any line. The game only has to
  // refuse; its own message is not compared.
  for (const Case& c : cases) {
    const std::string faults = Joined(CheckStageText(c.text));
    EXPECT_THAT(faults, HasSubstr(c.fault)) << c.what;
    EXPECT_FALSE(game::ParseStage("MapData/0001", c.text).Ok()) << c.what;
  }
  // And the limits themselves pass both.
  for (const std::string& text : {EveryKind(), EveryKind("[12]", "[999]"), Blocks(117)}) {
    EXPECT_EQ(Joined(CheckStageText(text)), "") << text;
    EXPECT_TRUE(game::ParseStage("MapData/0001", text).Ok()) << text;
  }
}

TEST(StageBoundsTest, AFileLargerThanTheGameReadsIsRefusedBeforeParsing) {
  // One byte over the limit. Blanks alone are no valid JSON either, so a single line about the
  // size shows that the text was not parsed as well.
  std::vector<std::string> faults = CheckStageText(std::string(262145, ' '));
  EXPECT_EQ(Joined(faults), "262145 bytes, more than the 262144 of a stage file\n");
}

TEST(StageBoundsTest, SuggestedMissionsLeaveOutKindsThatNoMissionCounts) {
  game::MapData data;
  data.MapSize = 1;
  data.ObjectXY = {0, 1, 2, 3, 4, 5};
  // The one plain block gives 1 * 1000 + 1 = 1001. The other ids have to drop out without such a
  // product: 3000000 * 1000 already exceeds a 32-bit int.
  data.ObjectID = {3000000, 1, -5, 0, 8, 2147483647};
  data.ObjectHP = {1, 1, 1, 1, 1, 1};
  data.ObjectColor = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(SuggestedMissions(data), std::vector<int>{1001});
}

class StageFolderBoundsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so the tests of this fixture do not delete each
    // other's files when they run at the same time.
    dir = fs::temp_directory_path() /
          ("paddlenova-stagebounds-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the checker then reads a
    // complete file.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(StageFolderBoundsTest, ReadsOnlyRegularFilesOfAStageFilesSize) {
  ASSERT_EQ(::mkfifo((dir / "0001.json").c_str(), 0600), 0);  // would block a reader forever
  fs::create_symlink("/dev/zero", dir / "0002.json");          // would never end
  fs::create_directories(dir / "0003.json");
  Write("0004.json", std::string(52428800, '['));  // 50 MB
  fs::create_symlink(dir / "0005.target", dir / "0005.json");  // a link to a good file is read
  std::ifstream good(PADDLENOVA_STAGE_FIXTURES "/good.json", std::ios::binary);
  std::ostringstream text;
  text << good.rdbuf();
  std::string five = text.str();
  // Makes the number agree with the file name; 15 is the length of the quoted key, the colon and
  // the 1.
  five.replace(five.find("\"StageNumber\":1"), 15, "\"StageNumber\":5");
  Write("0005.target", five);

  // There is no line for 0005.json: its link was followed to the regular file, and the stage
  // passed.
  EXPECT_EQ(Joined(CheckStageFolder(dir.string(), 5)),
            "0001.json: is not a regular file (a FIFO, socket or device)\n"
            "0002.json: is not a regular file (a FIFO, socket or device)\n"
            "0003.json: is a folder, not a file\n"
            "0004.json: is 52428800 bytes, more than the 262144 allowed\n");
}

TEST_F(StageFolderBoundsTest, RepeatedFaultsOfOneFileAreCapped) {
  // Sixty blocks on one cell: one overlap line each, and more.
  game::MapData data;
  data.StageNumber = 1;
  data.MapSize = 1;
  data.MissionData = {1001};
  for (int i = 0; i < 60; ++i) {
    data.ObjectXY.push_back(0);
    data.ObjectID.push_back(1);
    data.ObjectHP.push_back(1);
    data.ObjectColor.push_back(1);
  }
  Write("0001.json", engine::ToJson(data));
  std::vector<std::string> faults = CheckStageFolder(dir.string(), 1);
  // Twenty faults are written out and a last line counts the rest: 20 + 39 = 59, one for each
  // block after the first. The size is asserted because the lines below index up to 20.
  ASSERT_EQ(faults.size(), 21u) << Joined(faults);
  EXPECT_EQ(faults[0], "0001.json: object 1 (position code 0) overlaps object 0 (position code 0) at cell 0");
  EXPECT_EQ(faults[20], "0001.json: and 39 more faults");

  std::ostringstream out, err;
  EXPECT_EQ(CheckStagesCommand(dir.string(), 1, out, err), 1);
  EXPECT_EQ(out.str(), Joined(faults));
}

}  // namespace
}  // namespace stagetools
