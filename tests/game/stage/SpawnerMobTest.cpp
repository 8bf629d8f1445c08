/*
 * Checks the spawner and the mobs it releases. Summon starts an animation which creates the mob at
 * a set moment, while CreateMob makes one directly, and most mob tests use that shortcut. A mob
 * then wanders, is paused or slowed by the stage, and on its last hit pays out, bursts and lingers
 * briefly in a dying state. Several checks run a frame first, since a new mob joins the board's
 * list and draws its direction in play.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/SpawnerObstacle.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

// A mob wanders at 0.008 world units a frame.
constexpr float kWanderSpeed = 0.008f;

class SpawnerMobTest : public ObstacleFixture {
 protected:
  // Code 304 puts the spawner at column 4, row 3, with its SubPart in the row below. The other
  // block, 1200, sits at column 0, row 12, the bottom row of a size 1 board.
  SpawnerObstacle* Build(std::vector<int> missions = {1001}, int mapSize = 1) {
    MakeHeader(2);
    blockManager->CreateBlocks(
        mapSize, missions, {Obj(304, EID::SPAWNER, 1, EColor::RED), Obj(1200, EID::NORMAL, 1, EColor::RED)});
    return Only<SpawnerObstacle>();
  }
};

TEST_F(SpawnerMobTest, RegistersWithTheBoardAndOnlyClangsWhenHit) {
  SpawnerObstacle* spawner = Build();
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  EXPECT_EQ(blockManager->SpawnerCount(), 1);
  EXPECT_TRUE(spawner->FireBallBouns());
  EXPECT_TRUE(spawner->SubPart()->FireBallBouns());
  EXPECT_EQ(spawner->SubPart()->Position(), std::make_pair(4, 4));
  spawner->Damaged(false);
  spawner->SubPart()->Damaged(true);
  spawner->BigBallDamaged(false);
  EXPECT_FALSE(spawner->IsDestroyed());
  // Hits on either cell leave the combo at zero as well as the score.
  EXPECT_EQ(stage->Score(), 0);
  EXPECT_EQ(stage->Combo(), 0);
}

TEST_F(SpawnerMobTest, TheSummonAnimationReleasesAMobOnTheSpawnerAtBoardScale) {
  SpawnerObstacle* spawner = Build({1001}, 5);
  Frames(1);
  // Summon creates nothing itself; the mob comes from a later point in the animation.
  spawner->Summon();
  EXPECT_TRUE(LiveMobs().empty());  // not before the animation's moment
  ASSERT_TRUE(FramesUntil([&] { return !LiveMobs().empty(); }, 60));
  ASSERT_EQ(LiveMobs().size(), 1u);
  MobObstacle* mob = LiveMobs()[0];
  EXPECT_EQ(mob->GetObject().Parent(), blockManager->Board());
  EXPECT_EQ(mob->Property().ID, EID::MOB);
  EXPECT_EQ(mob->Property().HP, 1);
  EXPECT_EQ(mob->GetImage()->Picture(), "art/obstacles/mob.svg");
  // It stands where the spawner is, at the board's scale.
  EXPECT_NEAR(mob->GetObject().WorldScale().x, mob->GetObject().WorldScale().y, 1e-6f);
  EXPECT_NEAR(mob->GetObject().WorldScale().x, spawner->GetObject().WorldScale().y, 1e-6f);
  Frames(1);
  EXPECT_EQ(blockManager->Mobs().size(), 1u);
}

TEST_F(SpawnerMobTest, ASpawnerWithoutAnimatorIgnoresSummon) {
  SpawnerObstacle* spawner = Build();
  spawner->SetAnimator(nullptr);
  spawner->Summon();
  Frames(60);
  EXPECT_TRUE(LiveMobs().empty());
  // Called directly, it still makes a mob.
  EXPECT_NE(spawner->CreateMob(), nullptr);
}

TEST_F(SpawnerMobTest, AMobWandersInsideTheBoard) {
  SpawnerObstacle* spawner = Build({1001}, 5);
  MobObstacle* mob = spawner->CreateMob();
  ASSERT_NE(mob, nullptr);
  engine::Object& self = mob->GetObject();
  const engine::Vec2 board = blockManager->Board()->Size();
  // The bounds below treat the position as the mob's top left corner with y pointing up. x
  // therefore runs from 0 to the board width less w, and y from 0 down to h less the board height.
  const float w = self.Size().x * self.LocalScale().x, h = self.Size().y * self.LocalScale().y;
  const engine::Vec3 first = self.LocalPosition();
  bool moved = false;
  // 2400 frames, or 40 seconds of play, give the mob time to reach the walls and turn many times.
  for (int i = 0; i < 60 * 40; ++i) {
    Frames(1);
    const engine::Vec3 p = self.LocalPosition();
    moved = moved || p.x != first.x || p.y != first.y;
    // One step of slack: the wall check comes before the move.
    const float slack = 2.0f;
    ASSERT_GE(p.x, -slack) << i;
    ASSERT_LE(p.x, board.x - w + slack) << i;
    ASSERT_GE(p.y, h - board.y - slack) << i;
    ASSERT_LE(p.y, slack) << i;
    // Its first direction is drawn in its first frame of play.
    if (i > 1) {
      ASSERT_NEAR(mob->MoveForce().Length(), kWanderSpeed, 1e-5f) << i;
    }
  }
  EXPECT_TRUE(moved);
}

TEST_F(SpawnerMobTest, AMobStandsStillWhilePlayIsPausedAndSlowsInItemMode) {
  SpawnerObstacle* spawner = Build();
  MobObstacle* mob = spawner->CreateMob();
  // Lets the mob draw its first direction, without which the later distances would be zero for the
  // wrong reason.
  Frames(2);
  auto travel = [&](int frames) {
    const engine::Vec3 p = mob->GetObject().WorldPosition();
    Frames(frames);
    return (mob->GetObject().WorldPosition() - p).xy().Length();
  };
  stage->OnPopup();
  EXPECT_EQ(travel(30), 0.0f);
  stage->OffPopup();
  // Measured over a single frame, because a turn within a longer stretch would make the straight
  // distance shorter than the path.
  EXPECT_NEAR(travel(1), kWanderSpeed, 1e-5f);
  stage->SetItemable(true);
  // Item mode leaves a tenth of the speed: 0.008 becomes 0.0008 a frame.
  EXPECT_NEAR(travel(1), kWanderSpeed * 0.1f, 1e-5f);
}

TEST_F(SpawnerMobTest, ADeadMobCountsWhenItsBurstAppearsAndGoesAfterAFifthOfASecond) {
  struct Case {
    const char* name;
    int hp;
    bool fire;
  } cases[] = {{"normal hit, 1 point", 1, false}, {"fire ball, 3 points", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnerObstacle* spawner = Build({7002});
    MobObstacle* mob = spawner->CreateMob();
    // The fire case must remove all three points in one hit for the mob to die.
    mob->Property().HP = c.hp;
    Frames(1);
    ASSERT_EQ(blockManager->Mobs().size(), 1u);
    // A burst from the previous case may still be playing, so the check is for one more than
    // before.
    const int bursts = Count("Burst_Mob");
    stage->SetCombo(1);
    mob->Damaged(c.fire);
    EXPECT_TRUE(mob->IsDying());
    EXPECT_EQ(Count("Burst_Mob"), bursts + 1);
    EXPECT_EQ(Label(0), "1/2");
    EXPECT_TRUE(blockManager->Mobs().empty());
    EXPECT_EQ(stage->Combo(), 2);
    // The combo rises from 1 to 2 before the score is worked out, and the mob's full points count:
    // 100 * 1 * 2 = 200, and 100 * 3 * 2 = 600.
    EXPECT_EQ(stage->Score(), 100 * c.hp * 2);
    EXPECT_NEAR(mob->GetComponent<engine::Animator>()->Speed(), 0.0f, 0);
    engine::Ref<MobObstacle> watched(mob);  // freed once destroyed
    // A fifth of a second is 12 frames, so the mob is still there after 6 and gone after 13.
    Frames(6);                              // 0.1 s
    EXPECT_TRUE(watched);
    Frames(7);
    EXPECT_FALSE(watched);
  }
}

// Two fire balls (or a ball after a missile) can reach a mob within its last
// fifth of a second: the second hit must pay nothing and burst nothing.
TEST_F(SpawnerMobTest, ADyingMobTakesNoMoreHits) {
  struct Case {
    const char* name;
    void (*hit)(MobObstacle&);
  } cases[] = {
      {"fire ball", [](MobObstacle& m) { m.Damaged(true); }},
      {"normal ball", [](MobObstacle& m) { m.Damaged(false); }},
      {"big ball", [](MobObstacle& m) { m.BigBallDamaged_Master(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpawnerObstacle* spawner = Build({7002});
    MobObstacle* mob = spawner->CreateMob();
    Frames(1);
    stage->SetCombo(1);
    // The first hit takes the only point, raises the combo to 2 and scores 200. The values checked
    // after the second hit are these same ones.
    mob->Damaged(true);
    ASSERT_TRUE(mob->IsDying());
    Frames(3);
    const int bursts = Count("Burst_Mob");
    c.hit(*mob);
    EXPECT_EQ(Count("Burst_Mob"), bursts);
    EXPECT_EQ(stage->Combo(), 2);
    EXPECT_EQ(stage->Score(), 200);
    EXPECT_EQ(mob->Property().HP, 0);
    EXPECT_EQ(Label(0), "1/2");
    engine::Ref<MobObstacle> watched(mob);
    Frames(12);
    EXPECT_FALSE(watched);
  }
}

TEST_F(SpawnerMobTest, ATwoPointMobSurvivesOneNormalHit) {
  SpawnerObstacle* spawner = Build({7001});
  MobObstacle* mob = spawner->CreateMob();
  mob->Property().HP = 2;
  Frames(1);
  // On a mob a big ball costs one point like a normal hit, so it goes from 2 to 1 and stays alive.
  mob->BigBallDamaged_Master(false);
  EXPECT_FALSE(mob->IsDying());
  EXPECT_EQ(mob->Property().HP, 1);
  EXPECT_EQ(Label(0), "0/1");
  mob->Damaged(false);
  EXPECT_TRUE(mob->IsDying());
  // Unlike a relic, a mob has no flight to wait for: the stage clears on the killing hit.
  EXPECT_TRUE(stage->IsClear());
}

}  // namespace
}  // namespace game::stage_test
