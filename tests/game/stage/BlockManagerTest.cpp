/*
 * Runs the block manager on whole boards: each test sets up what the board depends on, calls
 * CreateBlocks, then plays events and reads back blocks, labels, score and log. Header, stage and
 * templates come before CreateBlocks where a test needs them, because the board is built and its
 * labels are set in that call. Progress reaches the manager through broken blocks or direct
 * MissionCount calls, and from there the header labels and the stage's clear. The summon tests
 * also let game time run and compare the times the spawners recorded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/stage/BlockCreater.h"
#include "game/stage/BlockManager.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/SummonBossObstacle.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {
namespace {

using BlockManagerTest = StageFixture;

TEST_F(BlockManagerTest, SizeFiveBuildsThirteenColumnsAtBoardScale) {
  // Position codes are row * 100 + column, so 1812 is row 18, column 12. Mission codes are kind *
  // 1000 + count, so 1001 asks for one of kind 1.
  blockManager->CreateBlocks(5, {1001}, {Obj(1812, EID::NORMAL, 1, EColor::RED)});
  std::vector<BlockCreater*> columns = blockManager->BlockCreaters();
  ASSERT_EQ(columns.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    EXPECT_FLOAT_EQ(columns[i]->GetObject().LocalPosition().x, 84.0f * i);
    EXPECT_FLOAT_EQ(columns[i]->GetObject().LocalScale().y, 0.687f);
    EXPECT_EQ(columns[i]->ColumnIndex(), i);
  }
  EXPECT_FLOAT_EQ(blockManager->GetMapScale(), 0.687f);
  // The board carries the horizontal scale and each column the vertical one, so changing only one
  // of them distorts the cells. The size stays unscaled: 13 columns * 84 = 1092 and 19 rows * 42 =
  // 798.
  EXPECT_EQ(board->LocalScale(), (engine::Vec3{0.687f, 1, 1}));
  EXPECT_EQ(board->Size(), (engine::Vec2{1092, 798}));
  // The bottom-right cell: column 12, row 18.
  GameBlock* corner = BlockAt(12, 18);
  ASSERT_NE(corner, nullptr);
  // Rows grow downwards, so y is negative: row 18 sits at -756 in the column's own units, before
  // scaling.
  EXPECT_FLOAT_EQ(corner->GetObject().LocalPosition().y, -42.0f * 18);
  EXPECT_EQ(corner->GetObject().Parent(), &columns[12]->GetObject());
}

TEST_F(BlockManagerTest, ANewBoardReplacesTheOldOne) {
  blockManager->CreateBlocks(5, {1001}, {Obj(0, EID::NORMAL, 1, EColor::RED)});
  blockManager->CreateBlocks(1, {1001}, {Obj(8, EID::NORMAL, 1, EColor::RED)});
  ASSERT_EQ(blockManager->BlockCreaters().size(), 9u);
  // Columns are numbered among the live ones, also before the old ones are gone.
  ASSERT_EQ(blockManager->Blocks().size(), 1u);
  EXPECT_EQ(blockManager->Blocks()[0]->Position(), std::make_pair(8, 0));
  // The old columns may still hang under the board until a frame has passed, so the children are
  // counted only after a tick.
  world->Tick(0.1f);
  EXPECT_EQ(board->ChildCount(), 9);
}

TEST_F(BlockManagerTest, StageScoreCountsHitPointsAndMissions) {
  auto* stage = AddStage();
  std::vector<ObjectsData> objects;
  for (int c = 0; c < 5; ++c) objects.push_back(Obj(c, EID::NORMAL, 3, EColor::RED));
  for (int c = 0; c < 5; ++c) objects.push_back(Obj(100 + c, EID::MOVE, 3, EColor::BLUE, 10101));
  objects.push_back(Obj(300, EID::BOSS, 1, EColor::RED, 0, 20));
  objects.push_back(Obj(200, EID::NORMAL, 4, EColor::BARRICADE));
  // Has to come before CreateBlocks, which looks for a template for each object it places.
  DropTemplate(EID::BOSS);
  blockManager->CreateBlocks(1, {1010, 6001}, objects);
  // Ten coloured blocks with 3 hit points give 300 each, and the single boss of mission 6001 gives
  // 2000, 5000 in total. The barricade's 4 hit points and mission 1010 add nothing. The star
  // limits below are half and one and a half times this total.
  EXPECT_EQ(blockManager->StageScore(), 10 * 300 + 2000);
  EXPECT_EQ(stage->Star1_Score(), 2500);
  EXPECT_EQ(stage->Star3_Score(), 7500);
  // The boss has no template here and is left out; the barricade is built.
  EXPECT_EQ(blockManager->Blocks().size(), 11u);

  struct Case {
    // With no objects on the board only the mission part is left, a fixed value times the count:
    // 3002 is 2 * 1500, 7005 is 5 * 100, 4003 is 3 * 200 and 6002 is 2 * 2000. Kinds 1 and 5 pay
    // nothing.
    int entry, score;
  } cases[] = {{3002, 3000}, {7005, 500}, {4003, 600}, {6002, 4000}, {1050, 0}, {5001, 0}};
  for (const Case& c : cases) {
    blockManager->CreateBlocks(1, {c.entry}, {});
    EXPECT_EQ(blockManager->StageScore(), c.score) << c.entry;
  }
}

TEST_F(BlockManagerTest, MovingBlocksStartAtTheirTrack) {
  struct Case {
    // The ten-thousands digit of the move code picks the axis, 1 for horizontal and 2 for
    // vertical, and the last two digits give the start. The block is shifted start - 1 cells
    // towards column or row 0. For 407 with start 4 on the vertical axis, row 4 becomes 4 - 3 = 1
    // while column 7 stays.
    int xy, move, column, row;
  } cases[] = {
      {305, 0 * 100000 + 1 * 10000 + 3 * 100 + 2, 4, 3},  // horizontal, start 2
      {305, 0 * 100000 + 2 * 10000 + 3 * 100 + 2, 5, 2},  // vertical, start 2
      {305, 1 * 100000 + 1 * 10000 + 4 * 100 + 1, 5, 3},  // start 1: its own cell
      {407, 1 * 100000 + 2 * 10000 + 5 * 100 + 4, 7, 1},
  };
  for (const Case& c : cases) {
    blockManager->CreateBlocks(1, {1001}, {Obj(c.xy, EID::MOVE, 1, EColor::RED, c.move)});
    ASSERT_EQ(blockManager->Blocks().size(), 1u) << c.move;
    GameBlock* block = blockManager->Blocks()[0];
    EXPECT_EQ(block->Position(), std::make_pair(c.column, c.row)) << c.move;
    EXPECT_EQ(block->MoveProperty(), c.move);
    EXPECT_FLOAT_EQ(block->GetObject().LocalPosition().y, -42.0f * c.row);
  }
  // Other kinds never take a move code.
  blockManager->CreateBlocks(1, {1001}, {Obj(305, EID::NORMAL, 1, EColor::RED, 10302)});
  EXPECT_EQ(blockManager->Blocks()[0]->MoveProperty(), 0);
  EXPECT_EQ(blockManager->Blocks()[0]->Position(), std::make_pair(5, 3));
}

// The two objects leave the board in different ways. Code 9 names column 9, one past the last.
// Code 300 is a valid cell, but its move code starts it at 2, which shifts it to column -1, so the
// bounds have to hold for the shifted cell too.
TEST_F(BlockManagerTest, ObjectsOffTheBoardAreLeftOut) {
  blockManager->CreateBlocks(
      1, {1001}, {Obj(9, EID::NORMAL, 1, EColor::RED), Obj(300, EID::MOVE, 1, EColor::RED, 10302)});
  EXPECT_TRUE(blockManager->Blocks().empty());
  EXPECT_NE(log.find("warning: Board object at position code 9"), std::string::npos) << log;
}

// A 9 x 13 board has columns 0 to 8 and rows 0 to 12.
TEST_F(BlockManagerTest, TheBoardEdgesAreTheLastCellsIn) {
  const struct {
    // The codes that fail cover a column too far (9), a row too far (1300, 1400) and both at once
    // (1309).
    int code;
    bool built;
  } cases[] = {
      {0, true},  {8, true},     {1200, true},  {1208, true},  // the four corners
      {9, false}, {1300, false}, {1309, false}, {1400, false},
  };
  for (const auto& c : cases) {
    // Without this, a warning left by an earlier case could satisfy the search for a later one.
    log.clear();
    blockManager->CreateBlocks(1, {1001}, {Obj(c.code, EID::NORMAL, 1, EColor::RED)});
    ASSERT_EQ(blockManager->Blocks().size(), c.built ? 1u : 0u) << c.code;
    if (c.built)
      EXPECT_EQ(blockManager->Blocks()[0]->Position(), std::make_pair(c.code % 100, c.code / 100)) << c.code;
    else
      EXPECT_NE(log.find("warning: Board object at position code " + std::to_string(c.code) +
                         " is outside the 9 x 13 board"),
                std::string::npos)
          << log;
  }
}

TEST_F(BlockManagerTest, MissionHeaderShowsOneSlotPerMission) {
  MakeHeader(3);
  blockManager->CreateBlocks(1, {1010, 3002}, {});
  EXPECT_EQ(Label(0), "0/10");
  EXPECT_EQ(Label(1), "0/2");
  EXPECT_EQ(missionIcons[0]->GetComponent<engine::Image>()->Picture(), "art/missions/mission_1.svg");
  EXPECT_EQ(missionIcons[1]->GetComponent<engine::Image>()->Picture(), "art/missions/mission_3.svg");
  EXPECT_TRUE(missionIcons[1]->ActiveInHierarchy());
  // The slot is hidden through the icon's parent, so the whole slot goes and not just the picture.
  // That is why the icons are tested with ActiveInHierarchy, which also depends on the parents.
  EXPECT_FALSE(missionIcons[2]->Parent()->ActiveSelf());
  // A later board with more missions shows the slot again.
  blockManager->CreateBlocks(1, {1010, 3002, 7001}, {});
  EXPECT_TRUE(missionIcons[2]->ActiveInHierarchy());
  EXPECT_EQ(Label(2), "0/1");
}

TEST_F(BlockManagerTest, ProgressMayPassTheCountAndTheStageClearsOnce) {
  MakeHeader(2);
  auto* stage = AddStage();
  std::vector<ObjectsData> objects;
  for (int c = 0; c < 9; ++c) objects.push_back(Obj(c, EID::NORMAL, 1, EColor::RED));
  for (int c = 0; c < 3; ++c) objects.push_back(Obj(100 + c, EID::MOVE, 1, EColor::RED, 10101));
  blockManager->CreateBlocks(1, {1010, 1001}, objects);
  // The pointers are copied before the first hit, so an index keeps meaning the same block even if
  // the manager's own list changes while blocks break.
  std::vector<GameBlock*> blocks = blockManager->Blocks();
  for (int i = 0; i < 9; ++i) blocks[i]->Damaged(false);
  EXPECT_EQ(Label(0), "9/10");
  EXPECT_EQ(Label(1), "9/1");
  // The second mission was met by the first block, but 9 of 10 on the other still holds the clear
  // back.
  EXPECT_FALSE(stage->IsClear());
  blocks[9]->Damaged(false);  // a moving block counts as a normal one
  EXPECT_TRUE(stage->IsClear());
  EXPECT_EQ(stage->clears, 1);
  // An eleventh break still raises the label, yet the stage must not be told to clear a second
  // time.
  blocks[10]->Damaged(false);
  EXPECT_EQ(Label(0), "11/10");
  EXPECT_EQ(stage->clears, 1);
}

// Breaking the one block of a board: which mission lists clear the stage,
// and what the header says of missions it has no slot for.
struct ClearCase {
  // Becomes the suffix of the test name, so it must be unique and use only characters GoogleTest
  // accepts in names.
  const char* name;
  int slots;  // of the header; 0: no header
  std::vector<int> missions;
  bool clears;
  const char* logged;
};

// StageFixture is already a test class, so only the parameter interface is added rather than a
// second test base.
class BoardClearTest : public StageFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(BoardClearTest, OnlyMissionsAllMetClearTheStage) {
  const ClearCase& c = GetParam();
  if (c.slots > 0) MakeHeader(c.slots);
  auto* stage = AddStage();
  blockManager->CreateBlocks(1, c.missions, {Obj(0, EID::NORMAL, 1, EColor::RED)});
  blockManager->Blocks()[0]->Damaged(false);
  EXPECT_EQ(stage->IsClear(), c.clears);
  // A given text must appear in the log; otherwise no warning at all may be there, which also
  // covers the board without a header.
  if (*c.logged)
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  else
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
}

// With an empty list "all missions met" would hold trivially, so that case pins that it does not
// clear. In the last case the block meets 1001, while 7001 stays open although the one-slot header
// cannot show it.
INSTANTIATE_TEST_SUITE_P(Missions, BoardClearTest,
                         ::testing::Values(ClearCase{"NoMissionsNeverClear", 0, {}, false, ""},
                                           ClearCase{"TheOneBlockMet", 1, {1001}, true, ""},
                                           ClearCase{"AMissionWithoutAHeaderSlotStillHoldsTheClear",
                                                     1,
                                                     {1001, 7001},
                                                     false,
                                                     "warning: Stage has 2 missions but the header shows 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockManagerTest, FlyingRelicsHoldTheLabelAndTheClear) {
  MakeHeader(1);
  auto* stage = AddStage();
  blockManager->CreateBlocks(1, {3002}, {});
  ASSERT_EQ(blockManager->MissionDropTransform(EID::RELIC), missionIcons[0]);
  EXPECT_EQ(blockManager->MissionDropTransform(EID::BOSS), nullptr);

  // The label shows the progress minus the relics still in flight. After both rounds the progress
  // is 2 with 2 flying, hence 0/2, and each RelicDropEnd releases one.
  for (int relic = 0; relic < 2; ++relic) {
    ASSERT_TRUE(blockManager->MissionDropCheck(EID::RELIC));
    blockManager->RelicDropStart();
    blockManager->MissionCount(EID::RELIC);
  }
  // The check goes by the real progress, not by the label: it already refuses a third relic while
  // the header still reads 0/2. NORMAL is refused because the board has no mission for it.
  EXPECT_FALSE(blockManager->MissionDropCheck(EID::RELIC));
  EXPECT_FALSE(blockManager->MissionDropCheck(EID::NORMAL));
  EXPECT_EQ(stage->Score(), 6000);  // 3000 per relic while the mission is open
  EXPECT_EQ(Label(0), "0/2");
  EXPECT_FALSE(stage->IsClear());
  blockManager->RelicDropEnd();
  EXPECT_EQ(Label(0), "1/2");
  EXPECT_FALSE(stage->IsClear());
  blockManager->RelicDropEnd();
  EXPECT_EQ(Label(0), "2/2");
  EXPECT_TRUE(stage->IsClear());
  // A relic hit after the mission is met pays no bonus.
  blockManager->MissionCount(EID::RELIC);
  EXPECT_EQ(stage->Score(), 6000);
}

TEST_F(BlockManagerTest, ABossMissionWaitsForTheDeathAnimation) {
  MakeHeader(1);
  auto* stage = AddStage();
  blockManager->CreateBlocks(1, {6001}, {});
  // The animation has to start before the boss is counted. The count is then held back, and it is
  // the end of the animation that updates the label and clears the stage.
  blockManager->BossDeathAnimationStart();
  blockManager->MissionCount(EID::BOSS);
  EXPECT_EQ(Label(0), "0/1");
  EXPECT_FALSE(stage->IsClear());
  blockManager->BossDeathAnimationEnd();
  EXPECT_EQ(Label(0), "1/1");
  EXPECT_TRUE(stage->IsClear());
}

TEST_F(BlockManagerTest, TheLightMissionCountsLampsThatAreOn) {
  MakeHeader(1);
  auto* stage = AddStage();
  UseTemplate(EID::LIGHT, {"Lamp", [](engine::Object& root) { root.AddComponent<TestLamp>(); }});
  // The mission code asks for one lamp, but the labels below read "/2": the target of a light
  // mission is the number of lamps on the board, not the count in the code.
  blockManager->CreateBlocks(1, {4001},
                             {Obj(0, EID::LIGHT, 2, EColor::RED), Obj(2, EID::LIGHT, 2, EColor::RED)});
  auto lamps = blockManager->Blocks();
  ASSERT_EQ(lamps.size(), 2u);
  static_cast<TestLamp*>(lamps[0])->on = true;
  blockManager->MissionCount(EID::LIGHT);
  EXPECT_EQ(Label(0), "1/2");  // the count follows the lamps on the board
  EXPECT_FALSE(stage->IsClear());
  // Switching a lamp off lowers the progress again, because each MissionCount counts the lit lamps
  // afresh instead of adding one. Setting the flag alone changes nothing on the header.
  static_cast<TestLamp*>(lamps[0])->on = false;
  blockManager->MissionCount(EID::LIGHT);
  EXPECT_EQ(Label(0), "0/2");
  static_cast<TestLamp*>(lamps[0])->on = static_cast<TestLamp*>(lamps[1])->on = true;
  blockManager->MissionCount(EID::LIGHT);
  EXPECT_EQ(Label(0), "2/2");
  EXPECT_TRUE(stage->IsClear());
}

TEST_F(BlockManagerTest, MobsCountForTheMobMission) {
  MakeHeader(1);
  blockManager->CreateBlocks(1, {7002}, {});
  engine::Object* mobObject = world->CreateObject("Mob", board);
  auto* mob = mobObject->AddComponent<GameBlock>();
  // A mob is not part of the board data, so it has to be registered by hand. Its removal through
  // RemoveBlock is what counts for the mission, and only while it is still registered.
  blockManager->AddMob(mob);
  ASSERT_EQ(blockManager->Mobs().size(), 1u);
  blockManager->RemoveBlock(mob);
  EXPECT_TRUE(blockManager->Mobs().empty());
  EXPECT_EQ(Label(0), "1/2");
  blockManager->RemoveBlock(mob);  // gone already: nothing counts
  EXPECT_EQ(Label(0), "1/2");
}

TEST_F(BlockManagerTest, SideBlocksAreTheFourNeighbours) {
  std::vector<ObjectsData> objects;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      objects.push_back(Obj(row * 100 + column, EID::NORMAL, 1, EColor::RED));
  blockManager->CreateBlocks(1, {1001}, objects);
  // Turns the neighbours into sorted (column, row) pairs, so the test does not depend on the order
  // in which GetSideBlocks returns them.
  auto cells = [&](std::pair<int, int> at) {
    std::vector<std::pair<int, int>> out;
    for (GameBlock* b : blockManager->GetSideBlocks(at)) out.push_back(b->Position());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Cells = std::vector<std::pair<int, int>>;
  EXPECT_EQ(cells({1, 1}), (Cells{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
  // A corner has only two neighbours. The empty cell (5, 5) is a valid question as well, and with
  // nothing around it the result is empty.
  EXPECT_EQ(cells({0, 0}), (Cells{{0, 1}, {1, 0}}));
  EXPECT_EQ(cells({5, 5}), Cells{});
}

TEST_F(BlockManagerTest, DropRegistry) {
  blockManager->CreateBlocks(1, {1001}, {});
  engine::Object* a = world->CreateObject("DropA", holder);
  engine::Object* b = world->CreateObject("DropB", holder);
  blockManager->AddDropItems(a);
  blockManager->AddDropItems(b);
  blockManager->RemoveDropItems(a);
  blockManager->RemoveDropItems(a);  // not there any more: nothing happens
  EXPECT_EQ(blockManager->DropItemCount(), 1);
  blockManager->ClearDropItems();
  EXPECT_EQ(blockManager->DropItemCount(), 0);
  // Removing a drop only takes it off the register and leaves the object alive, so whoever removes
  // it still has to deal with it. Clearing destroys the drops that are still registered.
  EXPECT_FALSE(a->IsDestroyed());
  EXPECT_TRUE(b->IsDestroyed());
  EXPECT_EQ(blockManager->BoardParent(), holder);
}

TEST_F(BlockManagerTest, ClearEmptiesTheBoard) {
  blockManager->CreateBlocks(2, {1001}, {Obj(0, EID::NORMAL, 1, EColor::RED)});
  // Fetched before Clear, because the manager no longer lists any column afterwards.
  engine::Object* column = &blockManager->BlockCreaters()[0]->GetObject();
  blockManager->Clear();
  EXPECT_TRUE(column->IsDestroyed());
  EXPECT_TRUE(blockManager->Blocks().empty());
  EXPECT_TRUE(blockManager->BlockCreaters().empty());
  EXPECT_TRUE(blockManager->MissionDatas().empty());
  EXPECT_TRUE(blockManager->MissionProgress().empty());
}

// The board, the mobs and the boss run at a tenth in item mode, and whole
// without a stage controller.
TEST_F(BlockManagerTest, ItemableSpeedFollowsTheStageController) {
  // Both movers exist before the stage is added, so their speed has to follow a controller that
  // appears later and cannot be fixed at creation.
  auto* mob = world->CreateObject("Mob", board)->AddComponent<MobObstacle>();
  auto* boss = world->CreateObject("Boss", board)->AddComponent<SummonBossObstacle>();
  const struct {
    const char* who;
    std::function<float()> speed;
  } movers[] = {
      {"board", [&] { return blockManager->ItemableSpeed(); }},
      {"mob", [&] { return mob->ItemableSpeed(); }},
      {"boss", [&] { return boss->ItemableSpeed(); }},
  };
  for (const auto& m : movers) EXPECT_FLOAT_EQ(m.speed(), 1.0f) << m.who << " without a stage";
  auto* stage = AddStage();
  // The second false shows that leaving item mode brings the full speed back.
  for (bool itemable : {false, true, false}) {
    stage->SetItemable(itemable);
    for (const auto& m : movers)
      EXPECT_FLOAT_EQ(m.speed(), itemable ? 0.1f : 1.0f) << m.who << " " << itemable;
  }
}

// The summon schedule, with spawners standing on the board.
class SummonScheduleTest : public StageFixture {
 protected:
  // The base set-up has to run first, since the template and the stage are added to what it
  // creates. Moving is switched on because the summon delay stands still without it.
  void SetUp() override {
    StageFixture::SetUp();
    UseTemplate(EID::SPAWNER,
                {"Spawner", [](engine::Object& root) { root.AddComponent<CountingSpawner>(); }});
    stage = AddStage();
    stage->SetMoveAble(true);
  }

  std::vector<CountingSpawner*> Spawners() const {
    std::vector<CountingSpawner*> out;
    // Only spawners on the current board are found, so summon times from a replaced board do not
    // leak into later results.
    for (GameBlock* b : blockManager->Blocks())
      if (auto* s = dynamic_cast<CountingSpawner*>(b)) out.push_back(s);
    return out;
  }

  // Merges the times of all spawners into one ascending list, because the schedule is shared: the
  // gaps that matter lie between any two summons, not between those of one spawner.
  std::vector<double> AllSummons() const {
    std::vector<double> all;
    for (CountingSpawner* s : Spawners()) all.insert(all.end(), s->summonTimes.begin(), s->summonTimes.end());
    std::sort(all.begin(), all.end());
    return all;
  }

  IdleStage* stage = nullptr;
};

TEST_F(SummonScheduleTest, WithoutAMobMissionSummonsEverySevenToTenSeconds) {
  blockManager->CreateBlocks(1, {1001},
                             {Obj(0, EID::SPAWNER, 1, EColor::RED), Obj(5, EID::SPAWNER, 1, EColor::RED)});
  world->Tick(0.1f);  // the spawners register before their first frame
  ASSERT_EQ(blockManager->SpawnerCount(), 2);
  const double start = world->GetTime().GameTime();
  Run(60.0f);
  std::vector<double> summons = AllSummons();
  // Even with the longest gaps, summons fall at about 2, 12, 22, 32, 42 and 52 seconds, so 60
  // seconds hold at least six.
  ASSERT_GE(summons.size(), 6u);
  // The margin of 0.11 is a little over one frame of 0.1 seconds, since a summon can only happen
  // on a frame.
  EXPECT_NEAR(summons[0] - start, 2.0, 0.11);
  for (size_t i = 1; i < summons.size(); ++i) {
    EXPECT_GE(summons[i] - summons[i - 1], 7.0 - 0.11) << i;
    EXPECT_LE(summons[i] - summons[i - 1], 10.0 + 0.11) << i;
  }
  // Both spawners get picked.
  for (CountingSpawner* s : Spawners()) EXPECT_FALSE(s->summonTimes.empty());
}

TEST_F(SummonScheduleTest, AMobMissionSummonsExactlyItsCount) {
  blockManager->CreateBlocks(1, {7005}, {Obj(0, EID::SPAWNER, 1, EColor::RED)});
  // Far longer than five summons with gaps of at most about 5 seconds need, so a sixth one would
  // show up.
  Run(120.0f);
  std::vector<double> summons = AllSummons();
  ASSERT_EQ(summons.size(), 5u);
  for (size_t i = 1; i < summons.size(); ++i) {
    EXPECT_GE(summons[i] - summons[i - 1], 2.0 - 0.11) << i;
    EXPECT_LE(summons[i] - summons[i - 1], 5.0 + 0.11) << i;
  }
}

TEST_F(SummonScheduleTest, ASeedGivesTheSameSchedule) {
  auto schedule = [&]() {
    // Seeded before the board is built, so both runs draw the same random numbers from the start.
    engine::Random::Seed(99);
    blockManager->CreateBlocks(1, {1001}, {Obj(0, EID::SPAWNER, 1, EColor::RED)});
    Run(40.0f);
    // The runs begin at different game times, so the gap between the first two summons is compared
    // rather than the times themselves. -1 stands for fewer than two summons.
    return AllSummons().size() > 1 ? AllSummons()[1] - AllSummons()[0] : -1.0;
  };
  const double first = schedule();
  // Without this check two runs that both returned -1 would count as equal.
  EXPECT_GT(first, 0);
  EXPECT_DOUBLE_EQ(schedule(), first);
}

TEST_F(SummonScheduleTest, PausedPlayLeavesTheDelayAlone) {
  blockManager->CreateBlocks(1, {1001}, {Obj(0, EID::SPAWNER, 1, EColor::RED)});
  stage->OnPopup();
  // Each of the two pauses, the popup and the switched-off movement, lasts longer than the 2
  // second delay, so a delay that kept running would produce a summon.
  Run(5.0f);
  EXPECT_TRUE(AllSummons().empty());
  stage->OffPopup();
  stage->SetMoveAble(false);
  Run(5.0f);
  EXPECT_TRUE(AllSummons().empty());
  stage->SetMoveAble(true);
  const double resumed = world->GetTime().GameTime();
  Run(3.0f);
  ASSERT_EQ(AllSummons().size(), 1u);
  // The full 2 seconds are still due after the pauses. The following summon is at least 7 seconds
  // further on, so 3 seconds of play hold exactly one.
  EXPECT_NEAR(AllSummons()[0] - resumed, 2.0, 0.11);
}

TEST_F(SummonScheduleTest, ItemModeRunsTheDelayTenTimesSlower) {
  blockManager->CreateBlocks(1, {1001}, {Obj(0, EID::SPAWNER, 1, EColor::RED)});
  stage->SetItemable(true);
  const double start = world->GetTime().GameTime();
  // At a tenth of the speed the 2 second delay takes about 20 seconds, so nothing may come within
  // 19, and 2 more seconds are enough for the first summon.
  Run(19.0f);
  EXPECT_TRUE(AllSummons().empty());
  Run(2.0f);
  ASSERT_EQ(AllSummons().size(), 1u);
  EXPECT_NEAR(AllSummons()[0] - start, 20.1, 0.15);  // 200 slowed frames after the first
}

TEST_F(SummonScheduleTest, NoSpawnersEndTheSchedule) {
  // The mission asks for three mobs, but the board has no spawner to bring them. The schedule must
  // then finish instead of waiting on, which shows as no sequence left running for the manager.
  blockManager->CreateBlocks(1, {7003}, {Obj(0, EID::NORMAL, 1, EColor::RED)});
  Run(10.0f);
  EXPECT_EQ(world->Sequences().CountOf(blockManager), 0);
}

}  // namespace
}  // namespace game::stage_test
