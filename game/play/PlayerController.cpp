/*
 * Turns a steering ratio into the slider icon's place and the paddle's movement. ControllerMoved
 * stores the ratio while steering is on, and Update hands the last stored value to the paddle each
 * frame. The balls follow after the paddle has moved, so they take its new position and not that
 * of the frame before.
 */
#include "game/play/PlayerController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"

namespace game {

void PlayerController::Awake() {
  engine::Object& self = GetObject();
  if (!iconBarRect_) iconBarRect_ = self.FindDescendant(kBarName);
  if (!iconRect_) iconRect_ = self.FindDescendant(kIconName);
}

void PlayerController::Start() {
  if (engine::Object* bar = iconBarRect_.get()) parentWidth_ = bar->Size().x;
}

void PlayerController::SetControls(engine::Object* bar, engine::Object* icon) {
  iconBarRect_ = bar;
  iconRect_ = icon;
  if (bar) parentWidth_ = bar->Size().x;
}

void PlayerController::ControllerMoved(float ratio) {
  if (!isStart_) return;
  engine::Object& strip = GetObject();
  engine::Object* icon = iconRect_.get();
  const float iconHalf = icon ? icon->Size().x * 0.5f * strip.LocalScale().x : 0.0f;
  // With a 640-unit bar, an 84-unit icon and a strip scale of 1, the limits are -278 and 278,
  // which keeps the whole icon on the bar.
  minX_ = iconHalf - parentWidth_ * 0.5f;
  maxX_ = parentWidth_ * 0.5f - iconHalf;
  if (icon) {
    const float x = strip.Size().x * ratio;
    engine::Vec3 p = icon->LocalPosition();
    // The sign of the ratio tells which limit can be passed, so one comparison is enough. On a
    // 750-unit strip a ratio of 0.5 asks for 375 and stops at 278.
    p.x = ratio < 0 ? std::max(minX_, x) : std::min(maxX_, x);
    icon->SetLocalPosition(p);
  }
  ratio_ = ratio;
}

void PlayerController::Update() {
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (paddle) paddle->PlayerMoved(ratio_);
  BallManager* balls = BallManager::GetInstance();
  if (!balls) return;
  for (Ball* ball : balls->GetMagnetBall()) ball->MoveMagnetPosition();
  // The ball waiting for its launch rides on the paddle.
  TouchBoard* touch = TouchBoard::GetInstance();
  Ball* resting = touch && !touch->IsStart() ? balls->GetBall() : nullptr;
  if (paddle && resting && !resting->IsMove()) {
    engine::Vec3 p = resting->GetObject().LocalPosition();
    p.x = paddle->GetObject().LocalPosition().x;
    resting->GetObject().SetLocalPosition(p);
  }
}

void PlayerController::Init() {
  isStart_ = false;
  if (engine::Object* icon = iconRect_.get()) {
    engine::Vec3 p = icon->LocalPosition();
    p.x = 0;
    icon->SetLocalPosition(p);
  }
  ratio_ = 0;
}

}  // namespace game
