/*
 * Opens and breaks the barrier. Init resets it to one hit point, collapses its width to zero and
 * starts the Opening sequence, which widens object and collider together through SetWidth.
 * Damaged, which big balls reach as well, clears the shield flag in ItemAbleManager and
 * deactivates the object.
 */
#include "game/play/Shield.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/PlaySounds.h"

namespace game {

void Shield::SetWidth(float width) {
  engine::Object& self = GetObject();
  self.SetSize({width, self.Size().y});
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetSize({width, self.Size().y});
}

void Shield::Init() {
  property.ID = EID::NORMAL;
  property.HP = 1;
  property.color = EColor::NONE;
  SetFireBallBouns(true);
  SetWidth(0);
  PlayItemClip(&SoundManager::Shield);
  StopAllSequences();
  StartSequence(Opening());
}

engine::Sequence Shield::Opening() {
  // With 15 steps the width grows by 50 and each wait is 0.02 s; a count of zero or less becomes
  // one full-width step.
  const int steps = imageTileCount > 0 ? imageTileCount : 1;
  for (int i = 0; i < steps; ++i) {
    SetWidth(kFullWidth / static_cast<float>(steps) * static_cast<float>(i + 1));
    co_await engine::WaitSeconds(kOpeningTime / static_cast<float>(steps));
  }
}

void Shield::Damaged(bool /*isFire*/) {
  property.HP -= 1;
  if (ItemAbleManager* items = ItemAbleManager::GetInstance()) items->SetIsShield(false);
  PlayItemClip(&SoundManager::Barricade);
  GetObject().SetActive(false);
}

void Shield::BigBallDamaged(bool /*isFire*/) { Damaged(false); }

engine::Vec2 Shield::GetBlockCenter() const { return GetObject().WorldPosition().xy(); }

}  // namespace game
