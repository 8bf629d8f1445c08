/*
 * Turns keys and the gamepad stick into the same calls that a finger on the board leads to. Each
 * frame Update first checks that play accepts input, then either turns the aim of the waiting ball
 * or steers the paddle, depending on whether the touch board has started. Aim and steering each
 * keep a running value across frames, seeded from the ball or paddle when the input begins.
 */
#include "game/play/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemButton.h"
#include "game/stage/StageManager.h"

namespace game {

using engine::Key;

// Stick and keys add up before the clamp: a stick at 0.6 with Right held gives 1.6, cut to 1. Left
// and Right together cancel out.
float DesktopControls::SteerAxis(const engine::EventSystem& in) const {
  float axis = in.StickAxis();
  if (in.IsKeyHeld(Key::Left) || in.IsKeyHeld(Key::A)) axis -= 1;
  if (in.IsKeyHeld(Key::Right) || in.IsKeyHeld(Key::D)) axis += 1;
  return std::clamp(axis, -1.0f, 1.0f);
}

void DesktopControls::Update() {
  engine::EventSystem& in = GetWorld().Events();
  StageManager* stage = StageManager::GetInstance();
  TouchBoard* touch = TouchBoard::GetInstance();
  if (!stage || !touch) return;
  // Popups take their own keys; a finger on the board has it.
  if (stage->popupCount() > 0 || !stage->isMoveAble() || stage->IsClear() || touch->IsTouchable()) {
    // Only the flag is dropped, with no new target sent, so the paddle's controller is left to
    // whatever has taken over.
    steering_ = false;
    return;
  }
  const float axis = SteerAxis(in);
  const float seconds = GetWorld().GetTime().DeltaTime();

  // This branch returns, so the key press that launches the ball is not read again below as a
  // press during play.
  if (!touch->IsStart()) {
    steering_ = false;
    if (axis != 0) Aim(axis * kAimDegreesPerSecond * seconds);
    if (in.WasKeyPressed(Key::Space) || in.WasKeyPressed(Key::Up) || in.WasKeyPressed(Key::W)) {
      aiming_ = false;
      touch->Lift();
    }
    return;
  }
  aiming_ = false;

  if (axis != 0) {
    // Steering is a touch on the board: it ends the item mode.
    if (stage->Itemable()) stage->SetItemable(false);
    Steer(axis, seconds);
  } else if (steering_) {
    StopSteering();
  }

  if (in.WasKeyPressed(Key::Space) || in.WasKeyPressed(Key::Down) || in.WasKeyPressed(Key::S)) {
    if (stage->Itemable())
      stage->SetItemable(false);
    else
      touch->Lift();
  }
  // Read afresh, because the steering and Space steps above may have changed the item mode in this
  // same frame.
  if (stage->Itemable()) {
    const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    for (int i = 0; i < 4; ++i)
      if (in.WasKeyPressed(digits[i])) UseItem(i);
  }
}

// Angles run from +y toward +x, hence atan2(x, y): a force of (0.05, 0.05) reads as 45 degrees. At
// 90 degrees per second, a full-strength turn from upright reaches the 75 degree limit in about
// 0.83 s.
void DesktopControls::Aim(float degrees) {
  BallManager* balls = BallManager::GetInstance();
  Ball* ball = balls ? balls->GetBall() : nullptr;
  if (!ball) return;
  if (!aiming_) {
    // Start from where the ball points now (a finger may have aimed it).
    engine::Vec2 force = ball->MoveForce();
    aimDegrees_ = (force.x == 0 && force.y == 0) ? 0 : std::atan2(force.x, force.y) * engine::kRadToDeg;
    aiming_ = true;
  }
  aimDegrees_ = std::clamp(aimDegrees_ + degrees, -Ball::kMaxAimAngle, Ball::kMaxAimAngle);
  // The ball aims at a point: one a board height away in that direction.
  engine::Object& self = ball->GetObject();
  const float reach = 1000.0f;
  const float r = aimDegrees_ * engine::kDegToRad;
  engine::Vec3 local = self.LocalPosition();
  engine::Object* frame = self.Parent();
  const float halfHeight = frame ? frame->Size().y * 0.5f : 0.0f;
  // The ball's y counts from the board's bottom edge, while the aim point counts from its centre,
  // so half the height comes off. On a board 1200 high, a ball at y 264 aiming straight up gets y
  // 264 - 600 + 1000 = 664.
  ball->ChangedVectorViewer({local.x + std::sin(r) * reach, local.y - halfHeight + std::cos(r) * reach});
}

// The target is the paddle's x as a share of the board's width, with 0 at the centre. At a width
// of 750 and a speed of 1500, a full push for 1/60 s adds 25 / 750, about 0.033.
void DesktopControls::Steer(float axis, float seconds) {
  PlayerManager* paddle = PlayerManager::GetInstance();
  PlayerController* controller = PlayerController::GetInstance();
  if (!paddle || !controller) return;
  engine::Object* board = paddle->GetObject().Parent();
  const float width = board ? board->Size().x : 0.0f;
  if (width <= 0) return;
  const float x = paddle->GetObject().LocalPosition().x;
  if (!steering_) {
    target_ = x / width;
    steering_ = true;
  }
  // The target runs at the paddle's top speed and no further than the
  // paddle can go, so that turning round answers at once.
  target_ += axis * paddle->PlayerSpeed() * seconds / width;
  // Taking x into both limits keeps a paddle that is already outside its range from being pulled
  // back at once. An empty range is ignored.
  const float lo = std::min(paddle->MinX(), x) / width, hi = std::max(paddle->MaxX(), x) / width;
  if (paddle->MaxX() > paddle->MinX()) target_ = std::clamp(target_, lo, hi);
  controller->ControllerMoved(target_);
}

// Sends the paddle's present position as its target; otherwise it would keep running to the last
// one after the key is let go.
void DesktopControls::StopSteering() {
  steering_ = false;
  PlayerManager* paddle = PlayerManager::GetInstance();
  PlayerController* controller = PlayerController::GetInstance();
  if (!paddle || !controller) return;
  engine::Object* board = paddle->GetObject().Parent();
  const float width = board ? board->Size().x : 0.0f;
  if (width > 0) controller->ControllerMoved(paddle->GetObject().LocalPosition().x / width);
}

// The index must be 0 to 3. Only the first button with the matching kind is clicked, and without
// one nothing happens.
void DesktopControls::UseItem(int index) {
  // The bar's order: big ball, lightning ball, fire ball, missile.
  const EUseItem kinds[] = {EUseItem::BIGBALL, EUseItem::LIGHTNINGBALL, EUseItem::FIREBALL,
                            EUseItem::MISSILE};
  for (UseItemButton* button : GetWorld().FindObjectsOfType<UseItemButton>()) {
    if (button->Item() != kinds[index]) continue;
    button->OnClickUseItem();
    return;
  }
}

}  // namespace game
