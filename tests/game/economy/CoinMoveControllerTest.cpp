/*
 * Checks the flight of a coin as seen by a caller that waits for it with co_await. FlightWaiter
 * starts the flight and sets landed once StartCurved is over, so the tests can tell when the
 * caller goes on. It sits on an object of its own, so its sequence keeps running when the coin is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "game/economy/CoinMoveController.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

class CoinMoveControllerTest : public EconomyFixture {};

// A component that waits for the flight the way the weekly bonus does.
class FlightWaiter : public engine::Component {
 public:
  CoinMoveController* coin = nullptr;
  bool landed = false;
  engine::Sequence Wait() {
    co_await coin->StartCurved();
    landed = true;
  }
};

TEST_F(CoinMoveControllerTest, AFlightLastsItsTimeAndTurnsTheCoinByItsCurve) {
  engine::Object* o = world->CreateObject("CoinCopy");
  auto* animator = o->AddComponent<engine::Animator>();
  animator->AddState("Idle", engine::AnimationClip("Idle", 1.0f, true));
  animator->AddState("Move", engine::AnimationClip("Move", 0.6f, false));
  animator->AddTransition("Idle", "Move").OnTrigger("Move");
  auto* coin = o->AddComponent<CoinMoveController>();
  // The curve goes from 0 at the start to 360 degrees at 0.6 seconds, one full turn.
  coin->_curve_rotation = FlightCurve({{0, 0, 0, 0}, {0.6f, 360, 0, 0}});
  auto* waiter = world->CreateObject("Waiter")->AddComponent<FlightWaiter>();
  waiter->coin = coin;
  Frame();
  waiter->StartSequence(waiter->Wait());
  // Starting the sequence runs it up to its first wait at once, so the coin flies before any frame
  // has passed.
  EXPECT_TRUE(coin->IsFlying());
  Frame();
  EXPECT_TRUE(animator->IsInState("Move")) << "the template's own animation flies it";
  Run(0.25f);
  EXPECT_GT(o->LocalRotation(), 0.0f);
  EXPECT_LT(o->LocalRotation(), 360.0f);
  EXPECT_FALSE(waiter->landed);
  // 0.25 and 0.4 seconds make 0.65, just past the 0.6 of the curve.
  Run(0.4f);
  EXPECT_TRUE(waiter->landed);
  EXPECT_FALSE(coin->IsFlying());
  EXPECT_FLOAT_EQ(o->LocalRotation(), 360.0f);
}

TEST_F(CoinMoveControllerTest, ACopyDestroyedMidFlightEndsItsFlight) {
  engine::Object* o = world->CreateObject("CoinCopy");
  auto* coin = o->AddComponent<CoinMoveController>();
  auto* waiter = world->CreateObject("Waiter")->AddComponent<FlightWaiter>();
  waiter->coin = coin;
  Frame();
  waiter->StartSequence(waiter->Wait());
  Frame();
  // The flight can no longer reach its end by itself, yet the co_await must still return, or the
  // caller would hang for good.
  world->Destroy(o);
  Run(1.0f);
  EXPECT_TRUE(waiter->landed) << "the waiting caller goes on";
}

}  // namespace
}  // namespace game
