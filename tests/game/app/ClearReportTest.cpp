/*
 * Covers the tools that play stages without a person: their command-line options, the text of
 * their report, and real runs by the built-in player. The first tests work on hand-made values and
 * compare exact text. The play tests write small stage files to a scratch content folder, play
 * them with a fixed seed and a time bound, and compare the formatted results. Content folder, data
 * folder and log capture are process-wide, so the fixture sets them before a stage is played.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/lang/Localization.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/app/ClearReport.h"
#include "game/app/CommandLine.h"
#include "game/stage/StageStatus.h"
#include "tests/game/app/ParseArgs.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(ClearReportOptionsTest, ReadsTheReportAndCheckOptions) {
  std::string error;
  auto cl = Parse({"--clear-report", "--report-stages", "1-3,7,20-21", "--report-every", "5",
                   "--report-blocks-only", "--seconds", "600"},
                  &error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->clearReport);
  // Ranges include both ends, so "1-3,7,20-21" opens out to six stages.
  EXPECT_EQ(cl->reportStages, (std::vector<int>{1, 2, 3, 7, 20, 21}));
  EXPECT_EQ(cl->reportEvery, 5);
  EXPECT_TRUE(cl->reportBlocksOnly);
  EXPECT_FALSE(cl->checkStages);

  cl = Parse({"--check-stages"}, &error);
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->checkStages);
  EXPECT_EQ(cl->checkStagesDir, "");
  cl = Parse({"--check-stages", "/some/MapData", "--offline"}, &error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->checkStagesDir, "/some/MapData");
  EXPECT_TRUE(cl->offline);
  // The folder after --check-stages is optional, so the next word has to be told apart from
  // another option.
  cl = Parse({"--check-stages", "--offline"}, &error);  // an option is not a folder
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->checkStagesDir, "");
  EXPECT_TRUE(cl->offline);

  cl = Parse({}, &error);
  ASSERT_TRUE(cl);
  EXPECT_FALSE(cl->clearReport);
  EXPECT_TRUE(cl->reportStages.empty());
  EXPECT_EQ(cl->reportEvery, 1);
}

TEST(ClearReportOptionsTest, RefusesBadListsWithAReason) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  // Stages run from 1 to 500 and must be listed in rising order. A bad range is quoted whole, so
  // "1-501" is named rather than 501, and the gap in "1,,2" is reported as an empty item.
  const Case cases[] = {
      {{"--report-stages"}, "--report-stages needs a list"},
      {{"--report-stages", "0-5"}, "'0-5' is not a stage"},
      {{"--report-stages", "1-501"}, "'1-501' is not a stage"},
      {{"--report-stages", "9-3"}, "the range '9-3' runs backwards"},
      {{"--report-stages", "5,3"}, "'3' does not come after the stages before it"},
      {{"--report-stages", "1,,2"}, "'' is not a stage"},
      {{"--report-stages", "x"}, "'x' is not a stage"},
      {{"--report-every", "0"}, "--report-every needs a whole number"},
      {{"--report-every"}, "--report-every needs a whole number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " -> " << error;
  }
}

TEST(ClearReportTest, LinesAndSummarySayHowEachStageWent) {
  // The values go by position: stage, seed, result, time, stars, lives lost, score and note. The
  // note holds the missing kinds of a skipped stage and the fault of a broken one.
  StageRun cleared{3, 4, StageRun::Result::Cleared, 41.26, 2, 1, 5400, ""};
  StageRun lost{60, 61, StageRun::Result::Lost, 300.04, 0, 2, 900, ""};
  StageRun skipped{16, 17, StageRun::Result::Skipped, 0, 0, 0, 0, "RELIC"};
  StageRun broken{8, 9, StageRun::Result::Broken, 0, 0, 0, 0, "Stage file MapData/0008: malformed JSON"};
  EXPECT_EQ(FormatStageRun(cleared),
            "stage=3 result=cleared time=41.3 stars=2 lives_lost=1 score=5400 seed=4");
  EXPECT_EQ(FormatStageRun(lost), "stage=60 result=lost time=300.0 stars=0 lives_lost=2 score=900 seed=61");
  EXPECT_EQ(FormatStageRun(skipped), "stage=16 result=skipped needs=RELIC seed=17");
  EXPECT_EQ(FormatStageRun(broken),
            "stage=8 result=broken fault=\"Stage file MapData/0008: malformed JSON\" seed=9");

  StageRun second = cleared;
  second.stage = 5;
  second.time = 60;
  second.stars = 3;
  second.livesLost = 0;
  // Played means cleared or lost here, which gives 3 of the 5 stages. The broken and skipped runs
  // count in the first line but not in the averages.
  std::vector<std::string> lines = FormatReportSummary({cleared, second, broken, skipped, lost}, 12.34);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(
      lines[0],
      "summary: 5 stages, 3 played, 2 cleared, 1 lost, 0 out of time, 1 broken, 1 skipped (they need RELIC)");
  // Only the cleared times 41.26 and 60 count, not the 300.04 of the lost stage. The mean is
  // 50.63, and with two values the upper one is printed as the median.
  EXPECT_EQ(lines[1], "time to clear (game seconds): min 41.3, median 60.0, mean 50.6, max 60.0");
  EXPECT_EQ(lines[2], "stars of the cleared stages: 1 star 0, 2 stars 1, 3 stars 1");
  // Lives lost do include the lost stage: 1 + 0 + 2 over three stages played.
  EXPECT_EQ(lines[3], "lives lost: 3 in 3 stages played (1.0 a stage)");
  // Results are grouped by fifty stages. Stages 3 and 5 fall in this group and lost one life
  // between them, hence 0.5; stages 8 and 16 were not played and are left out.
  EXPECT_EQ(lines[4], "stages 1-50: 2 of 2 cleared, mean time 50.6, lives lost 0.5 a stage, stars 0/1/1");
  // Stage 60 is alone in its group and was not cleared, so the mean time is 0.0 instead of a
  // division by zero.
  EXPECT_EQ(lines[5], "stages 51-100: 0 of 1 cleared, mean time 0.0, lives lost 2.0 a stage, stars 0/0/0");
  EXPECT_EQ(lines[6], "wall time: 12.3 s");
}

TEST(ClearReportTest, StagesNeedingKindsWithoutTemplatesAreNamed) {
  MapData data;
  data.MissionData = {1010, 3002};
  data.ObjectID = {1, 2, 3, 5};
  // The second argument is the set of kinds that can be placed; what the stage needs beyond it
  // comes back as one comma-separated string.
  EXPECT_EQ(MissingKinds(data, {EID::NORMAL, EID::MOVE}), "RELIC,SPAWNER");
  data.MissionData.push_back(7003);  // mobs come from spawners
  EXPECT_EQ(MissingKinds(data, {EID::NORMAL, EID::MOVE, EID::RELIC, EID::SPAWNER}), "MOB");
  // The game scene that finds the placeable kinds labels its header from the terms.
  const std::string savedContent = engine::Resources::ContentDir();
  // PlaceableKinds needs the real content, so the folder must be switched before the call and put
  // back after it.
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  EXPECT_EQ(MissingKinds(data, PlaceableKinds()), "");  // this build places them all
  engine::Resources::SetContentDir(savedContent);
}

// Plays real stages of a small content folder of its own.
class PlayStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Collects the log so that a failed run can print it with its assertion.
    engine::Log::SetCapture(&log);
    savedContent = engine::Resources::ContentDir();
    // The process id keeps test processes running side by side out of each other's folder.
    content = fs::temp_directory_path() / ("paddlenova-report-" + std::to_string(::getpid()));
    fs::create_directories(content / "MapData");
    engine::Resources::SetContentDir(content.string());
    // This folder is named but not created, which lets a test notice if a run writes its progress
    // here.
    engine::DataFolder::Set((content / "data").string());
    // Two rows of blocks the built-in player clears in a minute or two.
    Write(1,
          "{\"StageNumber\":1,\"MapSize\":1,\"MissionData\":[1010],\"ObjectXY\":[202,302,203,303,204,304,205,"
          "305,"
          "206,306],\"ObjectID\":[1,1,1,1,1,1,1,1,1,1],\"ObjectHP\":[1,1,1,1,1,1,1,1,1,1],\"ObjectColor\":[1,"
          "2,3,"
          "4,5,6,7,8,9,10],\"MoveBlockDatas\":[],\"BossHps\":[]}");
    // A second board of harder blocks.
    Write(2,
          "{\"StageNumber\":2,\"MapSize\":1,\"MissionData\":[1006],\"ObjectXY\":[101,201,102,202,103,203],"
          "\"ObjectID\":[1,1,1,1,1,1],\"ObjectHP\":[2,2,2,2,2,2],\"ObjectColor\":[1,2,3,4,5,6],"
          "\"MoveBlockDatas\":[],\"BossHps\":[]}");
  }
  void TearDown() override {
    engine::Resources::SetContentDir(savedContent);
    engine::Log::SetCapture(nullptr);
    fs::remove_all(content);
  }
  void Write(int stage, const std::string& text) {
    // Opening the stream empties an existing file, so a test can replace a stage that SetUp wrote.
    // Any number other than 1 goes to 0002.json.
    std::ofstream(content / "MapData" / (stage == 1 ? "0001.json" : "0002.json")) << text;
  }
  std::string log;
  std::string savedContent;
  fs::path content;
};

TEST_F(PlayStageTest, TheBuiltInPlayerClearsAStageAndTheSameSeedPlaysItTheSameWay) {
  // The arguments are the stage, the seed, the time bound in game seconds and the content folder.
  StageRun first = PlayStage(1, 11, 600, content.string());
  ASSERT_EQ(first.result, StageRun::Result::Cleared) << FormatStageRun(first) << "\n" << log;
  EXPECT_GT(first.time, 1.0);
  EXPECT_GE(first.stars, 1);
  EXPECT_GT(first.score, 0);
  EXPECT_EQ(StageStatus::StageNumber, 1);
  // The run kept its progress in a scratch folder of its own and gave the folder back.
  EXPECT_EQ(engine::DataFolder::Get(), (content / "data").string());
  EXPECT_FALSE(fs::exists(content / "data"));
  // The formatted lines cover result, time, stars, lives, score and seed, with the time compared
  // to a tenth of a second.
  EXPECT_EQ(FormatStageRun(PlayStage(1, 11, 600, content.string())), FormatStageRun(first));
}

TEST_F(PlayStageTest, AnEarlierStageLeavesNothingBehindForTheNext) {
  const std::string alone = FormatStageRun(PlayStage(1, 5, 600, content.string()));
  // A different stage with another seed is played in between, so any state it left over would show
  // up as a changed line for stage 1.
  PlayStage(2, 9, 600, content.string());
  EXPECT_EQ(FormatStageRun(PlayStage(1, 5, 600, content.string())), alone);
}

TEST_F(PlayStageTest, TheTimeBoundStopsAStageAndABrokenFileIsNamed) {
  // Stage and seed are the ones that clear within 600 seconds in the test above, so the shorter
  // bound is what ends this run.
  StageRun cut = PlayStage(1, 11, 2, content.string());
  EXPECT_EQ(cut.result, StageRun::Result::OutOfTime) << FormatStageRun(cut);
  EXPECT_NEAR(cut.time, 2.0, 0.05);

  // This is well-formed JSON, but the block strength, colour, moving block and boss lists of the
  // other stage files are absent.
  Write(2, "{\"StageNumber\":2,\"MapSize\":1,\"MissionData\":[1001],\"ObjectXY\":[101],\"ObjectID\":[1]}");
  StageRun broken = PlayStage(2, 1, 600, content.string());
  EXPECT_EQ(broken.result, StageRun::Result::Broken);
  // The note has to name the stage file, since the report prints it as the fault.
  EXPECT_NE(broken.note.find("MapData/0002"), std::string::npos) << broken.note;
}

}  // namespace
}  // namespace game
