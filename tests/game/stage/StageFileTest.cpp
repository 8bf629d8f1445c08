/*
 * Checks how a stage is read at three levels: ParseStage on text, ReadStage on files in the
 * fixture's folder, and a stage controller whose Start meets a file it cannot use. StageText
 * supplies the sample and replaces one fragment per case. Faults come back as a one-line error in
 * the result, while oddities that still load appear only as warnings in the captured log.
 */
#include <gtest/gtest.h>

#include "game/stage/StageFile.h"
#include "tests/game/stage/StageFixture.h"
#include "tests/game/stage/StageTexts.h"

namespace game::stage_test {
namespace {

TEST(StageFileCheck, AGoodFileIsExpanded) {
  StageLoadResult result = ParseStage("MapData/0003", StageText());
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.stage->fileName, "MapData/0003");
  ASSERT_EQ(result.stage->objects.size(), 4u);
  // The sample has one move code and one boss entry, yet they land on objects 1 and 3: these lists
  // are handed out by kind, not by object index.
  EXPECT_EQ(result.stage->objects[1].blockData.MoveProperty, 10302);
  EXPECT_EQ(result.stage->objects[3].blockData.BossHP, 20);
}

// Position codes are row * 100 + column, so 1300 is row 13, just below the last row 12, and 9 is
// column 9, just right of the last column 8. The boss that loads at 300 is refused at 900.
TEST(StageFileCheck, EachFaultIsOneLineNamingFileAndFault) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"malformed JSON", "{\"MapSize\":1,", "malformed JSON"},
      {"not an object", "[1,2,3]", "malformed JSON"},
      {"a list of the wrong type", StageText("\"ObjectHP\":[1,2,1,1]", "\"ObjectHP\":\"many\""),
       "ObjectHP: \"many\" is not a list"},
      {"short ObjectID", StageText("[1,2,1,6]", "[1,2,1]"), "ObjectID has 3 entries but ObjectXY has 4"},
      {"short ObjectHP", StageText("[1,2,1,1]", "[1]"), "ObjectHP has 1 entry but ObjectXY has 4"},
      {"long ObjectColor", StageText("[1,3,14,1]", "[1,3,14,1,1]"), "ObjectColor has 5 entries"},
      {"too few move codes", StageText("[10302]", "[]"), "1 MOVE objects but only 0 MoveBlockDatas entries"},
      {"too few boss points", StageText("[20]", "[]"), "1 BOSS objects but only 0 BossHps entries"},
      {"row below the board", StageText("[0,101,1,300]", "[0,101,1300,300]"),
       "object 2 (position code 1300)"},
      {"column right of the board", StageText("[0,101,1,300]", "[0,101,9,300]"),
       "lies outside the 9 x 13 board"},
      {"negative position", StageText("[0,101,1,300]", "[0,101,-1,300]"), "lies outside"},
      {"unknown kind 0", StageText("[1,2,1,6]", "[1,2,0,6]"), "unknown kind 0"},
      {"unknown kind 8", StageText("[1,2,1,6]", "[1,2,8,6]"), "unknown kind 8"},
      {"colour 0", StageText("[1,3,14,1]", "[1,3,0,1]"), "unknown colour 0"},
      {"colour 15", StageText("[1,3,14,1]", "[1,3,15,1]"), "unknown colour 15"},
      {"track leaves the board", StageText("[10302]", "[10303]"), "track leaves the 9 x 13 board"},
      {"move code 0", StageText("[10302]", "[0]"), "move code 0"},
      {"boss too low", StageText("[0,101,1,300]", "[0,101,1,900]"), "covers 3 x 6 cells"},
  };
  for (const Case& c : cases) {
    StageLoadResult result = ParseStage("MapData/0003", c.text);
    ASSERT_FALSE(result.Ok()) << c.what;
    // A backward search from index 0 can match only at the start, so a result of 0 means the error
    // begins with this prefix.
    EXPECT_EQ(result.error.rfind("Stage file MapData/0003: ", 0), 0u) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << ": " << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(StageFileCheck, AbsentKeysAndExtraEntriesAreAccepted) {
  std::string log;
  // This test has no fixture, so it has to capture the log itself.
  engine::Log::SetCapture(&log);
  // A stage without missions loads, but says it can never be cleared.
  EXPECT_TRUE(ParseStage("MapData/0001", "{\"MapSize\":1}").Ok());
  EXPECT_EQ(log, "warning: Stage file MapData/0001: no mission; the stage can never be cleared\n");
  log.clear();
  // One boss but two entries: the surplus one is ignored without a warning.
  EXPECT_TRUE(ParseStage("MapData/0001", StageText("[20]", "[20,30]")).Ok());
  EXPECT_EQ(log, "");
  // Without a map size the board is the smallest one, and the file is told of.
  EXPECT_TRUE(ParseStage("MapData/0001", "{}").Ok());
  EXPECT_EQ(log,
            "warning: Stage file MapData/0001: MapSize 0 is not 1..5; using 9 x 13\n"
            "warning: Stage file MapData/0001: no mission; the stage can never be cleared\n");
  // The log string is local, so the capture must end before it goes out of scope. The checks above
  // are EXPECTs, which carry on after a failure and still reach this line.
  engine::Log::SetCapture(nullptr);
}

using StageFileRead = StageFixture;

TEST_F(StageFileRead, MapSizeOutsideTheTableIsANineByThirteenBoard) {
  auto withSize = [](std::string text, const std::string& size) {
    // 11 is the length of the replaced fragment. On a text without it, find returns npos and
    // replace throws.
    return text.replace(text.find("\"MapSize\":1"), 11, "\"MapSize\":" + size);
  };
  StageLoadResult result = ParseStage("MapData/0003", withSize(StageText(), "9"));
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_NE(log.find("warning: Stage file MapData/0003: MapSize 9"), std::string::npos) << log;
  // Column 9 exists on a 10 x 14 board but not on 9 x 13.
  const std::string tenthColumn = StageText("[0,101,1,300]", "[0,101,9,300]");
  // The same text fails with size 9 and loads with size 2, so the fallback really changes the
  // board and not just the log.
  EXPECT_FALSE(ParseStage("MapData/0003", withSize(tenthColumn, "9")).Ok());
  EXPECT_TRUE(ParseStage("MapData/0003", withSize(tenthColumn, "2")).Ok());
}

TEST_F(StageFileRead, ReadsThePackagedFileOfTheStage) {
  WriteStage(7, StageText());
  StageLoadResult result = ReadStage(7);
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.stage->fileName, "MapData/0007");

  // The fixture starts each test with an empty folder, so stage 8 has no file.
  StageLoadResult missing = ReadStage(8);
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.error.rfind("Stage file MapData/0008: not found", 0), 0u) << missing.error;
}

TEST_F(StageFileRead, AStageThatFailsItsCheckIsNotStarted) {
  MakeHeader(2);
  WriteStage(3, StageText("[1,2,1,1]", "[1]"));
  // Has to be set before the first tick, in which the controller's Start picks the stage to load.
  StageStatus::StageNumber = 3;
  BoosterManager::isUseBoosterLife = true;
  auto* stage = AddStage<RecordingStage>();
  world->Tick(0.1f);

  EXPECT_TRUE(stage->LoadFailed());
  EXPECT_TRUE(blockManager->Blocks().empty());
  EXPECT_TRUE(blockManager->BlockCreaters().empty());
  EXPECT_TRUE(BoosterManager::isUseBoosterLife);  // still armed for the next try
  EXPECT_FALSE(stage->IsLost());
  EXPECT_FALSE(stage->IsClear());
  // One error line, naming the file and the fault.
  size_t errors = 0;
  // Each search begins one past the last hit, so repeated errors are counted too.
  for (size_t at = log.find("error: "); at != std::string::npos; at = log.find("error: ", at + 1)) ++errors;
  EXPECT_EQ(errors, 1u) << log;
  EXPECT_NE(log.find("error: Stage file MapData/0003: ObjectHP has 1 entry"), std::string::npos) << log;
  // Nothing runs on afterwards.
  Run(6.0f);
  // Six seconds would have emptied a running timer that starts at 5.
  EXPECT_FLOAT_EQ(stage->DropItemTime(), 5.0f);
}

TEST_F(StageFileRead, AMissingStageFileIsNotStarted) {
  StageStatus::StageNumber = 42;
  auto* stage = AddStage<RecordingStage>();
  world->Tick(0.1f);
  EXPECT_TRUE(stage->LoadFailed());
  EXPECT_NE(log.find("error: Stage file MapData/0042: not found"), std::string::npos) << log;
}

}  // namespace
}  // namespace game::stage_test
