/*
 * Checks that stage data outside the limits is refused with a precise one-line error, and that the
 * limits themselves still load. StageText swaps one fragment of a sample stage, while Repeated and
 * ManyObjects build long lists, and the text goes straight into ParseStage. The last two tests use
 * the fixture, because they need the captured log or real entries in the temporary content folder,
 * which ReadStage looks up by stage number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/stage/StageFile.h"
#include "tests/game/stage/StageFixture.h"
#include "tests/game/stage/StageTexts.h"

namespace game::stage_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A list of `count` copies of `value`, as JSON.
std::string Repeated(int value, int count) {
  std::string list = "[";
  for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::to_string(value);
  return list + "]";
}

// `count` normal blocks, all on the top-left cell unless `spread`.
std::string ManyObjects(int count, bool spread) {
  std::string xy = "[";
  // A position code is row * 100 + column with 9 columns here: i = 116 gives 12 * 100 + 8 = 1208,
  // the last cell of a 9 x 13 board. A 118th spread block would get 1300, one row too low.
  for (int i = 0; i < count; ++i) xy += (i ? "," : "") + std::to_string(spread ? (i / 9) * 100 + i % 9 : 0);
  xy += "]";
  // The per-object lists are as long as ObjectXY, so a refusal comes from the count and not from a
  // length mismatch.
  return "{\"MapSize\":1,\"MissionData\":[1001],\"ObjectXY\":" + xy + ",\"ObjectID\":" + Repeated(1, count) +
         ",\"ObjectHP\":" + Repeated(1, count) + ",\"ObjectColor\":" + Repeated(1, count) +
         ",\"MoveBlockDatas\":[],\"BossHps\":[]}";
}

// Each case breaks one thing in a stage that otherwise loads. A mission's kind is its thousands
// digit, so 2001 has kind 2. 4294967296 is 2^32: cut to 32 bits it would become 0, a valid
// position, so the range has to be checked before narrowing.
TEST(StageFileBounds, ValuesBeyondWhatABoardHoldsAreRefusedInOneLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"huge hit points", StageText("[1,2,1,1]", "[1,2,1,2147483647]"),
       "object 3 (position code 300) has 2147483647 hit points, not 1..4"},
      {"five hit points", StageText("[1,2,1,1]", "[5,2,1,1]"), "object 0 (position code 0) has 5 hit points"},
      {"no hit points", StageText("[1,2,1,1]", "[0,2,1,1]"), "object 0 (position code 0) has 0 hit points, not 1..4"},
      {"negative hit points", StageText("[1,2,1,1]", "[1,-3,1,1]"), "object 1 (position code 101) has -3 hit"},
      {"huge boss", StageText("[20]", "[2000000000]"), "object 3 (position code 300) is a boss with 2000000000 hit points, not 1..999"},
      {"boss of 1000", StageText("[20]", "[1000]"), "object 3 (position code 300) is a boss with 1000 hit points"},
      {"boss of 0", StageText("[20]", "[0]"), "object 3 (position code 300) is a boss with 0 hit points"},
      {"negative boss", StageText("[20]", "[-20]"), "object 3 (position code 300) is a boss with -20 hit points"},
      {"four missions", StageText("[1002,6001]", "[6001,6001,6001,6001]"),
       "4 missions, but the header has only 3 slots"},
      {"a thousand boss missions", StageText("[1002,6001]", Repeated(6999, 1000)), "1000 missions"},
      {"unknown mission 9999", StageText("[1002,6001]", "[9999]"), "mission 0 (9999) has unknown kind 9"},
      {"mission code 0", StageText("[1002,6001]", "[1002,0]"), "mission 1 (0) has unknown kind 0"},
      {"negative mission", StageText("[1002,6001]", "[-1000]"), "mission 0 (-1000) is negative"},
      {"moving-block mission", StageText("[1002,6001]", "[2001]"), "mission 0 (2001) has unknown kind 2"},
      {"spawner mission", StageText("[1002,6001]", "[5001]"), "mission 0 (5001) has unknown kind 5"},
      {"more objects than cells", ManyObjects(118, false),
       "ObjectXY has 118 entries, more than the 117 cells of the 9 x 13 board"},
      {"a flood of move codes", StageText("[10302]", Repeated(10302, 118)), "MoveBlockDatas has 118 entries"},
      {"a flood of boss points", StageText("[20]", Repeated(20, 500)), "BossHps has 500 entries"},
      {"a number too large for an int", StageText("\"MapSize\":1", "\"MapSize\":1e10"),
       "MapSize: 10000000000.0 is not a whole number"},
      {"a fraction", StageText("[1,2,1,1]", "[1,2.9,1,1]"), "ObjectHP[1]: 2.9 is not a whole number"},
      {"true for a number", StageText("[1,3,14,1]", "[true,3,14,1]"), "ObjectColor[0]: true is not a whole"},
      {"wrapped past 32 bits", StageText("[0,101,1,300]", "[4294967296,101,1,300]"),
       "ObjectXY[0]: 4294967296 is not a whole number"},
  };
  for (const Case& c : cases) {
    StageLoadResult result = ParseStage("MapData/0003", c.text);
    ASSERT_FALSE(result.Ok()) << c.what;
    // The expected text is joined to the prefix, so the fault has to follow the file name
    // directly.
    EXPECT_THAT(result.error, HasSubstr(std::string("Stage file MapData/0003: ") + c.expected)) << c.what;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << c.what;
  }
}

// The accepted side of the limits above: 4 hit points, a boss with 1 or 999, and three missions
// for three header slots. Codes 3000 and 7999 show that 000 and 999 are both accepted as the last
// three digits.
TEST(StageFileBounds, TheLimitsThemselvesLoad) {
  const std::string cases[] = {
      StageText("[1,2,1,1]", "[4,4,1,1]"),
      StageText("[20]", "[999]"),
      StageText("[20]", "[1]"),
      StageText("[1002,6001]", "[1002,6001,7999]"),
      StageText("[1002,6001]", "[3000,4001,1999]"),
      ManyObjects(117, true),  // every cell of the board
  };
  for (const std::string& text : cases) EXPECT_TRUE(ParseStage("MapData/0003", text).Ok()) << text;
}

TEST(StageFileBounds, AHugeBoardIsRefusedBeforeAnythingIsBuilt) {
  // 100,000 blocks on one cell: refused on its size alone, not laid out.
  StageLoadResult result = ParseStage("MapData/0003", ManyObjects(100000, false));
  ASSERT_FALSE(result.Ok());
  EXPECT_THAT(result.error, HasSubstr("ObjectXY has 100000 entries, more than the 117 cells"));
}

using StageFileBoundsRead = StageFixture;

TEST_F(StageFileBoundsRead, AStageWithoutMissionsLoadsWithAWarning) {
  // The first text also lacks MapSize and logs a second warning for it, which the substring match
  // lets pass.
  for (const char* text : {"{}", "{\"MapSize\":1,\"MissionData\":[]}"}) {
    log.clear();
    StageLoadResult result = ParseStage("MapData/0004", text);
    EXPECT_TRUE(result.Ok()) << result.error;
    EXPECT_THAT(log, HasSubstr("warning: Stage file MapData/0004: no mission; the stage can never be cleared"));
  }
  // Without this the loop's last warning would still be in the log and fail the check below.
  log.clear();
  EXPECT_TRUE(ParseStage("MapData/0004", StageText()).Ok());
  EXPECT_THAT(log, testing::Not(HasSubstr("no mission")));
}

TEST_F(StageFileBoundsRead, SaysWhatIsWrongWithTheFileInsteadOfNotFound) {
  const fs::path dir = content / "MapData";
  fs::create_directories(dir / "0002.json");
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end, so
  // the file type has to be checked before reading.
  ASSERT_EQ(::mkfifo((dir / "0003.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "0004.json");
  fs::create_symlink("/proc/self/mem", dir / "0005.json");  // there, but every read fails
  // The 300000 spaces and the sample's 187 bytes make the 300187 in the expected error, so that
  // number changes with the sample's length.
  std::ofstream(dir / "0006.json", std::ios::binary) << std::string(300000, ' ') << StageText();
  // The bytes 0xff and 0xfe cannot occur in UTF-8, so this fails in the parser and tests how the
  // error quotes them.
  WriteStage(7, "{\"MapSize\":\xff\xfe}");
  // A link to a missing target counts as not found, just like stage 9, which has no entry at all.
  fs::create_symlink(dir / "nowhere.json", dir / "0008.json");

  struct Case {
    int stage;
    const char* expected;
  } cases[] = {
      {2, "Stage file MapData/0002: MapData/0002.json is a folder, not a file"},
      {3, "Stage file MapData/0003: MapData/0003.json is not a regular file"},
      {4, "Stage file MapData/0004: MapData/0004.json is not a regular file"},
      {5, "Stage file MapData/0005: MapData/0005.json cannot be read: Input/output error"},
      {6, "Stage file MapData/0006: MapData/0006.json is 300187 bytes, more than the 262144 allowed"},
      {7, "Stage file MapData/0007: malformed JSON: "},
      {8, "Stage file MapData/0008: not found in the content folder"},
      {9, "Stage file MapData/0009: not found in the content folder"},
  };
  for (const Case& c : cases) {
    StageLoadResult result = ReadStage(c.stage);
    ASSERT_FALSE(result.Ok()) << c.stage;
    EXPECT_THAT(result.error, HasSubstr(c.expected)) << c.stage;
    // Lets only bytes 0x20 to 0x7f through. Without the cast, 0xff would compare as -1 where char
    // is signed.
    for (char ch : result.error)
      EXPECT_FALSE(static_cast<unsigned char>(ch) >= 0x80 || static_cast<unsigned char>(ch) < 0x20)
          << c.stage << ": " << result.error;
  }
  EXPECT_THAT(ReadStage(7).error, HasSubstr("\\xff"));
}

}  // namespace
}  // namespace game::stage_test
