/*
 * Plays short keyframed clips on a three-object skeleton and checks the poses, events and
 * completions that follow. The fixture defines the clips and subscribes two handlers that write
 * into one shared list of lines, which tests read and empty between steps. A typical test sets or
 * queues a clip on a numbered track, moves time on with Step() and compares bone values with
 * interpolation worked out by hand. A clip must be defined before it is set, since setting an
 * unknown name fails and leaves the track alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"

namespace {

using engine::AnimationClip;
using engine::AnimProperty;
using engine::Image;
using engine::Object;
using engine::SkeletonAnimation;
using engine::SkeletonEvent;
using engine::TrackEntry;
using engine::World;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A boss-like skeleton: a body and an arm, each drawn by its own image.
class SkeletonAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetCapture(&log);
    root = world.CreateObject("boss");
    body = world.CreateObject("body", root);
    body->AddComponent<Image>()->SetPicture("art/boss/boss_body.svg");
    arm = world.CreateObject("arm_l", body);
    arm->AddComponent<Image>()->SetPicture("art/boss/boss_arm_l.svg");
    // The 5 differs from idle's 0 at time 0, so a test can tell the setup pose from idle's first
    // pose.
    arm->SetLocalRotation(5);
    skel = root->AddComponent<SkeletonAnimation>();
    // Paths start below the object that holds the component. The arm turns from 0 to 20 in half a
    // second and back, so 0.25 s gives 10, and the equal first and last keys let the loop join
    // without a jump.
    skel->DefineAnimation(AnimationClip("idle", 1, true)
                              .Rotation("body/arm_l", 0, 0)
                              .Rotation("body/arm_l", 0.5f, 20)
                              .Rotation("body/arm_l", 1, 0));
    skel->DefineAnimation(AnimationClip("summon", 1)
                              .Key("body", AnimProperty::ScaleX, 0, 1)
                              .Key("body", AnimProperty::ScaleX, 1, 1.5f)
                              .Event(0.5f, "summon_Start")
                              .Event(1, "summon_End"));
    skel->DefineAnimation(
        AnimationClip("death", 2).Alpha("body", 0, 1).Alpha("body", 2, 0).Event(2, "death_End"));
    // With a single key there is nothing to blend towards, so the arm reads 90 from time 0 on.
    skel->DefineAnimation(AnimationClip("point", 0.5f).Rotation("body/arm_l", 0, 90));
    // Events and completions go into the same list, so their order relative to each other is
    // checked too.
    skel->SubscribeEvent(
        [this](const TrackEntry& t, const SkeletonEvent& e) { lines.push_back(t.animation + " " + e.name); });
    skel->SubscribeComplete([this](const TrackEntry& t) { lines.push_back(t.animation + " complete"); });
  }
  // The capture points at a fixture member, so it has to end before the fixture is destroyed.
  void TearDown() override { engine::Log::SetCapture(nullptr); }

  // Clearing after the copy makes each comparison see just what was sent since the last call.
  std::vector<std::string> Take() {
    auto out = lines;
    lines.clear();
    return out;
  }

  std::string log;
  std::vector<std::string> lines;
  // Members are destroyed in reverse order, so the world goes before the lines and the log that
  // its handlers and messages write to.
  World world;
  Object* root = nullptr;
  Object* body = nullptr;
  Object* arm = nullptr;
  SkeletonAnimation* skel = nullptr;
};

TEST_F(SkeletonAnimationTest, ALoopingAnimationCompletesAtEveryPass) {
  ASSERT_TRUE(skel->SetAnimation(0, "idle", true));
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 0);  // applied at once
  skel->Step(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 10);
  // Time goes 0.25, 1.25, 2.25 and passes the loop ends at 1 and 2, hence two completions. The
  // entry's time is not wrapped; the pose is, and 2.25 reads as 0.25, which is 10 again.
  skel->Step(1);
  skel->Step(1);
  EXPECT_THAT(Take(), ElementsAre("idle complete", "idle complete"));
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->time, 2.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 10);
}

TEST_F(SkeletonAnimationTest, AOneShotSendsItsEventsCompletesOnceAndHoldsItsLastPose) {
  skel->SetAnimation(0, "summon", false);
  skel->Step(0.5f);
  EXPECT_THAT(Take(), ElementsAre("summon summon_Start"));
  // This step runs from 0.5 to 1.25. The event at 0.5 must not go out twice, and the one at the
  // clip's end comes before the completion.
  skel->Step(0.75f);
  EXPECT_THAT(Take(), ElementsAre("summon summon_End", "summon complete"));
  skel->Step(3);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1.5f);
  ASSERT_NE(skel->GetCurrent(0), nullptr);
  EXPECT_EQ(skel->GetCurrent(0)->animation, "summon");
}

TEST_F(SkeletonAnimationTest, AnEventHandlerCanSetTheNextAnimationAndTheBonesReturnToTheirSetupPose) {
  // The boss: summon_End starts idle again.
  skel->SubscribeEvent([this](const TrackEntry&, const SkeletonEvent& e) {
    if (e.name == "summon_End") skel->SetAnimation(0, "idle", true);
  });
  skel->SetAnimation(0, "summon", false);
  skel->Step(0.75f);
  // Three quarters of the way from 1 to 1.5.
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1.375f);
  Take();
  skel->Step(0.5f);
  // The summon's own completion is not sent: the handler replaced it first.
  EXPECT_THAT(Take(), ElementsAre("summon summon_End"));
  EXPECT_EQ(skel->GetCurrent(0)->animation, "idle");
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1);  // idle does not drive the body
  // The summon overran by 0.25 s, but a clip set by a handler starts at 0: after this step the arm
  // is at idle's 0.25 s value, 10, not the 20 of 0.5 s.
  skel->Step(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 10);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(SkeletonAnimationTest, AQueuedAnimationStartsWhenTheCurrentCompletesWithTheTimeLeftOver) {
  skel->SetAnimation(0, "summon", false);
  skel->AddAnimation(0, "idle", true);
  skel->Step(0.75f);
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1.375f);
  // The summon reaches 1.25, so 0.25 s is left over. Unlike a clip set from a handler, the queued
  // one receives it and is already posed at 0.25.
  skel->Step(0.5f);
  EXPECT_THAT(Take(), ElementsAre("summon summon_Start", "summon summon_End", "summon complete"));
  ASSERT_NE(skel->GetCurrent(0), nullptr);
  EXPECT_EQ(skel->GetCurrent(0)->animation, "idle");
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->time, 0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 10);
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1);
}

TEST_F(SkeletonAnimationTest, QueuedEntriesWaitTheirDelay) {
  skel->AddAnimation(1, "idle", true, 0.5f);  // an empty track: starts after the delay
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 5);
  skel->Step(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 5);
  // Of this 0.5 s, 0.25 uses up the rest of the delay and 0.25 plays. Until then the arm keeps its
  // setup rotation.
  skel->Step(0.5f);
  EXPECT_FLOAT_EQ(skel->GetCurrent(1)->time, 0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 10);

  skel->SetAnimation(0, "summon", false);
  skel->AddAnimation(0, "death", false, 0.5f);
  skel->Step(1.25f);  // summon ends; death waits 0.25 more
  // A waiting entry is already the current one; its delay counts down while its time stands still.
  EXPECT_EQ(skel->GetCurrent(0)->animation, "death");
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->delay, 0.25f);
  skel->Step(0.5f);
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->time, 0.25f);
}

TEST_F(SkeletonAnimationTest, AddingAfterAFinishedOneShotStartsAtOnce) {
  skel->SetAnimation(0, "summon", false);
  skel->Step(2);
  // No Step() follows, so the queued clip must be posed within this call, which also takes the
  // body back from the held 1.5 to 1.
  skel->AddAnimation(0, "idle", true);
  EXPECT_EQ(skel->GetCurrent(0)->animation, "idle");
  EXPECT_FLOAT_EQ(body->LocalScale().x, 1);
}

TEST_F(SkeletonAnimationTest, UnknownAnimationsAndNegativeTracksChangeNothing) {
  skel->SetAnimation(0, "idle", true);
  // Names are case-sensitive, and a failed call must leave the playing entry in place.
  EXPECT_FALSE(skel->SetAnimation(0, "Idle", true));
  EXPECT_FALSE(skel->AddAnimation(0, "nope", false));
  EXPECT_FALSE(skel->SetAnimation(-1, "idle", true));
  EXPECT_EQ(skel->GetCurrent(0)->animation, "idle");
  EXPECT_EQ(skel->GetCurrent(-1), nullptr);
  EXPECT_EQ(skel->GetCurrent(7), nullptr);
  EXPECT_THAT(log, HasSubstr("cannot set animation \"Idle\""));
  EXPECT_THAT(log, HasSubstr("cannot queue animation \"nope\""));
}

TEST_F(SkeletonAnimationTest, LaterTracksAreAppliedOverEarlierOnes) {
  skel->SetAnimation(0, "idle", true);
  skel->SetAnimation(1, "point", false);
  // At 0.25 s idle alone would give 10; the higher track writes last and wins.
  skel->Step(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 90);
  skel->ClearTrack(1);
  // With track 1 empty, idle shows through at 0.5 s, its peak of 20.
  skel->Step(0.25f);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 20);
}

TEST_F(SkeletonAnimationTest, EventsAtTimeZeroGoOutOnTheFirstStepOnly) {
  skel->DefineAnimation(AnimationClip("blink", 1).Event(0, "start"));
  skel->SetAnimation(0, "blink", false);
  EXPECT_THAT(Take(), IsEmpty());
  // The first step has to include its own start time, or an event at 0 would be lost; the second
  // must not, or it would repeat.
  skel->Step(0.25f);
  skel->Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("blink start"));
}

TEST_F(SkeletonAnimationTest, UnsubscribedHandlersHearNothing) {
  int heard = 0;
  int id = skel->SubscribeEvent([&](const TrackEntry&, const SkeletonEvent&) { ++heard; });
  int done = skel->SubscribeComplete([&](const TrackEntry&) { ++heard; });
  skel->UnsubscribeEvent(id);
  skel->UnsubscribeComplete(done);
  skel->SetAnimation(0, "summon", false);
  skel->Step(2);
  EXPECT_EQ(heard, 0);
  EXPECT_THAT(Take(), ElementsAre("summon summon_Start", "summon summon_End", "summon complete"));
}

TEST_F(SkeletonAnimationTest, AHandlerThatDestroysTheSkeletonEndsTheStepSafely) {
  skel->SubscribeEvent([this](const TrackEntry&, const SkeletonEvent& e) {
    if (e.name == "death_End") world.Destroy(root);
  });
  skel->SetAnimation(0, "death", false);
  skel->SetAnimation(1, "idle", true);
  // Three seconds would also complete death and several passes of idle on track 1. One line in the
  // list shows that the step stops once a handler has destroyed the object.
  skel->Step(3);
  EXPECT_TRUE(root->IsDestroyed());
  EXPECT_THAT(Take(), ElementsAre("death death_End"));
  skel->Step(1);
  world.Tick(0.02f);
}

TEST_F(SkeletonAnimationTest, TimeScaleAndSpeedSourceMultiplyTheFrameTime) {
  skel->SetAnimation(0, "idle", true);
  skel->SetTimeScale(0.5f);
  // Captured by reference, so changing it later changes the speed of the next tick.
  float slow = 0.5f;
  skel->SetSpeedSource([&] { return slow; });
  world.Tick(0.25f);
  // 0.25 × 0.5 × 0.5 = 0.0625.
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->time, 0.0625f);
  slow = 0;
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(skel->GetCurrent(0)->time, 0.0625f);
}

TEST_F(SkeletonAnimationTest, SetupPoseRestoresPicturesColoursAndActiveFlags) {
  skel->DefineAnimation(AnimationClip("hurt", 1)
                            .Picture("body", 0, "art/boss/boss_hurt.svg")
                            .Active("body/arm_l", 0, false)
                            .Alpha("body", 0, 0.5f));
  skel->SetAnimation(0, "hurt", false);
  EXPECT_EQ(body->GetComponent<Image>()->Picture(), "art/boss/boss_hurt.svg");
  EXPECT_FALSE(arm->ActiveSelf());
  // The clip keys the body's alpha, yet it is read from the arm's image: alpha carries down to
  // child images.
  EXPECT_FLOAT_EQ(arm->GetComponent<Image>()->Alpha(), 0.5f);
  // Idle keys none of what hurt changed, so these values can come back only through the setup
  // pose.
  skel->SetAnimation(0, "idle", true);
  EXPECT_EQ(body->GetComponent<Image>()->Picture(), "art/boss/boss_body.svg");
  EXPECT_TRUE(arm->ActiveSelf());
  EXPECT_FLOAT_EQ(arm->GetComponent<Image>()->Alpha(), 1);
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 0);  // idle's own value
  skel->ClearTracks();
  skel->SetToSetupPose();
  EXPECT_FLOAT_EQ(arm->LocalRotation(), 5);
}

TEST(SkeletonDefinitionTest, NamesListAndReplacement) {
  std::string log;
  engine::Log::SetCapture(&log);
  World world;
  auto* skel = world.CreateObject("c")->AddComponent<SkeletonAnimation>();
  skel->DefineAnimation(AnimationClip("idle", 1));
  skel->DefineAnimation(AnimationClip("death", 1));
  // Defining a name again replaces the clip: the list keeps one idle, now 2 s long. Names come
  // back sorted, not in the order of definition.
  skel->DefineAnimation(AnimationClip("idle", 2));
  skel->DefineAnimation(AnimationClip("", 2));
  engine::Log::SetCapture(nullptr);
  EXPECT_THAT(skel->AnimationNames(), ElementsAre("death", "idle"));
  EXPECT_FLOAT_EQ(skel->FindAnimation("idle")->Length(), 2);
  EXPECT_EQ(skel->FindAnimation("x"), nullptr);
  EXPECT_THAT(log, HasSubstr("without a name"));
}

}  // namespace
