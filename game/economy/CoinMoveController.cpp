/*
 * Turns the coin along its curve, frame by frame, while the animator moves it, and ends after
 * kFlightTime.
 */
#include "game/economy/CoinMoveController.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

engine::Sequence CoinMoveController::StartCurved() {
  // Keep the object alive-checked: the copy may be destroyed mid-flight.
  auto token = GetObject().Token();
  flying_ = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Move");
  float elapsed = 0;
  GetObject().SetLocalRotation(_curve_rotation.Evaluate(0));
  while (elapsed < kFlightTime) {
    co_await engine::NextFrame();
    if (token->gone) co_return;
    elapsed += GetWorld().GetTime().DeltaTime();
    // Clamped so the last step lands on the curve's end: an elapsed time of 0.61 is evaluated at
    // 0.6.
    GetObject().SetLocalRotation(_curve_rotation.Evaluate(elapsed < kFlightTime ? elapsed : kFlightTime));
  }
  flying_ = false;
}

}  // namespace game
