/*
 * Checks how a steering ratio given to the controller reaches the stored ratio, the icon sliding
 * on the strip, and the paddle with a ball held on it. A ratio counts once SetIsStart(true) has
 * been called, and Init drops both the start flag and the ratio. The tests share the icon found in
 * SetUp and read its local x as the visible result.
 */
#include "game/play/PlayerController.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

class PlayerControllerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    icon = controller->GetObject().FindDescendant(PlayerController::kIconName);
    Frames(1);  // the strip takes its bar's width before the first frame
  }
  float IconX() const { return icon->LocalPosition().x; }

  engine::Object* icon = nullptr;
};

TEST_F(PlayerControllerTest, IgnoresRatiosUntilStarted) {
  controller->ControllerMoved(0.3f);
  EXPECT_FLOAT_EQ(controller->Ratio(), 0);
  EXPECT_FLOAT_EQ(IconX(), 0);
}

struct IconCase {
  float ratio, x;
};

class PlayerControllerIconTest : public PlayerControllerTest,
                                 public ::testing::WithParamInterface<IconCase> {};

TEST_P(PlayerControllerIconTest, SlidesTheIconWithinTheBar) {
  controller->SetIsStart(true);
  controller->ControllerMoved(GetParam().ratio);
  EXPECT_FLOAT_EQ(controller->Ratio(), GetParam().ratio);
  EXPECT_FLOAT_EQ(IconX(), GetParam().x);
}

// Strip 750 wide; bar 640 and icon 84 keep the icon within +-278.
INSTANTIATE_TEST_SUITE_P(Table, PlayerControllerIconTest,
                         ::testing::Values(IconCase{0, 0}, IconCase{0.2f, 150}, IconCase{-0.2f, -150},
                                           IconCase{0.5f, 278}, IconCase{-0.5f, -278},
                                           IconCase{0.37f, 277.5f}));

TEST_F(PlayerControllerTest, DrivesThePaddleAndCarriesHeldBalls) {
  AddItems()->magnet = true;
  Ball* ball = MovingBall({30, 280}, {0, -0.075f});
  ball->OnContactBegin(ContactWith(paddleObject, BoardToWorld({30, 270}), {0, 1}));
  ASSERT_TRUE(ball->IsMagnet());
  engine::Vec2 offset = ball->GetObject().LocalPosition().xy() - paddleObject->LocalPosition().xy();
  controller->SetIsStart(true);
  controller->ControllerMoved(0.2f);
  Frames(5);
  // The target is 0.2 * 750 = 150, so after five frames the paddle is still on its way at full
  // speed.
  EXPECT_NEAR(paddleObject->LocalPosition().x, 5 * 300 * kStep, 1e-3f);
  engine::Vec2 now = ball->GetObject().LocalPosition().xy() - paddleObject->LocalPosition().xy();
  EXPECT_NEAR(now.x, offset.x, 1e-3f);
  EXPECT_NEAR(now.y, offset.y, 1e-3f);
}

TEST_F(PlayerControllerTest, InitStopsSteeringAndCentresTheIcon) {
  controller->SetIsStart(true);
  controller->ControllerMoved(0.4f);
  controller->Init();
  EXPECT_FALSE(controller->IsStart());
  EXPECT_FLOAT_EQ(controller->Ratio(), 0);
  EXPECT_FLOAT_EQ(IconX(), 0);
}

}  // namespace
}  // namespace game::play_test
