/*
 * Moves a missile up one step per frame and ends it at the first block it hits or at the top of
 * its parent. Both ends go through Finish, which takes the missile off the paddle's list before
 * destroying it.
 */
#include "game/play/Missile.h"

#include "engine/core/World.h"
#include "engine/physics/ContactSystem.h"
#include "game/play/PlayerManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"

namespace game {

float Missile::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

void Missile::Finish() {
  engine::Object& self = GetObject();
  if (self.IsDestroyed()) return;
  if (PlayerManager* paddle = PlayerManager::GetInstance()) paddle->RemoveMissiles(&self);
  GetWorld().Destroy(&self);
}

void Missile::Update() {
  StageManager* stage = StageManager::GetInstance();
  if (stage && !stage->MoveAble()) return;
  engine::Object& self = GetObject();
  engine::Object* parent = self.Parent();
  // Checked before the move, so a missile that crosses the top goes at its next update.
  if (parent && self.LocalPosition().y >= parent->Size().y) {
    Finish();
    return;
  }
  self.SetWorldPosition(self.WorldPosition() + engine::Vec3{0, moveForce_ * ItemableSpeed(), 0});
}

void Missile::OnContactBegin(const engine::Contact& contact) {
  if (GetObject().IsDestroyed() || !contact.other) return;
  GameBlock* block = contact.other->GetComponent<GameBlock>();
  // A block already destroyed does not use up the missile.
  if (!block || block->IsDestroyed()) return;
  block->Damaged(false);
  Finish();
}

}  // namespace game
