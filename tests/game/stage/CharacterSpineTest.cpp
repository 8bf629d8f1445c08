/*
 * Drives the stage character, the start-up logo and the star-state behaviour through real engine
 * worlds and checks what they play or call. The character tests run on the obstacle fixture's
 * world and stage, where a one-shot animation is started by a call, an event or the stage's clear
 * flag and gives way to the idle loop. The other two tests build a bare world and tick it by hand,
 * so their timing depends on the tick lengths chosen here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/stage/CISpine.h"
#include "game/stage/CharacterSpine.h"
#include "game/stage/ObstacleTemplates.h"
#include "game/stage/StageClearAnimEnd.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

class CharacterTest : public ObstacleFixture {
 protected:
  // The base set-up must come first, as it provides the world and the holder used here. The one
  // frame lets the character start, so each test begins with it already idling.
  void SetUp() override {
    ObstacleFixture::SetUp();
    engine::Object* object = CreateStageCharacter(*world, holder, {0, 0}, 0.5f);
    character = object->GetComponent<CharacterSpine>();
    Frames(1);
  }
  // Reads track 0 as text. The suffix tells a loop from a one-shot of the same name, and an empty
  // track gives "".
  std::string Playing() const {
    const engine::TrackEntry* entry = character->Skeleton()->GetCurrent(0);
    return entry ? entry->animation + (entry->loop ? " (loop)" : "") : "";
  }
  CharacterSpine* character = nullptr;
};

TEST_F(CharacterTest, IdlesAndReturnsToIdleAtTheEndOfEachOneShot) {
  ASSERT_NE(character->Skeleton(), nullptr);
  EXPECT_EQ(Playing(), "idle (loop)");
  struct Case {
    std::function<void(CharacterSpine&)> play;
    const char* animation;
    ECharacterAnimation state;
  };
  const Case cases[] = {
      {[](CharacterSpine& s) { s.DeathAnimation(); }, "death", ECharacterAnimation::DEATH},
      {[](CharacterSpine& s) { s.LifeContinueAnimation(); }, "lifeContinue", ECharacterAnimation::CONTINUE},
      {[](CharacterSpine& s) { s.MissionClearAnimation(); }, "missionClear", ECharacterAnimation::MISSION_CLEAR},
      {[](CharacterSpine& s) { s.MissionFailAnimation(); }, "missionFail", ECharacterAnimation::MISSION_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    c.play(*character);
    EXPECT_EQ(Playing(), c.animation);
    EXPECT_EQ(character->State(), c.state);
    // Waiting for idle also resets the character for the next case. The limit of 180 frames makes
    // a one-shot that never ends fail the test instead of hanging it.
    ASSERT_TRUE(FramesUntil([&] { return Playing() == "idle (loop)"; }, 180));
    EXPECT_EQ(character->State(), ECharacterAnimation::IDLE);
  }
}

TEST_F(CharacterTest, OtherEventsAreIgnored) {
  character->DeathAnimation();
  character->HandleEvent({}, {"summon_Start", 0, std::nullopt});
  EXPECT_EQ(Playing(), "death");
  // The end event of another animation still ends "death": the handler does not compare the event
  // with what is playing.
  character->HandleEvent({}, {"missionFail_End", 0, std::nullopt});
  EXPECT_EQ(Playing(), "idle (loop)");
}

TEST_F(CharacterTest, FollowsTheStage) {
  ASSERT_NE(character->GetComponent<CharacterStageCues>(), nullptr);
  stage->SetIsClear(true);
  Frames(1);
  EXPECT_EQ(character->State(), ECharacterAnimation::MISSION_CLEAR);
}

TEST(CISpine, InitPlaysTheLogoOnce) {
  engine::World world;
  engine::Object* logo = world.Instantiate(MakeCILogoTemplate(), nullptr);
  auto* ci = logo->GetComponent<CISpine>();
  ASSERT_NE(ci, nullptr);
  world.Tick(0.1f);
  EXPECT_EQ(ci->Skeleton(), nullptr);  // nothing plays before the boot loader asks
  ci->Init();
  ASSERT_NE(ci->Skeleton(), nullptr);
  const engine::TrackEntry* entry = ci->Skeleton()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation, "ci");
  EXPECT_FALSE(entry->loop);
  bool ended = false;
  ci->Skeleton()->SubscribeEvent([&](const engine::TrackEntry&, const engine::SkeletonEvent& e) {
    // The old value is kept in the expression because further events may arrive in the same tick
    // and must not reset the flag.
    ended = ended || e.name == ci->CIAnimationEnd;
  });
  // At most 30 ticks of 0.1, so the logo has 3 seconds to signal its end.
  for (int i = 0; i < 30 && !ended; ++i) world.Tick(0.1f);
  EXPECT_TRUE(ended);
}

// Stands in for the clear popup.
class FakeClearPopup : public engine::Component, public StarGaugeStarter {
 public:
  std::vector<int> calls;
  void StarInGaugeStart(int num) override { calls.push_back(num); }
};

TEST(StageClearAnimEnd, LeavingAStarStateStartsTheGaugeOnlyOnceTheStarsHaveLanded) {
  engine::World world;
  engine::Object* parent = world.CreateObject("PopupParent");
  auto* popup = world.CreateObject("Popup_MissionClear", parent)->AddComponent<FakeClearPopup>();
  // A sibling without a gauge starter, which the search for the popup has to cope with.
  world.CreateObject("OtherPopup", parent);
  auto* animator = world.CreateObject("Stars")->AddComponent<engine::Animator>();
  animator->AddState("Star_1", engine::AnimationClip("Star_1", 0.5f))
      .AddBehaviour(std::make_unique<StageClearAnimEnd>());
  animator->AddState("Rest", engine::AnimationClip("Rest", 1.0f, true));
  // The exit time is a fraction of the clip, so 1.0 means the end of "Star_1", after 0.5 seconds.
  animator->AddTransition("Star_1", "Rest").AtExitTime(1.0f);
  animator->SetInteger("CntStar", 2);

  world.Tick(0.1f);
  // 0.1 + 0.6 seconds pass the 0.5-second clip, so the state has been left by now.
  world.Tick(0.6f);  // the state is left with "StarAnimEnd" false
  EXPECT_TRUE(popup->calls.empty());
  animator->SetBool("StarAnimEnd", true);
  animator->Play("Star_1");
  world.Tick(0.6f);
  // The value is "CntStar", and the single entry shows that the first exit added no call.
  EXPECT_EQ(popup->calls, std::vector<int>{2});
}

}  // namespace
}  // namespace game::stage_test
