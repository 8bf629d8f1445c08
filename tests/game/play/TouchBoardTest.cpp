/*
 * Checks how pointer presses, drags and lifts turn into play. Before launch, a pointer above the
 * paddle's line aims the ball and lifting launches it, while one below that line steers the paddle
 * with the ball resting on it. After launch the pointer sets the controller's ratio, and lifting
 * releases a held ball or, with none held, opens item mode. SetUp adds the stage, starts a life
 * and runs a frame, so a test begins with a resting ball and a measured canvas.
 */
#include <cmath>

#include "game/play/TouchBoard.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

constexpr float kScreenW = 750, kScreenH = 1334;  // one pixel per canvas unit

class TouchBoardTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    AddStage();
    ball = StartLife();
    Frames(1);  // the touch board measures the canvas before the first frame
  }
  static engine::PointerEventData At(float px, float py) {
    engine::PointerEventData e;
    e.position = {px, py};
    e.cameraPixelWidth = kScreenW;
    e.cameraPixelHeight = kScreenH;
    return e;
  }
  // Pixels of a point given in the touch board's centred frame.
  static engine::PointerEventData AtCentred(Vec2 p) {
    // The frame's origin is the middle of the board, so (0, 0) becomes pixel 375 across and half
    // of kBoardHeight up from the bottom of the screen.
    return At(p.x + kScreenW * 0.5f, p.y + kBoardHeight * 0.5f);
  }
  void Tap(float px, float py) {
    touch->OnPointerDown(At(px, py));
    touch->OnPointerUp(At(px, py));
  }
  void Launch() { Tap(375, 900); }
  // x comes first in atan2, so the angle is measured from straight up and grows to the right: a
  // force along (1, 1) gives 45.
  float AimAngle() const { return std::atan2(ball->MoveForce().x, ball->MoveForce().y) * engine::kRadToDeg; }

  Ball* ball = nullptr;
};

// The ratio is the distance from the screen's centre over the touch area's width: with 600, pixel
// 675 gives 300 / 600 = 0.5, and 15 gives -0.6, which is not clamped. EventRatio goes by the
// screen's 750 whatever the area's width.
struct RatioCase {
  float areaWidth, px, ratio;
};

class TouchBoardRatioTest : public TouchBoardTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(TouchBoardRatioTest, MapsThePointerAcrossTheTouchArea) {
  engine::Object& area = touch->GetObject();
  area.ClearAnchors();
  area.SetSize({GetParam().areaWidth, kBoardHeight});
  touch->SetCanvasTransform(canvas);
  touch->OnPointerDown(At(GetParam().px, 300));
  EXPECT_NEAR(touch->RealRatio(), GetParam().ratio, 1e-5f);
  EXPECT_NEAR(touch->EventRatio(), GetParam().px / kScreenW, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchBoardRatioTest,
                         ::testing::Values(RatioCase{750, 375, 0}, RatioCase{750, 562.5f, 0.25f},
                                           RatioCase{750, 0, -0.5f}, RatioCase{600, 675, 0.5f},
                                           RatioCase{600, 435, 0.1f}, RatioCase{600, 15, -0.6f}));

TEST_F(TouchBoardTest, MeasuresTheCanvas) {
  EXPECT_FLOAT_EQ(touch->SideRatio(), 0);
  EXPECT_FLOAT_EQ(touch->MyRatio(), 0.5f);
  EXPECT_FLOAT_EQ(touch->GetCanvasScale(), engine::kCanvasScale);
}

TEST_F(TouchBoardTest, DragAimsAndLiftingLaunches) {
  // Ball positions count up from the bottom edge of the board and the touch frame from its middle,
  // hence the half height taken off.
  Vec2 ballCentred = ball->GetObject().LocalPosition().xy() - Vec2{0, kBoardHeight * 0.5f};
  touch->OnPointerDown(AtCentred(ballCentred + Vec2{0, 400}));
  EXPECT_NEAR(AimAngle(), 0, 1e-3f);
  touch->OnDrag(AtCentred(ballCentred + Vec2{200, 200}));
  EXPECT_NEAR(AimAngle(), 45, 0.01f);
  EXPECT_FALSE(ball->IsMove());
  // The paddle does not move before launch.
  Frames(3);
  EXPECT_FLOAT_EQ(paddleObject->LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(controller->Ratio(), 0);

  touch->OnPointerUp(AtCentred(ballCentred + Vec2{200, 200}));
  EXPECT_TRUE(ball->IsMove());
  EXPECT_TRUE(touch->IsStart());
  EXPECT_TRUE(controller->IsStart());
  EXPECT_FALSE(stage->Itemable());
  EXPECT_NEAR(AimAngle(), 45, 0.01f);
}

struct StripCase {
  const char* name;
  float py;     // pixels from the bottom of the screen
  bool steers;  // below the paddle's line at 251.68
};

class TouchBoardStripTest : public TouchBoardTest, public ::testing::WithParamInterface<StripCase> {};

// Before launch the control strip (below the paddle's line) steers: the ball
// rides on the paddle, nothing is aimed, and lifting the finger launches nothing.
TEST_P(TouchBoardStripTest, TheStripSteersTheRestingBallInsteadOfAiming) {
  const StripCase& c = GetParam();
  touch->OnPointerDown(At(562.5f, c.py));  // a quarter of the board right of the centre
  // The target is 0.25 * 750 = 187.5, and 120 frames at 300 a second give the paddle ample time to
  // arrive.
  Frames(120);
  EXPECT_EQ(touch->SteersResting(), c.steers);
  if (c.steers) {
    EXPECT_NEAR(paddleObject->LocalPosition().x, 187.5f, 1e-3f);
    EXPECT_NEAR(ball->GetObject().LocalPosition().x, 187.5f, 1e-3f);
    EXPECT_NEAR(AimAngle(), 0, 1e-4f);  // still straight up
  } else {
    EXPECT_FLOAT_EQ(paddleObject->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(ball->GetObject().LocalPosition().x, 0);
    EXPECT_GT(AimAngle(), 0);
  }
  touch->OnPointerUp(At(562.5f, c.py));
  EXPECT_EQ(ball->IsMove(), !c.steers);
  EXPECT_EQ(touch->IsStart(), !c.steers);
  // Lifting ends the touch in both cases, whether or not it launched the ball.
  EXPECT_FALSE(touch->IsTouchable());
}

INSTANTIATE_TEST_SUITE_P(Table, TouchBoardStripTest,
                         ::testing::Values(StripCase{"OnTheStrip", 55, true},
                                           StripCase{"JustBelowThePaddleLine", 240, true},
                                           StripCase{"JustAboveThePaddleLine", 262, false},
                                           StripCase{"HighAboveTheBall", 900, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After steering on the strip the next press above the ball aims and launches from there.
TEST_F(TouchBoardTest, AimingAfterSteeringLaunchesFromWhereThePaddleStands) {
  touch->OnPointerDown(At(187.5f, 55));
  Frames(120);
  touch->OnPointerUp(At(187.5f, 55));
  ASSERT_NEAR(ball->GetObject().LocalPosition().x, -187.5f, 1e-3f);
  touch->OnPointerDown(At(187.5f, 900));
  // The press has the same x as the ball now has, so an angle of 0 shows that the aim starts from
  // the ball's present place; from the board's centre it would lean left.
  EXPECT_NEAR(AimAngle(), 0, 0.01f);
  touch->OnPointerUp(At(187.5f, 900));
  EXPECT_TRUE(ball->IsMove());
  EXPECT_NEAR(ball->GetObject().LocalPosition().x, -187.5f, 1e-3f);
}

TEST_F(TouchBoardTest, AimPointsAboveTheBoardOrOutsideItAreIgnored) {
  engine::Object& area = touch->GetObject();
  area.ClearAnchors();
  area.SetSize({600, kBoardHeight});
  touch->SetCanvasTransform(canvas);
  // The area now spans pixels 75 to 675, so 20 lies outside and 600 inside, and 1300 is above the
  // board's top at 1144. An ignored point leaves the earlier aim as it was.
  touch->OnPointerDown(At(375, 1300));  // above the board
  EXPECT_NEAR(AimAngle(), 0, 1e-4f);
  touch->OnDrag(At(20, 300));  // beside the touch area's board part
  EXPECT_NEAR(AimAngle(), 0, 1e-4f);
  touch->OnDrag(At(600, 300));
  EXPECT_GT(AimAngle(), 0);
}

TEST_F(TouchBoardTest, RefusesTouchesWhilePausedOrBeforePlay) {
  stage->OnPopup();
  touch->OnPointerDown(At(375, 900));
  EXPECT_FALSE(touch->IsTouchable());
  stage->OffPopup();
  stage->SetMoveAble(false);
  touch->OnPointerDown(At(375, 900));
  EXPECT_FALSE(touch->IsTouchable());
  // The press was refused, so lifting must not launch the ball either.
  touch->OnPointerUp(At(375, 900));
  EXPECT_FALSE(ball->IsMove());
  stage->SetMoveAble(true);
  touch->OnPointerDown(At(375, 900));
  EXPECT_TRUE(touch->IsTouchable());
}

TEST_F(TouchBoardTest, LiftingTheFingerInPlayOpensItemModeAndTouchingEndsIt) {
  Launch();
  touch->OnPointerDown(At(375, 100));
  touch->OnDrag(At(562.5f, 100));
  EXPECT_FLOAT_EQ(controller->Ratio(), 0.25f);
  touch->OnPointerUp(At(562.5f, 100));
  EXPECT_TRUE(stage->Itemable());
  touch->OnPointerDown(At(562.5f, 100));
  EXPECT_FALSE(stage->Itemable());
  // Ratios beyond the board are ignored.
  stage->SetItemable(false);
  engine::Object& area = touch->GetObject();
  area.ClearAnchors();
  area.SetSize({600, kBoardHeight});
  touch->SetCanvasTransform(canvas);
  // (740 - 375) / 600 is about 0.61, past the edge at 0.5, so the controller keeps the 0.25 of the
  // earlier drag.
  touch->OnDrag(At(740, 100));
  EXPECT_FLOAT_EQ(controller->Ratio(), 0.25f);
}

TEST_F(TouchBoardTest, LiftingTheFingerOnlyReleasesAHeldBall) {
  Launch();
  touch->OnPointerDown(At(375, 100));
  ball->SetIsMagnet(true);
  // A held ball uses up the lift: it is let go, and item mode stays closed.
  touch->OnPointerUp(At(375, 100));
  EXPECT_FALSE(ball->IsMagnet());
  EXPECT_FALSE(stage->Itemable());
}

TEST_F(TouchBoardTest, NoItemModeWithoutABallOrAfterTheClear) {
  Launch();
  touch->OnPointerDown(At(375, 100));
  stage->SetIsClear(true);
  touch->OnDrag(At(562.5f, 100));
  // The press in the centre gives 0, and the drag that would make it 0.25 is dropped because the
  // stage is cleared.
  EXPECT_FLOAT_EQ(controller->Ratio(), 0);
  touch->OnPointerUp(At(375, 100));
  EXPECT_FALSE(stage->Itemable());

  stage->SetIsClear(false);
  touch->OnPointerDown(At(375, 100));
  // The balls go while the finger is still down, so whether a ball is left has to be judged at the
  // lift, not at the press.
  balls->ballsClear();
  touch->OnPointerUp(At(375, 100));
  EXPECT_FALSE(stage->Itemable());
}

TEST_F(TouchBoardTest, ThreeBallBoosterIsSpentAtTheFirstLaunch) {
  stage->SetIsBoosterThree_Ball(true);
  Launch();
  EXPECT_EQ(balls->GetBallCount(), 3);
  EXPECT_FALSE(stage->IsBoosterThree_Ball());
  // The next life launches one ball.
  balls->ballsClear();
  // LifeContinue puts the touch board back to its state before launch, so the next tap launches
  // again, now with one ball as the booster is spent.
  balls->LifeContinue();
  EXPECT_FALSE(touch->IsStart());
  Launch();
  EXPECT_EQ(balls->GetBallCount(), 1);
}

TEST_F(TouchBoardTest, TakesPointersFromTheEventSystem) {
  Vec2 ballCentred = ball->GetObject().LocalPosition().xy() - Vec2{0, kBoardHeight * 0.5f};
  engine::PointerEventData e = AtCentred(ballCentred + Vec2{-150, 150});
  // Press and lift are queued together and handled in order within one frame, so a quick tap still
  // aims before it launches.
  world.Events().QueueViewportPointer(engine::PointerAction::Down, e.position, 0);
  world.Events().QueueViewportPointer(engine::PointerAction::Up, e.position, 0);
  Frames(1);
  EXPECT_TRUE(ball->IsMove());
  EXPECT_NEAR(AimAngle(), -45, 0.01f);
}

}  // namespace
}  // namespace game::play_test
