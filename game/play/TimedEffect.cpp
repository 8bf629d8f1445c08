/*
 * Ages the effect on each update, unless the stage holds movement, and fades its child images
 * until the age reaches the lifetime, when the object is destroyed.
 */
#include "game/play/TimedEffect.h"

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/stage/StageManager.h"

namespace game {

void TimedEffect::Start() {
  if (auto* image = GetComponent<engine::Image>()) startAlpha_ = image->Alpha();
}

void TimedEffect::ApplyAlpha() {
  // At age 0.1 of 0.25, 0.6 of the starting alpha is left; a lifetime of zero gives 0 instead of a
  // division.
  const float left = lifetime_ > 0 ? 1.0f - age_ / lifetime_ : 0.0f;
  for (engine::Image* image : GetObject().GetComponentsInChildren<engine::Image>())
    image->SetAlpha(startAlpha_ * engine::Clamp01(left));
}

void TimedEffect::Update() {
  StageManager* stage = StageManager::GetInstance();
  if (stage && !stage->MoveAble()) return;
  age_ += GetWorld().GetTime().DeltaTime() * StageManager::ItemableSpeedOf(stage);
  if (age_ >= lifetime_) {
    GetWorld().Destroy(&GetObject());
    return;
  }
  ApplyAlpha();
}

}  // namespace game
