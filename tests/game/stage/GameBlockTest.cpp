/*
 * Breaks blocks on a test board and checks hit points, pictures, score, mission progress, sounds
 * and drops. Most tests build a board through the block manager, hit a block directly without any
 * ball, and read the result from the block, the stage or the holder's children. The later fixtures
 * add a silent audio backend or named drop templates to the same base. The drop tests are
 * statistical: they repeat a break thousands of times and compare shares within a tolerance.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/backend/Backend.h"
#include "engine/physics/Collider.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/BigObjectSupport.h"
#include "game/stage/GameBlock.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {
namespace {

class GameBlockTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    stage = AddStage();
  }

  // Replaces the board and returns its first block, or null if none was made. Pointers from an
  // earlier call should not be used once a new board is built. Tests that want one break to clear
  // the stage pass mission 1001 instead of the default.
  GameBlock* Build(std::vector<ObjectsData> objects, std::vector<int> missions = {1099}) {
    blockManager->CreateBlocks(1, missions, objects);
    return blockManager->Blocks().empty() ? nullptr : blockManager->Blocks()[0];
  }

  std::string Picture(GameBlock* block) const { return block->GetImage()->Picture(); }

  IdleStage* stage = nullptr;
};

TEST_F(GameBlockTest, SettingBlockCopiesTheDataAndShowsThePicture) {
  GameBlock* block = Build({Obj(203, EID::NORMAL, 3, EColor::GREEN)});
  EXPECT_EQ(block->Property().ID, EID::NORMAL);
  EXPECT_EQ(block->Property().HP, 3);
  EXPECT_EQ(block->Property().color, EColor::GREEN);
  // The position is (column, row), decoded from row * 100 + column: 203 gives column 3, row 2.
  EXPECT_EQ(block->Position(), std::make_pair(3, 2));
  EXPECT_FALSE(block->FireBallBouns());
  EXPECT_EQ(Picture(block), "art/blocks/normal_green_3.svg");
  block->Damaged(false);
  EXPECT_EQ(Picture(block), "art/blocks/normal_green_2.svg");
}

TEST_F(GameBlockTest, ThreeNormalHitsPayThreeHundredTimesTheCombo) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 3, EColor::RED)});
  engine::Object* object = &block->GetObject();
  stage->SetCombo(4);  // other blocks broken since the paddle
  block->Damaged(false);
  block->Damaged(false);
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_EQ(stage->Score(), 0);  // paid only at the break
  block->Damaged(false);
  EXPECT_TRUE(object->IsDestroyed());
  // The break raises the combo from 4 to 5 before the points are multiplied, hence 300 * 5 = 1500
  // and not 1200. No frame has run since the break, so the block can still be read.
  EXPECT_EQ(stage->Combo(), 5);
  EXPECT_EQ(stage->Score(), 300 * 5);
  EXPECT_TRUE(blockManager->Blocks().empty());
  EXPECT_FALSE(block->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(GameBlockTest, AFireBallBreaksAtOnceForTheSamePoints) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 3, EColor::RED)});
  stage->SetCombo(1);
  block->Damaged(true);
  EXPECT_TRUE(block->GetObject().IsDestroyed());
  // The block's worth comes from the hit points it started with, 3 * 100, even though a single hit
  // broke it.
  EXPECT_EQ(block->ReturnScore(), 300);
  EXPECT_EQ(stage->Score(), 300 * 2);
}

// Neither plain, fire nor big-ball hits cost a barricade hit points, and none of them adds to the
// combo or the score.
TEST_F(GameBlockTest, ABarricadeOnlyFlashes) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 1, EColor::BARRICADE)});
  EXPECT_TRUE(block->FireBallBouns());  // fire balls bounce off it
  EXPECT_EQ(Picture(block), "art/blocks/barricade.svg");
  block->Damaged(false);
  block->Damaged(true);
  block->BigBallDamaged(false);
  block->BigBallDamaged_Master(true);
  EXPECT_FALSE(block->GetObject().IsDestroyed());
  EXPECT_EQ(block->Property().HP, 1);
  EXPECT_EQ(block->ReturnScore(), 0);
  EXPECT_EQ(stage->Combo(), 0);
}

TEST_F(GameBlockTest, AFireBallThatBouncesTakesOnePoint) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 3, EColor::RED)});
  // With the bounce flag set, a fire ball acts like an ordinary ball: 3 becomes 2 instead of an
  // immediate break.
  block->SetFireBallBouns(true);
  block->Damaged(true);
  EXPECT_EQ(block->Property().HP, 2);
}

// A plain hit breaks a block only when it brings the hit points to exactly 0, so one that starts
// at 0 slips past to -1 and stays.
TEST_F(GameBlockTest, BlocksAtZeroOrBelow) {
  GameBlock* zero = Build({Obj(0, EID::NORMAL, 0, EColor::RED)});
  zero->Damaged(false);  // to -1: stays, keeps its picture
  EXPECT_FALSE(zero->GetObject().IsDestroyed());
  EXPECT_EQ(zero->Property().HP, -1);
  zero->BigBallDamaged(false);  // already below 0: not broken
  EXPECT_FALSE(zero->GetObject().IsDestroyed());

  GameBlock* crushed = Build({Obj(0, EID::NORMAL, 0, EColor::RED)});
  crushed->BigBallDamaged(false);  // exactly 0: a crushing hit breaks it
  EXPECT_TRUE(crushed->GetObject().IsDestroyed());
}

TEST_F(GameBlockTest, APictureMissingForTheHitPointsKeepsTheOldOne) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 6, EColor::RED)});
  EXPECT_EQ(Picture(block), "");  // no picture for 6 points
  block->Damaged(false);
  block->Damaged(false);
  // Two hits take 6 down to 4, for which a picture exists.
  EXPECT_EQ(Picture(block), "art/blocks/normal_red_4.svg");
  block->GetImage()->SetPicture("kept");
  block->Property().HP = 9;
  block->ApplyImage();
  EXPECT_EQ(Picture(block), "kept");
}

// The 3 by 3 board has nine blocks. The middle one and its left, right and lower neighbours break
// whatever their hit points; the barricade above does not, which leaves five.
TEST_F(GameBlockTest, ABigBallCrushesTheFourNeighbours) {
  std::vector<ObjectsData> objects;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      objects.push_back(Obj(row * 100 + column, EID::NORMAL, 2, EColor::RED));
  objects[1] = Obj(1, EID::NORMAL, 1, EColor::BARRICADE);  // above the middle
  Build(objects);
  GameBlock* middle = BlockAt(1, 1);
  ASSERT_NE(middle, nullptr);
  middle->BigBallDamaged_Master(false);

  std::vector<std::pair<int, int>> left;
  for (GameBlock* b : blockManager->Blocks()) left.push_back(b->Position());
  // Sorted so that the comparison does not depend on the order in which the manager keeps its
  // blocks.
  std::sort(left.begin(), left.end());
  // The diagonals and the barricade stay; each broken block paid 200 x combo.
  EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {2, 0}, {2, 2}}));
  EXPECT_EQ(stage->Combo(), 4);
  // The combo grows with each of the four breaks, so they pay 200, 400, 600 and 800, in total
  // 2000.
  EXPECT_EQ(stage->Score(), 200 * (1 + 2 + 3 + 4));
}

TEST_F(GameBlockTest, TheLastBlockClearsTheStageBeforeItsPointsAreAdded) {
  GameBlock* block = Build({Obj(0, EID::NORMAL, 1, EColor::RED)}, {1001});
  stage->SetScore(700);
  block->Damaged(false);
  EXPECT_TRUE(stage->IsClear());
  // The clear is reported from within the hit, while the score is still 700; the block's 100
  // points at combo 1 follow and make 800.
  EXPECT_EQ(stage->scoreAtClear, 700);
  EXPECT_EQ(stage->Score(), 800);
}

TEST_F(GameBlockTest, WithoutAStageControllerNoScoreIsKept) {
  // The stage goes before the board is built, so the block has no controller to pay. The break and
  // the mission count must work all the same.
  world->Destroy(&stage->GetObject());
  GameBlock* block = Build({Obj(0, EID::NORMAL, 1, EColor::RED)}, {1001});
  block->Damaged(false);
  EXPECT_TRUE(block->GetObject().IsDestroyed());
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
}

// A big obstacle's main part: records the hits its lower area passes on.
class RecordingMain : public GameBlock {
 public:
  // Kept in call order. The overrides do not call the base class, so the main part loses no hit
  // points and survives every hit.
  std::vector<std::string> calls;
  void Damaged(bool isFire) override { calls.push_back(isFire ? "Damaged(fire)" : "Damaged"); }
  void BigBallDamaged(bool isFire) override { calls.push_back(isFire ? "Big(fire)" : "Big"); }
};

TEST_F(GameBlockTest, BigObjectSupportPassesHitsToItsMainObject) {
  using Calls = std::vector<std::string>;
  struct Case {
    EID mainKind;
    Calls afterMaster;
    bool neighbourCrushed;
  } cases[] = {
      // The area crushes around itself (the main part above it is one of
      // those neighbours), then passes a plain hit on.
      {EID::RELIC, {"Big", "Damaged"}, true},   {EID::LIGHT, {"Big", "Damaged"}, true},
      {EID::SPAWNER, {"Big", "Damaged"}, true}, {EID::BOSS, {"Damaged"}, false},
      {EID::MOB, {"Damaged"}, false},           {EID::NORMAL, {}, false},
  };
  for (const Case& c : cases) {
    // Placed at the front so that this template is chosen ahead of any other entry for the same
    // kind; the erase at the end of the loop body takes it out again before the next case.
    container->blockList.insert(
        container->blockList.begin(),
        {c.mainKind, {"Main", [](engine::Object& root) { root.AddComponent<RecordingMain>(); }}});
    // The main part at (0, 0), its lower hit area at (0, 1) and a block beside that area.
    Build({Obj(0, c.mainKind, 5, EColor::RED), Obj(101, EID::NORMAL, 1, EColor::RED)});
    auto* main = dynamic_cast<RecordingMain*>(BlockAt(0, 0));
    ASSERT_NE(main, nullptr);
    // Column 1, row 1: directly to the right of the hit area at (0, 1).
    GameBlock* neighbour = BlockAt(1, 1);
    auto* area = world->CreateObject("Lower", board)->AddComponent<BigObjectSupport>();
    area->SetMainObject(main);
    area->SetPosition({0, 1});

    area->BigBallDamaged_Master(false);
    // For a relic the area at (0, 1) first crushes its neighbours, among them the main part at (0,
    // 0), which records "Big"; the hit passed on then adds "Damaged". A boss or mob gets only the
    // second, a normal block neither.
    EXPECT_EQ(main->calls, c.afterMaster) << static_cast<int>(c.mainKind);
    EXPECT_EQ(neighbour->GetObject().IsDestroyed(), c.neighbourCrushed) << static_cast<int>(c.mainKind);

    // Forgets the master hit, so that the next check sees just the two hits below.
    main->calls.clear();
    area->Damaged(true);
    area->BigBallDamaged(true);  // a plain hit, not a crushing one
    // Unlike the master hit, these pass on for every kind in the table, with the fire flag intact.
    EXPECT_EQ(main->calls, (Calls{"Damaged(fire)", "Damaged(fire)"})) << static_cast<int>(c.mainKind);
    container->blockList.erase(container->blockList.begin());
  }
  auto* orphan = world->CreateObject("Orphan", board)->AddComponent<BigObjectSupport>();
  orphan->Damaged(true);  // no main object: nothing happens
  orphan->BigBallDamaged_Master(true);
}

// Grey and black sound hard, every other breakable colour normal, a
// barricade has its own sound.
class HitSoundTest : public GameBlockTest {
 protected:
  // The backend is installed before the sound manager is created, so that its sources find one in
  // place.
  void SetUp() override {
    GameBlockTest::SetUp();
    engine::Audio::SetBackend(audio.get());
    sound = SoundManager::Create(*world, 4);
  }
  // The world is emptied while the backend is still installed, so audio sources go before what
  // they play through. The fixture owns the backend and hands out only a raw pointer, which must
  // be withdrawn before the fixture is destroyed.
  void TearDown() override {
    world->Clear();
    engine::Audio::SetBackend(nullptr);
    GameBlockTest::TearDown();
  }
  // The one clip the hit played, or "" when none or several.
  std::string PlayedClip() const {
    std::string played;
    for (const auto& ref : sound->SFXSource) {
      engine::AudioSource* source = ref.get();
      if (!source || source->Clip().empty()) continue;
      if (!played.empty()) return "";
      played = source->Clip();
    }
    return played;
  }

  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  SoundManager* sound = nullptr;
};

TEST_F(HitSoundTest, FollowsTheColour) {
  const struct {
    EColor color;
    // A pointer to member names the clip, so the table can be written without a manager and is
    // resolved with sound->*c.clip.
    AudioClip SoundManager::*clip;
  } cases[] = {
      {EColor::RED, &SoundManager::Block_Normal},   {EColor::LIGHTBROWN, &SoundManager::Block_Normal},
      {EColor::BROWN, &SoundManager::Block_Normal}, {EColor::GREY, &SoundManager::Block_Hard},
      {EColor::BLACK, &SoundManager::Block_Hard},   {EColor::BARRICADE, &SoundManager::Barricade},
  };
  // If both clips were the same, the cases below could not tell a hard sound from a normal one.
  ASSERT_NE(sound->Block_Normal, sound->Block_Hard);
  for (const auto& c : cases) {
    GameBlock* block = Build({Obj(0, EID::NORMAL, 3, c.color)});
    ASSERT_NE(block, nullptr);
    // Clips stay on their sources after playing, so those of the previous case and of building the
    // board are wiped first.
    for (const auto& ref : sound->SFXSource) ref->SetClip("");
    block->Damaged(false);
    EXPECT_EQ(block->Property().HP, c.color == EColor::BARRICADE ? 3 : 2);
    EXPECT_EQ(PlayedClip(), sound->*c.clip) << static_cast<int>(c.color);
  }
}

// Breaks with drop templates in place, counted by the objects they create.
class DropRollTest : public GameBlockTest {
 protected:
  // The empty templates create objects that are nothing but a name, which is all the counting
  // needs.
  void SetUp() override {
    GameBlockTest::SetUp();
    container->dropItemObject = {"TestDrop", [](engine::Object&) {}};
    container->dropGoldObject = {"TestCoin", [](engine::Object&) {}};
  }

  // Counts only direct children of the holder and skips those already marked destroyed.
  int Count(const std::string& name) const {
    int n = 0;
    for (engine::Object* child : holder->Children())
      if (child->Name() == name && !child->IsDestroyed()) ++n;
    return n;
  }

  // coinDrops counts breaks that gave coins, while coins counts the coins themselves: a shower of
  // seven adds 1 to coinDrops, 7 to coins and 1 to showers.
  struct Tally {
    int items = 0, coinDrops = 0, coins = 0, showers = 0;
  };

  // Breaks a fresh one-point block the given number of times and sums up what fell. The master hit
  // of a big ball and the plain hit follow different odds, hence the switch.
  Tally BreakMany(int stageNumber, int breaks, bool bigBall) {
    StageStatus::StageNumber = stageNumber;
    Tally tally;
    for (int i = 0; i < breaks; ++i) {
      GameBlock* block = Build({Obj(0, EID::NORMAL, 1, EColor::RED)});
      // Taken after the board is built and before the hit, so the differences below belong to this
      // break alone.
      const int items = Count("TestDrop"), coins = Count("TestCoin");
      if (bigBall)
        block->BigBallDamaged_Master(false);
      else
        block->Damaged(false);
      const int newCoins = Count("TestCoin") - coins;
      tally.items += Count("TestDrop") - items;
      tally.coins += newCoins;
      if (newCoins > 0) ++tally.coinDrops;
      // A break gives no coin, one coin, or a shower of 5 to 9; a count of 2 to 4 would fail here.
      if (newCoins > 1) {
        ++tally.showers;
        EXPECT_GE(newCoins, 5);
        EXPECT_LE(newCoins, 9);
      }
      // Drops are removed after each break, otherwise the holder would grow through thousands of
      // rounds and each count would take longer.
      for (engine::Object* child : holder->Children())
        if (child->Name() == "TestDrop" || child->Name() == "TestCoin") world->Destroy(child);
      world->EndFrame();  // lets the destroyed board go
    }
    return tally;
  }
};

// Stages 1 to 4 drop an item on 5 of 100 rolls and one coin on 5 more;
// from stage 5 on an item on 10, coins on 25, of which 5 in 100 are a shower.
struct OddsCase {
  int stageNumber;
  // Items and coin drops are shares of all breaks, showers a share of the coin drops only.
  double items, coinDrops, showers;
};

class DropOddsTest : public DropRollTest, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(DropOddsTest, FollowTheStageNumber) {
  const OddsCase& c = GetParam();
  Tally t = BreakMany(c.stageNumber, 4000, false);
  // The tolerance leaves room for chance: at 0.05, 4000 breaks should give about 200 items, and
  // 120 to 280 pass.
  EXPECT_NEAR(t.items / 4000.0, c.items, 0.02);
  EXPECT_NEAR(t.coinDrops / 4000.0, c.coinDrops, 0.025);
  if (c.showers == 0)
    EXPECT_EQ(t.showers, 0);  // always one coin
  else
    EXPECT_NEAR(t.showers / static_cast<double>(t.coinDrops), c.showers, 0.03);
}

// Stages 4 and 5 sit on either side of the change in odds, and the name generator puts the stage
// number into each test's name.
INSTANTIATE_TEST_SUITE_P(Stages, DropOddsTest,
                         ::testing::Values(OddsCase{1, 0.05, 0.05, 0}, OddsCase{3, 0.05, 0.05, 0},
                                           OddsCase{4, 0.05, 0.05, 0}, OddsCase{5, 0.10, 0.25, 0.05},
                                           OddsCase{10, 0.10, 0.25, 0.05}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stageNumber); });

TEST_F(DropRollTest, BigBallOddsIgnoreTheStage) {
  for (int stageNumber : {2, 10}) {
    Tally t = BreakMany(stageNumber, 4000, true);
    EXPECT_NEAR(t.items / 4000.0, 0.05, 0.015) << stageNumber;
    EXPECT_NEAR(t.coinDrops / 4000.0, 0.20, 0.03) << stageNumber;
    // At stage 2 a plain hit never gives a shower, so finding one here shows that big balls use
    // their own table.
    EXPECT_GT(t.showers, 0) << stageNumber;
  }
}

TEST_F(DropRollTest, ARunOutDropTimerAlwaysDropsAnItem) {
  // A stage started from its file, so that its drop timer runs.
  std::string xy, ids, hps, colours;
  // Lays 20 blocks in rows of nine: block 10 gets 101, which is row 1, column 1. The separator is
  // left out before the first entry to keep the lists valid JSON.
  for (int i = 0; i < 20; ++i) {
    const char* sep = i ? "," : "";
    xy += sep + std::to_string((i / 9) * 100 + i % 9);
    ids += std::string(sep) + "1";
    hps += std::string(sep) + "1";
    colours += std::string(sep) + "2";
  }
  WriteStage(10, "{\"MapSize\":1,\"MissionData\":[1099],\"ObjectXY\":[" + xy + "],\"ObjectID\":[" + ids +
                     "],\"ObjectHP\":[" + hps + "],\"ObjectColor\":[" + colours + "]}");
  StageStatus::StageNumber = 10;
  // The fixture's idle stage makes way for one that loads the file, so the stage member must not
  // be used from here on.
  world->Destroy(&stage->GetObject());
  auto* started = AddStage<RecordingStage>();
  world->Tick(0.1f);
  ASSERT_FALSE(started->LoadFailed());
  started->SetMoveAble(true);
  for (GameBlock* block : blockManager->Blocks()) {
    // 5.2 seconds outlast the 5-second timer, so it has run out before each break and the item no
    // longer depends on the odds.
    Run(5.2f);
    ASSERT_LE(started->DropItemTime(), 0.0f);
    const int before = Count("TestDrop");
    block->Damaged(false);
    EXPECT_EQ(Count("TestDrop"), before + 1);
    EXPECT_FLOAT_EQ(started->DropItemTime(), 5.0f);  // the read restarted it
  }
}

TEST_F(DropRollTest, TheItemFallsFromTheBlockCentre) {
  StageStatus::StageNumber = 10;
  // Find a break that drops an item and check where it lands.
  for (int i = 0; i < 200; ++i) {
    GameBlock* block = Build({Obj(304, EID::NORMAL, 1, EColor::RED)});
    // Read before the hit, while the block is certain to be in place.
    const engine::Vec2 center = block->GetBlockCenter();
    const int before = Count("TestDrop");
    block->Damaged(false);
    // At this stage about one break in ten drops an item, so 200 misses in a row have a chance of
    // roughly one in a billion.
    if (Count("TestDrop") == before) continue;
    // The drop was created by the last hit, which makes it the newest child of the holder.
    engine::Object* drop = holder->Children().back();
    EXPECT_NEAR(drop->WorldPosition().x, center.x, 1e-3);
    EXPECT_NEAR(drop->WorldPosition().y, center.y, 1e-3);
    return;
  }
  FAIL() << "no item in 200 breaks";
}

}  // namespace
}  // namespace game::stage_test
