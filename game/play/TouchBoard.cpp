/*
 * Turns touches into aiming, steering and launching. A press takes the canvas measures and decides
 * between aim and steering, a drag maps the pointer to a board ratio for the paddle or the aim
 * point, and Lift ends the touch according to the same state. isTouchable_ marks a touch in
 * progress, so drags and pointer releases outside one do nothing; isStart_ tells play after the
 * launch from the aiming before it.
 */
#include "game/play/TouchBoard.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Canvas.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/BoardFrame.h"
#include "game/play/PlayerController.h"
#include "game/stage/StageManager.h"

namespace game {

void TouchBoard::Start() { EnsureCanvas(); }

void TouchBoard::EnsureCanvas() {
  // A canvas that was found but had no width yet is measured again on the next call.
  if (canvasTransform_ && canvasWidth_ > 0) return;
  if (!canvasTransform_) {
    engine::Object* outermost = nullptr;
    for (engine::Object* o = &GetObject(); o; o = o->Parent())
      if (o->GetComponent<engine::Canvas>()) outermost = o;
    canvasTransform_ = outermost;
  }
  TakeMeasures();
}

void TouchBoard::SetCanvasTransform(engine::Object* canvas) {
  canvasTransform_ = canvas;
  TakeMeasures();
}

void TouchBoard::TakeMeasures() {
  engine::Object* canvas = canvasTransform_.get();
  if (!canvas || canvas->Size().x <= 0) return;
  canvasWidth_ = canvas->Size().x;
  canvasHight_ = canvas->Size().y;
  // The area's width in canvas units: the board may be shrunk to fit the screen.
  const float areaWidth = AreaWidth();
  // The share of the canvas left free at each side. With a canvas 1000 wide and an area of 800 it
  // is 0.1, and myRatio_, half the area's share, becomes 0.4.
  sideRatio_ = std::fabs(canvasWidth_ - areaWidth) * 0.5f / canvasWidth_;
  myRatio_ = (1.0f - 2.0f * sideRatio_) * 0.5f;
}

float TouchBoard::AreaWidth() const {
  engine::Object* canvas = canvasTransform_.get();
  const float canvasScale = canvas ? canvas->WorldScale().x : 0.0f;
  return GetObject().Size().x * (canvasScale > 0 ? GetObject().WorldScale().x / canvasScale : 1.0f);
}

float TouchBoard::GetCanvasScale() const {
  if (engine::Object* canvas = canvasTransform_.get()) return canvas->LocalScale().x;
  return engine::kCanvasScale;
}

void TouchBoard::OnPointerDown(const engine::PointerEventData& e) {
  // Also drops a second press while a touch is running, so it cannot switch between steering and
  // aiming midway.
  if (isTouchable_) return;
  StageManager* stage = StageManager::GetInstance();
  if (stage && (stage->popupCount() > 0 || !stage->isMoveAble())) return;
  isTouchable_ = true;
  if (stage) stage->SetItemable(false);
  EnsureCanvas();
  TakeMeasures();  // the board may have been refitted since the last touch
  // Needs the fresh measures, since PointerHeight converts through them. The choice then holds
  // until Lift.
  steersResting_ = !isStart_ && PointerHeight(e) < board::kPaddleLine * FrameHeight();
  OnDrag(e);
}

float TouchBoard::FrameHeight() const {
  engine::Object* frame = GetObject().Parent();
  return frame ? frame->Size().y : 0.0f;
}

float TouchBoard::PointerHeight(const engine::PointerEventData& e) const {
  if (!e.HasCamera() || e.cameraPixelHeight <= 0 || e.cameraPixelWidth <= 0) return 0.0f;
  engine::Object* canvas = canvasTransform_.get();
  engine::Object* frame = GetObject().Parent();
  if (!canvas || !frame) return canvasHight_ * (e.position.y / e.cameraPixelHeight);
  // Through the world, so that a board raised by a safe area or shrunk to fit is met where it is drawn.
  const engine::Vec2 onCanvas{(e.position.x / e.cameraPixelWidth - 0.5f) * canvasWidth_,
                              (e.position.y / e.cameraPixelHeight - 0.5f) * canvasHight_};
  return frame->WorldToLocal(canvas->LocalToWorld(onCanvas)).y;
}

void TouchBoard::OnDrag(const engine::PointerEventData& e) {
  if (!isTouchable_) return;
  EnsureCanvas();
  if (!canvasTransform_ || !e.HasCamera()) return;
  StageManager* stage = StageManager::GetInstance();
  if (stage && stage->IsClear()) return;
  if (myRatio_ <= 0) return;

  eventRatio_ = e.position.x / e.cameraPixelWidth;
  // Runs from -0.5 at the area's left edge to 0.5 at its right. With myRatio_ 0.4, a pointer at
  // 0.9 of the screen width gives 0.4 / 0.4 * 0.5 = 0.5; one at 0.95 gives 0.5625 and is off the
  // board.
  const float r = -(0.5f - eventRatio_) / myRatio_ * 0.5f;
  realRatio_ = r;
  const bool onBoard = r >= -0.5f && r <= 0.5f;

  if (isStart_ || steersResting_) {
    if (!onBoard) return;
    if (PlayerController* controller = PlayerController::GetInstance()) {
      // Before launch the strip carries the resting ball along with the paddle.
      if (steersResting_) controller->SetIsStart(true);
      controller->ControllerMoved(r);
    }
    return;
  }

  engine::Object* frame = GetObject().Parent();
  if (!frame) return;
  const float boardHeight = frame->Size().y;
  // Height from the frame's middle: in a frame 1000 high, a pointer at 700 gives 200, and anything
  // over 500 lies above the board and is ignored.
  const float yc = PointerHeight(e) - 0.5f * boardHeight;
  if (yc > 0.5f * boardHeight || !onBoard) return;
  BallManager* balls = BallManager::GetInstance();
  Ball* ball = balls ? balls->GetBall() : nullptr;
  if (ball) ball->ChangedVectorViewer({r * frame->Size().x, yc});
}

void TouchBoard::OnPointerUp(const engine::PointerEventData& /*e*/) {
  if (!isTouchable_) return;
  Lift();
}

void TouchBoard::Lift() {
  BallManager* balls = BallManager::GetInstance();
  StageManager* stage = StageManager::GetInstance();
  bool released = false;
  if (balls) {
    // Runs before the mode checks, because released also decides below whether this lift may open
    // the item mode.
    for (Ball* ball : balls->GetMagnetBall()) {
      ball->SetIsMagnet(false);
      released = true;
    }
  }

  if (steersResting_) {
    // Lifting the finger off the strip places the paddle; the launch waits for an aim above the ball.
    steersResting_ = false;
    isTouchable_ = false;
    return;
  }

  if (isStart_) {
    // A lift that freed a held ball does not also slow play, and neither does one with no ball
    // left or on a cleared stage.
    if (!released && stage && !stage->IsClear() && balls && balls->GetBallCount() >= 1)
      stage->SetItemable(true);
    isTouchable_ = false;
    return;
  }

  // The launch: from here on drags steer the paddle instead of setting the aim.
  isStart_ = true;
  if (Ball* ball = balls ? balls->GetBall() : nullptr) ball->MoveStart();
  if (PlayerController* controller = PlayerController::GetInstance()) controller->SetIsStart(true);
  if (stage && stage->IsBoosterThree_Ball()) {
    // The booster is spent at the first launch of the stage.
    if (balls) balls->Item_ThreeBall(false);
    stage->SetIsBoosterThree_Ball(false);
  }
  isTouchable_ = false;
}

}  // namespace game
