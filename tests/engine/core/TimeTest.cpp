/*
 * Checks how a World turns frames of varying length into physics steps of 0.02 s and a game clock.
 * Each test ticks a World in which a StepCounter records its FixedUpdate and Update calls, then
 * compares the records with what Time reports. Frame time is clamped and scaled before physics
 * gets it, and a remainder shorter than one step carries over to the next frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace {

using engine::LocalDateTime;
using engine::World;

// Counts physics steps and keeps the step time seen inside each.
class StepCounter : public engine::Component {
 public:
  int steps = 0;
  std::vector<float> stepDeltas;
  std::vector<float> frameDeltas;
  // One entry for each call of either hook, in call order, so it also shows that steps run before
  // Update.
  std::vector<bool> inStep;

 protected:
  void FixedUpdate() override {
    ++steps;
    // The same getter answers differently by phase: the fixed step length here, the frame's length
    // in Update.
    stepDeltas.push_back(GetWorld().GetTime().DeltaTime());
    inStep.push_back(GetWorld().GetTime().InPhysicsStep());
  }
  void Update() override {
    frameDeltas.push_back(GetWorld().GetTime().DeltaTime());
    inStep.push_back(GetWorld().GetTime().InPhysicsStep());
  }
};

class TimeTest : public testing::Test {
 protected:
  void SetUp() override { counter = world.CreateObject("clock")->AddComponent<StepCounter>(); }

  World world;
  StepCounter* counter = nullptr;
};

TEST_F(TimeTest, SixtyFramesOfASixtiethMakeFiftySteps) {
  // Sixty frames make 1 s, and 1 / 0.02 = 50. Neither 1/60 nor 0.02 is exact in a float, so the
  // exact count also shows that rounding neither loses nor adds a step.
  for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_EQ(world.GetTime().PhysicsStepCount(), 50);
  EXPECT_EQ(world.GetTime().FrameCount(), 60);
  EXPECT_NEAR(world.GetTime().GameTime(), 1.0, 1e-5);
  for (float d : counter->stepDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  for (float d : counter->frameDeltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
}

TEST_F(TimeTest, LongRunsKeepFiftyStepsASecond) {
  // 7200 frames make 120 s and must give exactly 6000 steps, so rounding may not build up over a
  // long run.
  for (int i = 0; i < 60 * 120; ++i) world.Tick(1.0f / 60.0f);
  EXPECT_EQ(counter->steps, 50 * 120);
}

TEST_F(TimeTest, InPhysicsStepIsSetOnlyDuringSteps) {
  world.Tick(0.02f);
  EXPECT_THAT(counter->inStep, testing::ElementsAre(true, false));
  EXPECT_FALSE(world.GetTime().InPhysicsStep());
}

struct AccumulatorCase {
  std::vector<float> frames;
  // Needs one entry for each frame, as the two lists are compared whole.
  std::vector<int> stepsPerFrame;
};

void PrintTo(const AccumulatorCase& c, std::ostream* os) {
  *os << "frames";
  for (float f : c.frames) *os << " " << f;
}

class AccumulatorTest : public TimeTest, public testing::WithParamInterface<AccumulatorCase> {};

TEST_P(AccumulatorTest, LeftoverTimeCarriesIntoLaterFrames) {
  const AccumulatorCase& c = GetParam();
  std::vector<int> seen;
  for (float f : c.frames) {
    int before = counter->steps;
    world.Tick(f);
    seen.push_back(counter->steps - before);
  }
  EXPECT_EQ(seen, c.stepsPerFrame);
}

// In the case of three 0.03 s frames, the first runs one step and leaves 0.01 s, the second has
// 0.04 s and runs two, and the third has 0.03 s and runs one.
INSTANTIATE_TEST_SUITE_P(Frames, AccumulatorTest,
                         testing::Values(AccumulatorCase{{0.02f, 0.02f}, {1, 1}},
                                         AccumulatorCase{{0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
                                         AccumulatorCase{{0.05f, 0.01f}, {2, 1}},
                                         AccumulatorCase{{0.03f, 0.03f, 0.03f}, {1, 2, 1}},
                                         AccumulatorCase{{0.0f, 0.0f}, {0, 0}}));

TEST_F(TimeTest, StepsPerFrameAreBoundedAndTheBacklogIsDropped) {
  engine::Time& time = world.GetTime();
  time.SetMaxPhysicsStepsPerFrame(3);
  world.Tick(0.2f);  // owes 10 steps
  EXPECT_EQ(counter->steps, 3);
  // At most one step's worth is carried over, not the other seven.
  world.Tick(0.0f);
  // A bound rather than an exact count, as the amount carried is left open up to one step. Had the
  // backlog of seven been kept, this empty frame would have run three more and reached 6.
  EXPECT_LE(counter->steps, 4);
  world.Tick(0.02f);
  EXPECT_LE(counter->steps, 6);
  // The fresh 0.02 s must still produce a step; dropping the backlog may not swallow new time.
  EXPECT_GE(counter->steps, 4);
}

TEST_F(TimeTest, MaxStepsPerFrameIsAtLeastOne) {
  world.GetTime().SetMaxPhysicsStepsPerFrame(0);
  EXPECT_EQ(world.GetTime().MaxPhysicsStepsPerFrame(), 1);
  world.Tick(0.1f);
  EXPECT_EQ(counter->steps, 1);
}

TEST_F(TimeTest, AStallCountsAsTheMaximumFrameTime) {
  engine::Time& time = world.GetTime();
  time.SetMaximumDeltaTime(0.1f);
  // Only game time is clamped: 0.1 s gives 5 steps, while the unscaled and real clocks show the
  // full 5 s.
  world.Tick(5.0f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 5.0f);
  EXPECT_NEAR(time.GameTime(), 0.1, 1e-6);
  EXPECT_NEAR(time.RealTime(), 5.0, 1e-6);
  EXPECT_EQ(counter->steps, 5);
}

TEST_F(TimeTest, DefaultStallClampAndStepBound) {
  const engine::Time& time = world.GetTime();
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.02f);
  world.Tick(10.0f);  // a third of a second owes 16 steps; 8 are allowed
  EXPECT_FLOAT_EQ(time.DeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(counter->steps, time.MaxPhysicsStepsPerFrame());
}

TEST_F(TimeTest, TimeScaleZeroFreezesGameTimeAndPhysics) {
  engine::Time& time = world.GetTime();
  time.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Tick(0.02f);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_DOUBLE_EQ(time.GameTime(), 0.0);
  EXPECT_NEAR(time.RealTime(), 0.2, 1e-6);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.02f);

  time.SetTimeScale(-3);  // clamps to a stop
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.0f);
}

TEST_F(TimeTest, ASlowedClockTakesFewerStepsOfFullLength) {
  engine::Time& time = world.GetTime();
  time.SetTimeScale(0.5f);
  // Half speed: 0.04 s of real time is 0.02 s of game time, one step.
  world.Tick(0.04f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.02f);
  EXPECT_NEAR(time.GameTime(), 0.02, 1e-6);
  for (int i = 0; i < 49; ++i) world.Tick(0.04f);
  // Two real seconds at half speed make one game second: 50 steps of 0.02 s.
  EXPECT_EQ(counter->steps, 50);
  // Slowing down changes how many steps run, not how long each one is, so the physics sees the
  // same step at any speed.
  for (float d : counter->stepDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

TEST_F(TimeTest, ASetClockReplacesTheLocalTimeUntilReset) {
  engine::Time& time = world.GetTime();
  LocalDateTime fixed{2024, 2, 29, 23, 59, 58};
  // Captures fixed by reference, so the later change of day reaches the clock. The World outlives
  // this local, so the clock has to be replaced before the test returns.
  time.SetClock([&] { return fixed; });
  LocalDateTime now = time.Now();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 59);
  EXPECT_EQ(now.second, 58);
  fixed.day = 1;
  EXPECT_EQ(time.Now().day, 1);  // read on every call

  // Null brings back the system clock. Its value differs from run to run, so only ranges can be
  // checked.
  time.SetClock(nullptr);
  LocalDateTime system = time.Now();
  EXPECT_GE(system.year, 2024);
  EXPECT_GE(system.month, 1);
  EXPECT_LE(system.month, 12);
  EXPECT_GE(system.day, 1);
  EXPECT_LE(system.day, 31);
}

}  // namespace
