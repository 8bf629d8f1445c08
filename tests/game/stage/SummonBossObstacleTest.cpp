/*
 * Drives a boss frame by frame through a one-boss stage and checks its patrol, its summoning, its
 * damage and the way its death completes the mission. Build creates the stage and stores the boss,
 * Frames advances the world, and the tests then read the boss, the block manager and the stage.
 * Build has to come before anything that uses the boss, which is null until then. Damage counts
 * once a frame, so longer fights go through Hit. The mission advances at the final hit, but the
 * label and the clear follow when the death animation ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Graphic.h"
#include "game/play/TouchBoard.h"
#include "game/stage/SummonBossObstacle.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

// The boss patrols 0.01 world units a frame and sends its mobs off at 0.01.
constexpr float kPatrolStep = 0.01f;
constexpr float kReleaseSpeed = 0.01f;

class BossTest : public ObstacleFixture {
 protected:
  SummonBossObstacle* Build(int bossHP, std::vector<int> missions = {6001}) {
    MakeHeader(2);
    blockManager->CreateBlocks(1, missions, {Obj(3, EID::BOSS, 1, EColor::RED, 0, bossHP)});
    boss = Only<SummonBossObstacle>();
    return boss;
  }
  // One hit per frame.
  void Hit(int times) {
    // The frame after a hit opens the boss to the next one. Without it, Hit(19) would add 1 to the
    // total instead of 19.
    for (int i = 0; i < times; ++i) {
      boss->Damaged(false);
      Frames(1);
    }
  }
  std::string Playing() const {
    const engine::TrackEntry* entry = boss->Skeleton()->GetCurrent(0);
    // An idle track gives an empty string, so a comparison with an animation name fails cleanly
    // instead of reading through null.
    return entry ? entry->animation : "";
  }
  TouchBoard* AddTouchBoard(bool launched) {
    auto* touch = world->CreateObject("Touch")->AddComponent<TouchBoard>();
    touch->SetIsStart(launched);
    return touch;
  }

  SummonBossObstacle* boss = nullptr;
};

TEST_F(BossTest, MovesOntoTheBoardKeepingItsPlaceAndIdles) {
  Build(5);
  ASSERT_NE(boss, nullptr);
  // World space is compared because the boss changes parent, which changes what its local position
  // means. Only y is checked, since the patrol moves x.
  const engine::Vec3 before = boss->GetObject().WorldPosition();
  Frames(1);
  EXPECT_EQ(boss->GetObject().Parent(), blockManager->Board());
  EXPECT_NEAR(boss->GetObject().WorldPosition().y, before.y, 1e-5f);
  EXPECT_EQ(Playing(), "idle");
  EXPECT_TRUE(boss->FireBallBouns());
}

TEST_F(BossTest, DiesAtExactlyItsBossHitPointsAndClearsAtTheEndOfItsDeath) {
  Build(20);
  Frames(1);
  Hit(19);
  EXPECT_EQ(boss->TotalDamage(), 19);
  EXPECT_FALSE(boss->IsDead());
  EXPECT_NEAR(boss->HPGauge()->FillAmount(), 1.0f / 20, 1e-5f);
  // The burst is checked as a difference, so bursts already in the world do not matter.
  const int bursts = Count("Burst_Boss");
  boss->Damaged(false);
  engine::Ref<SummonBossObstacle> watchedBoss(boss);  // freed once destroyed
  EXPECT_TRUE(boss->IsDead());
  EXPECT_EQ(Playing(), "death");
  EXPECT_EQ(Count("Burst_Boss"), bursts + 1);
  EXPECT_EQ(stage->Score(), 5000);
  EXPECT_EQ(stage->Combo(), 0);  // no combo, no points per hit
  EXPECT_NEAR(boss->HPGauge()->FillAmount(), 0.0f, 1e-6f);
  // The mission has advanced, but the label and the clear wait for death_End.
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
  EXPECT_EQ(Label(0), "0/1");
  EXPECT_FALSE(stage->IsClear());
  Frames(60);
  EXPECT_FALSE(stage->IsClear());
  // Hits during the death count for nothing.
  boss->Damaged(false);
  // Sixty frames have passed since the final hit, so it is the death and not the once-a-frame
  // limit that keeps the total at 20.
  EXPECT_EQ(boss->TotalDamage(), 20);
  ASSERT_TRUE(FramesUntil([&] { return stage->IsClear(); }, 120));
  EXPECT_EQ(Label(0), "1/1");
  EXPECT_EQ(stage->scoreAtClear, 5000);
  EXPECT_FALSE(boss->HPGauge()->GetObject().Parent()->ActiveSelf());
  // Then its own "Death" fades it out and removes it.
  ASSERT_TRUE(FramesUntil([&] { return !watchedBoss; }, 60));
}

TEST_F(BossTest, TwoHitsInOneFrameCountOnce) {
  Build(3);
  Frames(1);
  // Three calls through two kinds of damage share one limit for the frame: the total is 1, and
  // becomes 2 only after the next frame.
  boss->Damaged(false);
  boss->Damaged(true);
  boss->BigBallDamaged_Master(false);
  EXPECT_EQ(boss->TotalDamage(), 1);
  Frames(1);
  boss->BigBallDamaged(false);
  EXPECT_EQ(boss->TotalDamage(), 2);
}

TEST_F(BossTest, WithBossHitPointsZeroItCanNeverBeDefeated) {
  Build(0);
  Frames(1);
  Hit(5);
  EXPECT_EQ(boss->TotalDamage(), 5);
  EXPECT_FALSE(boss->IsDead());
}

TEST_F(BossTest, PatrolsAndCountsDownOnlyOnceTheBallIsLaunched) {
  TouchBoard* touch = AddTouchBoard(false);
  Build(5);
  Frames(2);
  const float timer = boss->SummonTimer();
  const float x = boss->GetObject().WorldPosition().x;
  Frames(60);
  // Exact comparison on purpose: before the launch the timer and the position must not be written
  // at all.
  EXPECT_EQ(boss->SummonTimer(), timer);
  EXPECT_EQ(boss->GetObject().WorldPosition().x, x);
  touch->SetIsStart(true);
  Frames(1);
  // The absolute value leaves the direction of the patrol open.
  EXPECT_NEAR(std::abs(boss->GetObject().WorldPosition().x - x), kPatrolStep, 1e-5f);
  EXPECT_NEAR(boss->SummonTimer(), timer - kFrame, 1e-5f);
  // Item mode: ten times slower.
  stage->SetItemable(true);
  const float x2 = boss->GetObject().WorldPosition().x, timer2 = boss->SummonTimer();
  Frames(1);
  EXPECT_NEAR(std::abs(boss->GetObject().WorldPosition().x - x2), kPatrolStep * 0.1f, 1e-6f);
  EXPECT_NEAR(boss->SummonTimer(), timer2 - kFrame * 0.1f, 1e-6f);
  // A pausing popup stops both.
  stage->OnPopup();
  const float x3 = boss->GetObject().WorldPosition().x;
  Frames(10);
  EXPECT_EQ(boss->GetObject().WorldPosition().x, x3);
}

TEST_F(BossTest, TurnsAtTheEdgesOfTheBoard) {
  Build(5);
  Frames(1);
  // The limits 0 and W - w are in the board's local units and treat local x as the boss's left
  // edge.
  const float W = blockManager->Board()->Size().x, w = boss->GetObject().Size().x;
  float lo = 1e9f, hi = -1e9f;
  // Well short of the first summon.
  boss->summonDelay_Min = boss->summonDelay_Max = 1000;
  for (int i = 0; i < 60 * 7; ++i) {
    Frames(1);
    if (boss->IsSummoning()) break;
    const float x = boss->GetObject().LocalPosition().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // The patrol step is in world units, so it is divided by the board's scale to compare with local
  // x. One step past an edge is allowed, as the boss may cross it before it turns.
  const float step = kPatrolStep / boss->GetObject().Parent()->WorldScale().x;
  EXPECT_GE(lo, -step - 1e-3f);
  EXPECT_LE(hi, W - w + step + 1e-3f);
}

TEST_F(BossTest, SummonsAFanOfSixMobsEveryEightToTenSeconds) {
  Build(5);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return boss->IsSummoning(); }, 60 * 11));
  EXPECT_EQ(Playing(), "summon");
  // Summoning stops the patrol.
  const float x = boss->GetObject().WorldPosition().x;
  ASSERT_TRUE(FramesUntil([&] { return !LiveMobs().empty(); }, 120));
  EXPECT_EQ(boss->GetObject().WorldPosition().x, x);
  std::vector<MobObstacle*> mobs = LiveMobs();
  ASSERT_EQ(mobs.size(), 6u);
  const engine::Vec3 at = boss->GetObject().LocalPosition();
  for (size_t i = 0; i < mobs.size(); ++i) {
    SCOPED_TRACE(i);
    // Mob 0 has 90 degrees, which gives (-1, 0), straight left. Mob 1 has 126 degrees, about
    // (-0.81, -0.59), and mob 5 has 270 degrees, straight right, so the fan opens downwards.
    const float a = (36.0f * i + 90.0f) * engine::kDegToRad;
    const engine::Vec2 expected = engine::Vec2{-std::sin(a), std::cos(a)} * kReleaseSpeed;
    EXPECT_NEAR(mobs[i]->MoveForce().x, expected.x, 1e-6f);
    EXPECT_NEAR(mobs[i]->MoveForce().y, expected.y, 1e-6f);
    EXPECT_GE(mobs[i]->ChangeDelay(), 3.0f);
    EXPECT_LE(mobs[i]->ChangeDelay(), 8.0f);
    EXPECT_NEAR(mobs[i]->GetObject().LocalPosition().x, at.x + 84, 1e-3f);
    EXPECT_NEAR(mobs[i]->GetObject().LocalPosition().y, at.y - 230, 1e-3f);
    EXPECT_EQ(mobs[i]->GetObject().LocalScale(), boss->GetObject().LocalScale());
  }
  // First left, last right.
  EXPECT_LT(mobs[0]->MoveForce().x, 0);
  EXPECT_GT(mobs[5]->MoveForce().x, 0);
  ASSERT_TRUE(FramesUntil([&] { return !boss->IsSummoning(); }, 120));
  EXPECT_EQ(Playing(), "idle");
  // The next countdown starts from at least 8 seconds, and up to 1.6 of them may have run when the
  // summon ends, which leaves 6.4.
  EXPECT_GE(boss->SummonTimer(), 8.0f - 1.6f);
}

TEST_F(BossTest, APopupDuringTheReleaseHoldsBackTheRemainingMobs) {
  Build(5);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return boss->IsSummoning(); }, 60 * 11));
  // Pause just before the release: every mob waits for the popup to close.
  ASSERT_TRUE(FramesUntil([&] { return boss->Skeleton()->GetCurrent(0)->time >= 0.55f; }, 120));
  stage->OnPopup();
  Frames(60);
  EXPECT_TRUE(LiveMobs().empty());
  stage->OffPopup();
  Frames(2);
  EXPECT_EQ(LiveMobs().size(), 6u);
}

TEST_F(BossTest, ABossOnlyStageClearsAtDeathEndNotAtTheFinalHit) {
  Build(1);
  Frames(1);
  boss->Damaged(false);
  EXPECT_FALSE(stage->IsClear());
  EXPECT_EQ(Label(0), "0/1");
  EXPECT_EQ(blockManager->BossDeathCount(), 1);
  int frames = 0;
  // The cap of 300 frames makes a clear that never comes fail the test instead of hanging it.
  while (!stage->IsClear() && frames < 300) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(stage->IsClear());
  // The death animation lasts two seconds.
  EXPECT_NEAR(frames * kFrame, 2.0f, 2 * kFrame);
  EXPECT_EQ(Label(0), "1/1");
  EXPECT_EQ(blockManager->BossDeathCount(), 0);
}

TEST_F(BossTest, WithoutASkeletonTheDeathEndsAtOnce) {
  Build(1);
  boss->Skeleton()->GetObject().SetActive(true);
  world->DestroyComponent(boss->Skeleton());
  Frames(1);
  boss->Damaged(false);
  // No frame runs between the hit and this check: without an animation there is no end to wait
  // for, so the clear happens inside Damaged.
  EXPECT_TRUE(stage->IsClear());
}

}  // namespace
}  // namespace game::stage_test
