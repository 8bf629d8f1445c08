/*
 * Follows a relic hit from the strike to its effect on the mission. A counted hit raises the
 * mission progress and score at once and sends a MissionItemRooting to the header icon; the label
 * and the clearing of the stage wait until that flight lands. Further hits are ignored while the
 * damage animation runs. The last fixture removes the animator to check that one strike is still
 * one hit with one sound.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/Backend.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/MissionItemRooting.h"
#include "game/stage/RelicObstacle.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

class RelicTest : public ObstacleFixture {
 protected:
  // Code 3 is column 3, row 0, and the relic also fills the cell below, (3, 1), as its SubPart. A
  // mission entry is kind * 1000 + count: 3002 asks for two relics. With `slots` at 0 there is no
  // header icon to fly to.
  RelicObstacle* Build(std::vector<int> missions, int slots = 2) {
    MakeHeader(slots);
    blockManager->CreateBlocks(1, missions,
                               {Obj(3, EID::RELIC, 1, EColor::RED), Obj(800, EID::NORMAL, 1, EColor::RED)});
    return Only<RelicObstacle>();
  }
  std::vector<MissionItemRooting*> Flights() const { return world->FindObjectsOfType<MissionItemRooting>(); }
  // Until the relic's "Damage" animation has played out.
  void Settle(RelicObstacle* relic) {
    // The limit is two seconds of frames. A failed ASSERT leaves only this helper, so the calling
    // test carries on.
    ASSERT_TRUE(FramesUntil([&] { return !relic->IsDamaged(); }, 120));
  }
};

TEST_F(RelicTest, AHitSendsARelicThatCountsWhenItLands) {
  RelicObstacle* relic = Build({3002});
  ASSERT_NE(relic, nullptr);
  // Fire balls bounce off both cells and count one hit.
  EXPECT_TRUE(relic->FireBallBouns());
  EXPECT_TRUE(relic->SubPart()->FireBallBouns());
  EXPECT_EQ(relic->SubPart()->Position(), std::make_pair(3, 1));
  relic->Damaged(false);
  ASSERT_EQ(Flights().size(), 1u);
  MissionItemRooting* flight = Flights()[0];
  EXPECT_EQ(flight->GetObject().Parent(), missionIcons[0]);
  EXPECT_EQ(flight->Index(), MissionItemRooting::kRelic);
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
  EXPECT_EQ(stage->Score(), 3000);
  EXPECT_EQ(stage->Combo(), 1);
  // The label waits for the landing.
  EXPECT_EQ(Label(0), "0/2");
  Frames(30);
  // Half a second on, the relic is still in the air, although the progress was raised at the hit.
  EXPECT_EQ(Label(0), "0/2");
  ASSERT_TRUE(FramesUntil([&] { return Label(0) == "1/2"; }, 120));
  EXPECT_TRUE(flight->HasLanded());
  EXPECT_EQ(blockManager->RelicDropCount(), 0);
  // It lands on the slot's icon and then goes.
  EXPECT_NEAR(flight->GetObject().WorldPosition().x, missionIcons[0]->WorldPosition().x, 1e-4f);
  Frames(30);
  EXPECT_TRUE(Flights().empty());
}

TEST_F(RelicTest, TheStageClearsOnlyWhenTheLastRelicHasLanded) {
  RelicObstacle* relic = Build({3001});
  relic->Damaged(false);
  // The count is already 1 of 1 here, so only the flight still holds the stage back.
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
  EXPECT_FALSE(stage->IsClear());
  ASSERT_TRUE(FramesUntil([&] { return stage->IsClear(); }, 120));
  EXPECT_EQ(Label(0), "1/1");
  EXPECT_EQ(stage->clears, 1);
}

TEST_F(RelicTest, IgnoresHitsUntilItsDamageAnimationHasPlayedOut) {
  // A target of five keeps the mission open throughout, so the hits that do nothing are refused
  // because of the animation and not because the mission is met.
  RelicObstacle* relic = Build({3005});
  relic->Damaged(false);
  relic->SubPart()->Damaged(false);  // the lower cell is the relic too
  relic->Damaged(true);
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
  EXPECT_EQ(Flights().size(), 1u);
  EXPECT_TRUE(relic->IsDamaged());
  Settle(relic);
  relic->Damaged(false);
  EXPECT_EQ(blockManager->MissionProgress()[0], 2);
  // Two counted hits at 3000 each.
  EXPECT_EQ(stage->Score(), 6000);
}

TEST_F(RelicTest, WithoutAnOpenMissionItOnlyPlaysItsHit) {
  RelicObstacle* relic = Build({1001});
  relic->Damaged(false);
  EXPECT_TRUE(Flights().empty());
  EXPECT_EQ(stage->Score(), 0);
  EXPECT_EQ(stage->Combo(), 1);
  ASSERT_NE(relic->GetComponent<engine::Animator>(), nullptr);
  // The animator needs a frame to enter the state that the hit asked for.
  Frames(1);
  EXPECT_TRUE(relic->GetComponent<engine::Animator>()->IsInState("Damage"));
  Settle(relic);

  // A mission already met sends nothing either.
  relic = Build({3001});
  // This hit meets the mission of one. Both the animation and the flight must then finish, or the
  // next hit could be ignored for the wrong reason and the old flight mistaken for a new one.
  relic->Damaged(false);
  Settle(relic);
  ASSERT_TRUE(FramesUntil([&] { return Flights().empty(); }, 120));
  relic->Damaged(false);
  EXPECT_TRUE(Flights().empty());
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
}

TEST_F(RelicTest, WithoutAHeaderSlotTheRelicCountsAtOnce) {
  RelicObstacle* relic = Build({3001}, 0);
  relic->Damaged(false);
  // No frame has run since the hit: with nothing to wait for, the stage is clear immediately.
  EXPECT_TRUE(Flights().empty());
  EXPECT_EQ(blockManager->RelicDropCount(), 0);
  EXPECT_TRUE(stage->IsClear());
}

TEST_F(RelicTest, ABigBallOnTheLowerHalfHitsTheRelicOnceAndCrushesBesideIt) {
  MakeHeader(1);
  blockManager->CreateBlocks(1, {3003},
                             {Obj(3, EID::RELIC, 1, EColor::RED), Obj(102, EID::NORMAL, 3, EColor::RED),
                              Obj(104, EID::NORMAL, 3, EColor::RED), Obj(203, EID::NORMAL, 3, EColor::RED),
                              Obj(2, EID::NORMAL, 3, EColor::RED)});
  auto* relic = Only<RelicObstacle>();
  // The ball strikes cell (3, 1). Its neighbours at 102, 104 and 203 are crushed despite their
  // three hit points, while the block at 2, which is column 2 in the row above, is only diagonal
  // to it and stays.
  relic->SubPart()->BigBallDamaged_Master(false);
  EXPECT_EQ(blockManager->MissionProgress()[0], 1);
  EXPECT_EQ(Flights().size(), 1u);
  EXPECT_EQ(BlockAt(2, 1), nullptr);
  EXPECT_EQ(BlockAt(4, 1), nullptr);
  EXPECT_EQ(BlockAt(3, 2), nullptr);
  EXPECT_NE(BlockAt(2, 0), nullptr);
}

// Without its animation nothing holds the relic between hits, yet one strike
// of a big ball (which reaches it through both cells) is still one hit.
class RelicWithoutAnimatorTest : public RelicTest {
 protected:
  void SetUp() override {
    RelicTest::SetUp();
    // The backend is handed over as a raw pointer; the fixture keeps ownership.
    engine::Audio::SetBackend(audio.get());
    sound = SoundManager::Create(*world, 12);
  }
  void TearDown() override {
    // The base teardown runs with the backend still set. The pointer must be cleared afterwards,
    // since `audio` dies with the fixture and the global would be left dangling.
    RelicTest::TearDown();
    engine::Audio::SetBackend(nullptr);
  }
  RelicObstacle* BuildBare(std::vector<int> missions) {
    RelicObstacle* relic = Build(std::move(missions));
    relic->SetAnimator(nullptr);
    return relic;
  }
  int RelicSounds() const {
    int n = 0;
    // Counts by the clip a source holds, not by whether it is playing. That is why the strike test
    // blanks the clips before each case.
    for (const auto& ref : sound->SFXSource)
      if (engine::AudioSource* source = ref.get(); source && source->Clip() == sound->Drop_Relic) ++n;
    return n;
  }
  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  SoundManager* sound = nullptr;
};

TEST_F(RelicWithoutAnimatorTest, OneStrikeIsOneHitWithOneSound) {
  struct Case {
    const char* name;
    void (*strike)(RelicObstacle&);
  } cases[] = {
      {"big ball on the lower cell", [](RelicObstacle& r) { r.SubPart()->BigBallDamaged_Master(false); }},
      {"big ball on the upper cell", [](RelicObstacle& r) { r.BigBallDamaged_Master(false); }},
      {"lower then upper cell in one step",
       [](RelicObstacle& r) {
         // No frame passes between these two hits, so they belong to the same strike.
         r.SubPart()->Damaged(false);
         r.Damaged(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& ref : sound->SFXSource)
      if (engine::AudioSource* source = ref.get()) source->SetClip("");
    RelicObstacle* relic = BuildBare({3005});
    stage->SetScore(0);
    c.strike(*relic);
    EXPECT_EQ(blockManager->MissionProgress()[0], 1);
    EXPECT_EQ(Flights().size(), 1u);
    EXPECT_EQ(stage->Score(), 3000);
    EXPECT_EQ(RelicSounds(), 1);
    // The flight must be gone before the next case, which expects to find exactly one.
    ASSERT_TRUE(FramesUntil([&] { return Flights().empty(); }, 120));
  }
}

TEST_F(RelicWithoutAnimatorTest, IsReadyAgainForTheNextStrike) {
  RelicObstacle* relic = BuildBare({3005});
  relic->SubPart()->BigBallDamaged_Master(false);
  // With no animation to wait for, the relic is not left in its damaged state.
  EXPECT_FALSE(relic->IsDamaged());
  // This frame separates the strikes; within one step the second would be taken as part of the
  // first.
  Frames(1);
  relic->SubPart()->BigBallDamaged_Master(false);
  EXPECT_EQ(blockManager->MissionProgress()[0], 2);
  EXPECT_EQ(stage->Score(), 6000);
  EXPECT_EQ(RelicSounds(), 2);
}

}  // namespace
}  // namespace game::stage_test
