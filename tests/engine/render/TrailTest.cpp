#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Trail.h"
#include "tests/support/RecordingBackend.h"

namespace {

using engine::Color;
using engine::ImageDrawCommand;
using engine::Object;
using engine::Trail;
using engine::Vec2;
using engine::World;
using testsupport::RecordingBackend;

constexpr float kTick = 0.0625f;  // exact in binary, so ages add up exactly
constexpr float kTrailTol = 1e-3f;
constexpr float kOverlap = Trail::kSeamOverlapPixels;

// A ball on a screen canvas: the back end has the reference size, so one
// canvas unit is one pixel and canvas (0, 0) is pixel (375, 667).
class TrailTest : public testing::Test {
 protected:
  void SetUp() override {
    Object* screen = world.CreateObject("screen");
    engine::MakeScreenCanvas(*screen);
    holder = world.CreateObject("board", screen);
    ball = world.CreateObject("ball", holder);
    trail = ball->AddComponent<Trail>();
    trail->SetTime(0.25f);
    trail->SetStartWidth(20);
    trail->SetEndWidth(0);
  }
  // Moves the ball to (x, y) and runs one frame.
  void MoveAndTick(float x, float y) {
    ball->SetLocalPosition(Vec2{x, y});
    world.Tick(kTick);
  }
  std::vector<ImageDrawCommand> Draw() {
    backend.ClearRecord();
    renderer.Draw(world, Color::Black());
    return backend.Images();
  }

  World world;
  RecordingBackend backend;
  engine::Renderer renderer{backend};
  Object* holder = nullptr;
  Object* ball = nullptr;
  Trail* trail = nullptr;
};

TEST_F(TrailTest, KeepsThePointsOfItsTimeWindowNewestFirst) {
  for (int i = 0; i < 6; ++i) MoveAndTick(10.0f * i, 0);
  // Points live 0.25 s: the four newest are left, aged 0 to 3 ticks.
  ASSERT_EQ(trail->Points().size(), 4u);
  const float canvas = engine::kCanvasScale;
  EXPECT_NEAR(trail->Points().front().position.x, 50 * canvas, 1e-5f);
  EXPECT_NEAR(trail->Points().back().position.x, 20 * canvas, 1e-5f);
  EXPECT_FLOAT_EQ(trail->Points().front().age, 0);
  EXPECT_FLOAT_EQ(trail->Points().back().age, 3 * kTick);
}

TEST_F(TrailTest, DrawsATaperingFadingChainOfQuadsBehindTheBall) {
  for (int i = 0; i < 4; ++i) MoveAndTick(10.0f * i, 0);
  auto images = Draw();
  ASSERT_EQ(images.size(), 3u);  // 30->20, 20->10, 10->0
  // Mid-segment ages 1/8, 3/8 and 5/8 of the time window.
  const float widths[] = {17.5f, 12.5f, 7.5f};
  const float alphas[] = {0.875f, 0.625f, 0.375f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(images[i].height, widths[i], kTrailTol);
    EXPECT_NEAR(images[i].width, 10 + kOverlap, kTrailTol);
    EXPECT_NEAR(images[i].color.a, alphas[i], kTrailTol);
    EXPECT_NEAR(images[i].center.x, 375 + 25 - 10 * i + kOverlap / 2, kTrailTol);
    EXPECT_NEAR(images[i].center.y, 667, kTrailTol);
    EXPECT_NEAR(std::fabs(images[i].angleDegrees), 180, kTrailTol);
    EXPECT_EQ(images[i].picture, "");
  }
}

TEST_F(TrailTest, QuadsLieAlongTheDirectionOfTravel) {
  // Up and to the right in the world is up and to the right on screen,
  // where y grows downwards: -45 degrees, or 135 for the reversed quad.
  MoveAndTick(0, 0);
  MoveAndTick(10, 10);
  auto images = Draw();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(std::fmod(images[0].angleDegrees + 360, 180), 135, kTrailTol);
  EXPECT_NEAR(images[0].width, 10 * std::sqrt(2.0f) + kOverlap, kTrailTol);
}

TEST_F(TrailTest, WidthsAndTheMoveThresholdFollowTheObjectsScale) {
  holder->SetLocalScale({2, 2, 1});
  trail->SetMinVertexDistance(3);
  MoveAndTick(0, 0);
  MoveAndTick(2, 0);  // 2 local units: under the threshold
  EXPECT_EQ(trail->Points().size(), 1u);
  MoveAndTick(5, 0);
  ASSERT_EQ(trail->Points().size(), 2u);
  auto images = Draw();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].width, 10 + kOverlap, kTrailTol);  // 5 units at scale 2
  EXPECT_NEAR(images[0].height, 30, kTrailTol);            // 15 (a quarter of the way down) at scale 2
}

TEST_F(TrailTest, ColoursRunFromStartToEndTimesTheGraphicsColour) {
  trail->SetStartColor(Color{1, 1, 0, 1});
  trail->SetEndColor(Color{0, 1, 1, 1});
  trail->SetColor(Color{0.5f, 1, 1, 0.5f});
  trail->SetPicture("art/effects/trail.svg");
  MoveAndTick(0, 0);
  MoveAndTick(10, 0);
  MoveAndTick(20, 0);
  auto images = Draw();
  ASSERT_EQ(images.size(), 2u);
  // Mid ages 1/8 and 3/8 of the window.
  EXPECT_NEAR(images[0].color.r, 0.5f * 0.875f, kTrailTol);
  EXPECT_NEAR(images[0].color.b, 0.125f, kTrailTol);
  EXPECT_NEAR(images[1].color.r, 0.5f * 0.625f, kTrailTol);
  EXPECT_NEAR(images[1].color.a, 0.5f, kTrailTol);
  EXPECT_EQ(images[1].picture, "art/effects/trail.svg");
}

TEST_F(TrailTest, WhenItStopsEmittingTheTailFadesOutAndTheHeadNoLongerFollows) {
  MoveAndTick(0, 0);
  MoveAndTick(10, 0);
  trail->SetEmitting(false);
  MoveAndTick(100, 0);
  EXPECT_EQ(trail->Points().size(), 2u);
  auto images = Draw();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].center.x, 375 + 5 + kOverlap / 2, kTrailTol);  // between the old points only
  for (int i = 0; i < 4; ++i) MoveAndTick(100, 0);
  EXPECT_TRUE(trail->Points().empty());
  EXPECT_TRUE(Draw().empty());
}

TEST_F(TrailTest, ReenablingForgetsTheOldPathSoNoStreakCrossesAJump) {
  MoveAndTick(0, 0);
  MoveAndTick(10, 0);
  trail->SetEnabled(false);
  EXPECT_TRUE(Draw().empty());
  ball->SetLocalPosition(Vec2{300, 300});
  trail->SetEnabled(true);
  EXPECT_TRUE(trail->Points().empty());
  MoveAndTick(300, 300);
  EXPECT_TRUE(Draw().empty());  // one point and the head on it: nothing to join
}

TEST_F(TrailTest, AZeroTimeWindowKeepsNothing) {
  MoveAndTick(0, 0);
  trail->SetTime(0);
  MoveAndTick(10, 0);
  EXPECT_TRUE(trail->Points().empty());
  EXPECT_TRUE(Draw().empty());
  trail->SetTime(-1);
  EXPECT_FLOAT_EQ(trail->Time(), 0);
}

TEST_F(TrailTest, TheNumberOfPointsIsBounded) {
  trail->SetTime(100);
  for (int i = 0; i < 400; ++i) MoveAndTick(static_cast<float>(i % 2) * 50, 0);
  EXPECT_EQ(trail->Points().size(), Trail::kMaxPoints);
}

TEST_F(TrailTest, TheSpeedSourceSlowsTheAgeing) {
  trail->SetSpeedSource([] { return 0.5f; });
  MoveAndTick(0, 0);
  MoveAndTick(10, 0);
  EXPECT_FLOAT_EQ(trail->Points().back().age, kTick * 0.5f);
}

}  // namespace
