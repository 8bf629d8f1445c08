#include "game/play/TouchBoard.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Canvas.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerController.h"
#include "game/stage/StageManager.h"

namespace game {

void TouchBoard::Start() { EnsureCanvas(); }

void TouchBoard::EnsureCanvas() {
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
  sideRatio_ = std::fabs(canvasWidth_ - GetObject().Size().x) * 0.5f / canvasWidth_;
  myRatio_ = (1.0f - 2.0f * sideRatio_) * 0.5f;
}

float TouchBoard::GetCanvasScale() const {
  if (engine::Object* canvas = canvasTransform_.get()) return canvas->LocalScale().x;
  return engine::kCanvasScale;
}

void TouchBoard::OnPointerDown(const engine::PointerEventData& e) {
  if (isTouchable_) return;
  StageManager* stage = StageManager::GetInstance();
  if (stage && (stage->popupCount() > 0 || !stage->isMoveAble())) return;
  isTouchable_ = true;
  if (stage) stage->SetItemable(false);
  OnDrag(e);
}

void TouchBoard::OnDrag(const engine::PointerEventData& e) {
  if (!isTouchable_) return;
  EnsureCanvas();
  if (!canvasTransform_ || !e.HasCamera()) return;
  StageManager* stage = StageManager::GetInstance();
  if (stage && stage->IsClear()) return;
  if (myRatio_ <= 0) return;

  eventRatio_ = e.position.x / e.cameraPixelWidth;
  const float r = -(0.5f - eventRatio_) / myRatio_ * 0.5f;
  realRatio_ = r;
  const bool onBoard = r >= -0.5f && r <= 0.5f;

  if (isStart_) {
    if (!onBoard) return;
    if (PlayerController* controller = PlayerController::GetInstance()) controller->ControllerMoved(r);
    return;
  }

  engine::Object* frame = GetObject().Parent();
  if (!frame) return;
  const float boardHeight = frame->Size().y;
  const float yc = canvasHight_ * (e.position.y / e.cameraPixelHeight) - 0.5f * boardHeight;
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
    for (Ball* ball : balls->GetMagnetBall()) {
      ball->SetIsMagnet(false);
      released = true;
    }
  }

  if (isStart_) {
    if (!released && stage && !stage->IsClear() && balls && balls->GetBallCount() >= 1)
      stage->SetItemable(true);
    isTouchable_ = false;
    return;
  }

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
