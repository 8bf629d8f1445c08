/*
 * Tests the stage generator from its parts to its result: the plan, hand-drawn pieces, shapes and
 * random streams, then the committed plan and the command. The parsers get a good text with known
 * values, then texts with a fault whose message must match. The suite for the committed plan
 * builds its stages once and shares them between its tests, which compare them with the plan's
 * promises and run them through the stage checker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "tools/stages/SetPiece.h"
#include "tools/stages/StageGenCommand.h"
#include "tools/stages/StageGenerator.h"
#include "game/stage/check/StageValidator.h"

namespace stagetools {
namespace {

namespace fs = std::filesystem;
using game::EID;

const char* const kPlanHead =
    "seed 5\n"
    "stages 20\n"
    "key 1 1 20 1.0 0 0\n"
    "key 20 2 40 2.0 4 2\n"
    "family figure 1 1\n";

std::optional<StagePlan> ParsePlan(const std::string& text, std::string* error) {
  return StagePlan::Parse(text, "plan.txt", error);
}

TEST(StagePlanTest, ReadsTheCurveAndDrawsStraightLinesBetweenKeys) {
  std::string error;
  auto plan =
      ParsePlan(std::string(kPlanHead) +
                    "intro relic 5\nmix relic 6 50 1-3\nboss 10 12\npiece 3 rocket hp+1 mirror quota=80\n"
                    "stage 7 work=80% variant=2 family=figure channels=no\nwords GO UP\n",
                &error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->seed, 5u);
  EXPECT_EQ(plan->stages, 20);
  EXPECT_EQ(StagePlan::At(plan->work, 1), 20);
  EXPECT_EQ(StagePlan::At(plan->work, 20), 40);
  EXPECT_EQ(StagePlan::At(plan->work, 10), 29);  // 20 + 20 * 9 / 19, rounded down
  EXPECT_EQ(StagePlan::At(plan->hpTenths, 20), 20);
  EXPECT_EQ(plan->intro.at("relic"), 5);
  // The mix line starts at stage 6, so stage 9 uses it, while stage 5 lies before the first key
  // and has none.
  ASSERT_NE(StagePlan::MixAt(plan->mix.at("relic"), 9), nullptr);
  EXPECT_EQ(StagePlan::MixAt(plan->mix.at("relic"), 5), nullptr);
  EXPECT_EQ(plan->bosses.at(10), 12);
  const PiecePlan& piece = plan->pieces.at(3);
  EXPECT_EQ(piece.name, "rocket");
  EXPECT_EQ(piece.hpAdd, 1);
  EXPECT_TRUE(piece.mirror);
  EXPECT_EQ(piece.quota, 80);
  const StageTuning& t = plan->tuning.at(7);
  EXPECT_EQ(*t.workPercent, 80);
  EXPECT_EQ(*t.variant, 2);
  EXPECT_FALSE(*t.channels);
  EXPECT_EQ(plan->words, (std::vector<std::string>{"GO", "UP"}));
}

TEST(StagePlanTest, RefusesFaultsWithTheirLine) {
  struct Case {
    std::string extra;
    const char* error;
  };
  // Some values lie just past their range, such as size 6 of 1..5; others have the wrong form:
  // 1.25 has a second decimal, which a mean kept in tenths cannot hold. The repeated intro is
  // reported at its second line, 7. In the last case key 1 comes after key 20 of the shared head,
  // so the stages no longer rise.
  const Case cases[] = {
      {"bogus 1\n", "plan.txt:6: unknown line 'bogus'"},
      {"key 30 1 20 1.0 0 0\n", "plan.txt:6: '30' is not a stage number 1..20"},
      {"key 10 1 20 1.0 0\n", "plan.txt:6: 'key' takes a stage, size, work, hp, barricades and moving"},
      {"key 10 6 20 1.0 0 0\n", "size '6' is not 1..5"},
      {"key 10 1 20 4.5 0 0\n", "hp '4.5' is not a mean of 1.0..4.0"},
      {"key 10 1 20 1.25 0 0\n", "hp '1.25' is not a mean"},
      {"intro ghost 3\n", "unknown obstacle 'ghost'"},
      {"intro relic 3\nintro relic 4\n", "plan.txt:7: relic is introduced twice"},
      {"mix lamp 5 120 1-2\n", "share '120' is not a percent"},
      {"mix lamp 5 20 3-1\n", "'3-1' is not a count range"},
      {"mix lamp 9 20 1\nmix lamp 5 20 1\n", "mix key stages must rise"},
      {"boss 5 0\n", "boss hit points '0' are not 1..999"},
      {"piece 4 rocket hp+7\n", "'hp+7' is not hp+1..hp+3"},
      {"piece 4 rocket upside-down\n", "unknown piece option 'upside-down'"},
      {"stage 4 work=85\n", "work needs a percent of the curve"},
      {"stage 4 colour=red\n", "unknown stage setting 'colour'"},
      {"stage 4 family=spiral\n", "stage 4 asks for unknown family 'spiral'"},
      {"key 1 1 20 1.0 0 0\n", "key key stages must rise: 1 follows 20"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlan(std::string(kPlanHead) + c.extra, &error)) << c.extra;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.extra << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(ParsePlan("seed 1\nfamily figure 1 1\n", &error));
  EXPECT_NE(error.find("no 'key' line"), std::string::npos) << error;
  EXPECT_FALSE(ParsePlan("key 1 1 20 1.0 0 0\n", &error));
  EXPECT_NE(error.find("no 'family' line"), std::string::npos) << error;
}

const char* const kPiece =
    "title Test piece\n"
    "size 1\n"
    "legend\n"
    "r block 1 red\n"
    "B block 4 blue\n"
    "= barricade\n"
    "m moving x 3 2 back 2 green\n"
    "- track\n"
    "L lamp\n"
    "T relic\n"
    "S spawner\n"
    "X boss 20\n"
    "+ covered\n"
    "grid\n"
    "S..X++..T\n"
    "+..+++..+\n"
    "...+++...\n"
    "...+++...\n"
    "...+++...\n"
    "...+++...\n"
    "rrrrrrrrB\n"
    "-m-....L=\n"
    ".......+.\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";

TEST(SetPieceTest, ReadsEveryKindOfObject) {
  std::string error;
  auto piece = ParseSetPiece(kPiece, "test.txt", &error);
  ASSERT_TRUE(piece) << error;
  EXPECT_EQ(piece->title, "Test piece");
  const StageBoard& b = piece->board;
  EXPECT_EQ(b.MapSize(), 1);
  EXPECT_EQ(b.Count(EID::SPAWNER), 1);
  EXPECT_EQ(b.Count(EID::BOSS), 1);
  EXPECT_EQ(b.Count(EID::RELIC), 1);
  EXPECT_EQ(b.Count(EID::LIGHT), 1);
  EXPECT_EQ(b.Count(EID::MOVE), 1);
  EXPECT_EQ(b.BarricadeCount(), 1);
  EXPECT_EQ(b.BreakableCount(), 10);
  EXPECT_EQ(b.BreakableHp(), 8 + 4 + 2);
  // The arguments are column, then row. A covered cell gives the object lying on it: this one is
  // inside the boss, whose letter stands at column 3, row 0. In the same way column 0 of row 7 is
  // only track, yet gives the moving block of column 1.
  const Placement* boss = b.At(4, 3);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->kind, EID::BOSS);
  EXPECT_EQ(boss->bossHp, 20);
  const Placement* moving = b.At(0, 7);
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(moving->column, 1);
  EXPECT_EQ(moving->move, 110302);  // back first, X, 3 cells, starting on the second
  EXPECT_EQ(b.At(7, 8)->kind, EID::LIGHT);
  EXPECT_EQ(b.At(7, 7)->hp, 2);  // lamps start off unless the legend says on

  // A mission is kind * 1000 + count, so 1010 asks for the ten breakable blocks. Five missions are
  // suggested, but the map data below takes three of them, since a stage with four is refused.
  EXPECT_EQ(SuggestedMissions(b.ToMapData(9, {})), (std::vector<int>{7001, 1010, 6001, 4001, 3001}));
  game::MapData data = b.ToMapData(9, {1010, 6001, 4001});
  EXPECT_EQ(CheckMapData(data), std::vector<std::string>());
  EXPECT_EQ(data.ObjectXY.front(), 0);  // column by column, top to bottom
  // Cell 100 is covered by the spawner and holds no object of its own, so the next one in column 0
  // is the red block of row 6: 6 * 100 + 0.
  EXPECT_EQ(data.ObjectXY[1], 600);
}

TEST(SetPieceTest, RefusesFaultsWithTheirLine) {
  auto with = [](const std::string& from, const std::string& to) {
    std::string text = kPiece;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The last grid row is found from the end. A relic is two cells tall, so at row 12, cell 1208,
  // its lower half would leave the board.
  std::string lastRowRelic = kPiece;
  lastRowRelic.replace(lastRowRelic.rfind(".........\n"), 10, "........T\n");
  const std::string noGrid = std::string(kPiece).substr(0, std::string(kPiece).find("grid\n"));
  struct Case {
    std::string text;
    const char* error;
  };
  // Cells in the messages are row * 100 + column: a stray '-' or '+' in grid row 9, column 2, is
  // at 902. With '.' in place of the first track letter, cell 700 looks free although the track of
  // the block at 701 runs over it. The faulty moving line starts on cell 4 of a track of 3, and
  // cutting four blank rows to one leaves 10 of the 13.
  const Case cases[] = {
      {with("size 1\n", ""), "no size line"},
      {with("size 1\n", "size 9\n"), "size needs a board size 1..5"},
      {with("r block 1 red\n", "r block 1 pink\n"), "block needs hit points 1..4 and a colour"},
      {with("r block 1 red\n", "r block 5 red\n"), "block needs hit points 1..4"},
      {with("m moving x 3 2 back 2 green\n", "m moving x 3 4 back 2 green\n"), "moving needs an axis"},
      {with("X boss 20\n", "X boss\n"), "boss needs its hit points"},
      {with("= barricade\n", "= wall\n"), "unknown legend kind 'wall'"},
      {with("= barricade\n", "r barricade\n"), "letter 'r' is in the legend twice"},
      {with("rrrrrrrrB\n", "rrrrrrrrQ\n"), "test.txt:21: letter 'Q' is not in the legend"},
      {with(".........\n.........\n.........\n.........\n", ".........\n"), "the grid has 10 rows"},
      {with("rrrrrrrrB\n", "rrrrrrrrBr\n"), "test.txt:21: the row has 10 cells"},
      {with("-m-....L=\n", ".m-....L=\n"), "cell 700 is left '.' but lies under the object at cell 701"},
      {with(".........\n.........\n.........\n.........\n", "..-......\n.........\n.........\n.........\n"),
       "track letter '-' at cell 902 lies on no moving block's track"},
      {with(".........\n.........\n.........\n.........\n", "..+......\n.........\n.........\n.........\n"),
       "covered letter '+' at cell 902 lies under no big object"},
      {with("S..X++..T\n", "S..X++.T+\n"), "covered letter '+' at cell 8 lies under no big object"},
      {lastRowRelic, "the object 'T' at cell 1208 runs off the board or onto another object"},
      {noGrid, "the piece has no grid"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSetPiece(c.text, "test.txt", &error)) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.error << " -> " << error;
  }
}

TEST(SetPieceTest, MirroringFlipsTracksAndFirstMovesAndHardeningStopsAtFour) {
  std::string error;
  auto piece = ParseSetPiece(kPiece, "test.txt", &error);
  ASSERT_TRUE(piece) << error;
  // On a board 9 wide, an object w cells wide with its left edge at column c moves to 9 - w - c.
  // The boss stays at 9 - 3 - 3 = 3, the lamp goes from 7 to 1, and the track of columns 0 to 2
  // now fills 6 to 8, with its block at 7.
  StageBoard m = Mirrored(piece->board);
  EXPECT_TRUE(CheckMapData(m.ToMapData(1, {1010})).empty());
  const Placement* moving = m.At(8, 7);
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(moving->kind, EID::MOVE);
  EXPECT_EQ(moving->column, 7);
  EXPECT_EQ(moving->move, 10302);  // the second of three cells stays the second, now moving forwards first
  EXPECT_EQ(m.At(0, 1)->kind, EID::RELIC);
  EXPECT_EQ(m.At(8, 0)->kind, EID::SPAWNER);
  EXPECT_EQ(m.At(1, 8)->kind, EID::LIGHT);
  EXPECT_EQ(m.At(4, 0)->column, 3);  // the boss in the middle stays there
  EXPECT_EQ(Mirrored(m).ToMapData(1, {}).ObjectXY, piece->board.ToMapData(1, {}).ObjectXY);

  // Adds 2 hit points with 4 as the ceiling: the red block goes from 1 to 3 and the moving block
  // from 2 to 4.
  StageBoard h = Hardened(piece->board, 2);
  EXPECT_EQ(h.At(0, 6)->hp, 3);
  EXPECT_EQ(h.At(8, 6)->hp, 4);  // was 4 already
  EXPECT_EQ(h.At(8, 7)->hp, 1);  // barricades stay as they are
  EXPECT_EQ(h.At(1, 7)->hp, 4);
}

TEST(ShapesTest, ReadsSpritesAndRefusesBadOnes) {
  std::string error;
  // The first line, a '#' with a space and words, is a comment, while '#o#' is a row of the shape,
  // whose 'o' is stored as 2.
  auto sprites = ParseSprites("# a comment\nshape dot\n.#.\n#o#\n\nshape bar\nxxx\n", "shapes.txt", &error);
  ASSERT_TRUE(sprites) << error;
  ASSERT_EQ(sprites->size(), 2u);
  EXPECT_EQ((*sprites)[0].name, "dot");
  EXPECT_EQ((*sprites)[0].mask.At(1, 1), 2);
  EXPECT_EQ((*sprites)[1].mask.Count(), 3);
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"shape a\n##\n###\n", "shapes.txt:3: rows of shape 'a' differ in length"},
      {"shape a\n#?#\n", "shapes.txt:2: a row holds only"},
      {"##\n", "shapes.txt:1: rows before the first 'shape NAME' line"},
      {"shape a\n#\n\nshape a\n#\n", "shapes.txt:4: shape 'a' is defined twice"},
      {"shape a\n\nshape b\n#\n", "shapes.txt:1: shape 'a' has no rows"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseSprites(c.text, "shapes.txt", &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(ShapesTest, EveryFamilyDrawsInsideItsRoomAndSymmetricFiguresStaySymmetric) {
  ShapeLibrary shapes({}, {"GO", "ZAP"});
  for (const char* family : {"letters", "figure", "ring", "wave", "tiling", "creature"})
    for (int theme = 0; theme < 12; ++theme)
      for (int w : {7, 8, 11, 13}) {
        // The stream depends on theme and width and starts anew for each drawing, so one failing
        // combination can be repeated without drawing those before it.
        Rng rng = Rng::For(1, {static_cast<uint64_t>(theme), static_cast<uint64_t>(w)});
        Drawing d = shapes.Draw(family, theme, rng, w, 9);
        ASSERT_FALSE(d.mask.Empty()) << family << " " << theme << " " << w;
        EXPECT_LE(d.mask.Width(), w) << family;
        EXPECT_LE(d.mask.Height(), 9) << family;
        if (std::string(family) == "figure" || std::string(family) == "ring" ||
            std::string(family) == "creature") {
          EXPECT_TRUE(d.mask.Symmetric()) << family << " " << d.label;
        }
      }
  Rng rng(1);
  EXPECT_TRUE(ShapeLibrary({}, {}).Draw("picture", 0, rng, 9, 9).mask.Empty());  // no pictures to draw
  EXPECT_FALSE(Glyph('A', true).Empty());
  EXPECT_TRUE(Glyph('1', true).Empty());  // the large font has letters only
}

TEST(RngTest, StreamsAreFixedAndIndependent) {
  Rng a = Rng::For(7, {1, 2}), b = Rng::For(7, {1, 2}), c = Rng::For(7, {2, 1});
  uint64_t x = a.Next();
  EXPECT_EQ(x, b.Next());
  EXPECT_NE(x, c.Next());
  for (int i = 0; i < 1000; ++i) {
    int v = a.Range(3, 5);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 5);
  }
  // A range includes both ends, and a reversed one gives its first number instead of failing.
  EXPECT_EQ(a.Range(4, 4), 4);
  EXPECT_EQ(a.Range(4, 2), 4);
}

// The committed plan and its output: the rules the curve promises.
class PlannedStagesTest : public ::testing::Test {
 protected:
  // The stages are built once for the suite, and the tests only read them. Stage s lands at index
  // s - 1, which the tests below rely on. The generator is made here rather than at program start
  // and lives until TearDownTestSuite, because the tests still ask it for the plan and for second
  // builds.
  static void SetUpTestSuite() {
    std::string error;
    generator_ = new std::optional<StageGenerator>(LoadGenerator(PADDLENOVA_STAGES_INPUTS, "", &error));
    ASSERT_TRUE(*generator_) << error;
    for (int s = 1; s <= (*generator_)->Plan().stages; ++s) {
      auto g = (*generator_)->Build(s, &error);
      ASSERT_TRUE(g) << error;
      stages_.push_back(*g);
    }
  }
  static void TearDownTestSuite() {
    delete generator_;
    stages_.clear();
  }
  static int CountOf(const game::MapData& d, EID kind) {
    return static_cast<int>(std::count(d.ObjectID.begin(), d.ObjectID.end(), static_cast<int>(kind)));
  }
  static std::optional<StageGenerator>* generator_;
  static std::vector<GeneratedStage> stages_;
};
std::optional<StageGenerator>* PlannedStagesTest::generator_ = nullptr;
std::vector<GeneratedStage> PlannedStagesTest::stages_;

TEST_F(PlannedStagesTest, EveryStagePassesTheChecksAndBuildsTheSameTwice) {
  ASSERT_EQ(stages_.size(), 500u);
  std::string error;
  for (const GeneratedStage& g : stages_) {
    const std::string text = engine::ToJson(g.data);
    EXPECT_EQ(CheckStageText(text, g.recipe.stage), std::vector<std::string>()) << g.recipe.stage;
    // The whole plan has been built by now, so an equal text shows that a stage does not depend on
    // which ones were built before it.
    auto again = (*generator_)->Build(g.recipe.stage, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(engine::ToJson(again->data), text) << g.recipe.stage;
  }
}

TEST_F(PlannedStagesTest, ObstaclesComeNoSoonerThanTheirTutorialAndBossesOnMilestones) {
  const StagePlan& plan = (*generator_)->Plan();
  const std::pair<const char*, EID> kinds[] = {
      {"relic", EID::RELIC}, {"spawner", EID::SPAWNER}, {"lamp", EID::LIGHT}, {"moving", EID::MOVE}};
  for (auto [name, kind] : kinds) {
    const int intro = plan.intro.at(name);
    // Stays 0 when no stage has the kind, which then fails against the intro stage. The two must
    // be equal, so an obstacle may come neither sooner nor later than planned.
    int first = 0;
    for (const GeneratedStage& g : stages_)
      if (CountOf(g.data, kind) > 0) {
        first = g.recipe.stage;
        break;
      }
    EXPECT_EQ(first, intro) << name;
  }
  EXPECT_EQ(plan.intro.at("relic"), 16);
  EXPECT_EQ(plan.intro.at("spawner"), 35);
  EXPECT_EQ(plan.intro.at("lamp"), 49);
  // Checked both ways: a planned boss has to be there, and no other stage may have one.
  for (const GeneratedStage& g : stages_)
    EXPECT_EQ(CountOf(g.data, EID::BOSS) > 0, plan.bosses.count(g.recipe.stage) > 0) << g.recipe.stage;
}

TEST_F(PlannedStagesTest, TheFirstStagesTeachAndTheBoardsGrow) {
  const game::MapData& first = stages_[0].data;
  EXPECT_EQ(first.MapSize, 1);
  for (size_t i = 0; i < first.ObjectID.size(); ++i) {
    EXPECT_EQ(first.ObjectID[i], 1);
    EXPECT_EQ(first.ObjectHP[i], 1);
    EXPECT_NE(first.ObjectColor[i], 14);
  }
  for (int s = 0; s < 15; ++s)
    for (int id : stages_[static_cast<size_t>(s)].data.ObjectID) EXPECT_EQ(id, 1) << "stage " << s + 1;
  // Takes stage numbers with both ends included, hence the s - 1 and the + 1. Means over a hundred
  // stages are compared, so a single board may still be smaller than one before it.
  auto meanSize = [&](int from, int to) {
    double sum = 0;
    for (int s = from; s <= to; ++s) sum += stages_[static_cast<size_t>(s - 1)].data.MapSize;
    return sum / (to - from + 1);
  };
  EXPECT_LT(meanSize(1, 100), meanSize(201, 300));
  EXPECT_LT(meanSize(201, 300), meanSize(401, 500));
}

TEST_F(PlannedStagesTest, MissionsFollowTheEditorsSuggestion) {
  for (const GeneratedStage& g : stages_) {
    std::vector<int> suggested = SuggestedMissions(g.data);
    ASSERT_EQ(g.data.MissionData.size(), suggested.size()) << g.recipe.stage;
    for (size_t i = 0; i < suggested.size(); ++i) {
      // The thousands are the kind and the rest is the count. For a suggested 1010, a mission of
      // 1008 passes and 1011 fails. Kinds 3 and 7 may have other counts, and the remaining kinds
      // have to match exactly.
      const int kind = suggested[i] / 1000, mission = g.data.MissionData[i];
      EXPECT_EQ(mission / 1000, kind) << g.recipe.stage;
      // Counts differ only where a designer sets them: relic hits, mobs, a block quota.
      if (kind == 1) {
        EXPECT_LE(mission % 1000, suggested[i] % 1000) << g.recipe.stage;
      } else if (kind != 3 && kind != 7) {
        EXPECT_EQ(mission, suggested[i]) << g.recipe.stage;
      }
    }
    EXPECT_LE(CountOf(g.data, EID::LIGHT), 4) << "lamps of stage " << g.recipe.stage;
  }
}

TEST(StageGenCommandTest, RefusesBadCommandLinesAndWritesOneStage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "say --out DIR, --list or --show N"},
      {{"--out"}, "--out needs a folder"},
      {{"--stage", "x", "--out", "d"}, "--stage needs a stage number"},
      {{"--show", "0"}, "--show needs a stage number"},
      {{"--bogus"}, "unknown option: --bogus"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(StageGenCommand(c.args, PADDLENOVA_STAGES_INPUTS, out, err), 2) << c.error;
    EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
  }
  // From here the command lines are well formed but the work fails, which returns 1 and not 2: 900
  // is a proper number, and only the plan shows that it is too high.
  std::ostringstream out, err;
  EXPECT_EQ(StageGenCommand({"--show", "900"}, PADDLENOVA_STAGES_INPUTS, out, err), 1);
  EXPECT_NE(err.str().find("the plan has stages 1..500"), std::string::npos) << err.str();
  EXPECT_EQ(StageGenCommand({"--list", "--inputs", "/nowhere"}, PADDLENOVA_STAGES_INPUTS, out, err), 1);
  EXPECT_NE(err.str().find("/nowhere/plan.txt: cannot be read"), std::string::npos) << err.str();

  const fs::path dir = fs::temp_directory_path() / "paddlenova-stagegen-test";
  // A 0001.json left by an earlier run would fail the check below that stage 7 alone is written.
  // The command has to make the folder itself.
  fs::remove_all(dir);
  std::ostringstream out2, err2;
  ASSERT_EQ(StageGenCommand({"--out", dir.string(), "--stage", "7"}, PADDLENOVA_STAGES_INPUTS, out2, err2), 0)
      << err2.str();
  std::ifstream in(dir / "0007.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(CheckStageText(text.str(), 7).empty());
  EXPECT_NE(text.str().back(), '\n');
  EXPECT_FALSE(fs::exists(dir / "0001.json"));
  fs::remove_all(dir);

  std::ostringstream out3, err3;
  ASSERT_EQ(StageGenCommand({"--show", "1"}, PADDLENOVA_STAGES_INPUTS, out3, err3), 0);
  // A backward search from position 0 can match only there, so this tests how the text starts.
  EXPECT_EQ(out3.str().rfind("0001 ", 0), 0u) << out3.str();
}

}  // namespace
}  // namespace stagetools
