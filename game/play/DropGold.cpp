/*
 * Runs one coin from its release to the catch or its end. Start gives it a random sideways speed
 * and a small upward one and registers it with the block manager; Update then bounces, pulls and
 * moves it every frame. Each way out takes it off the block manager's list before the object is
 * destroyed.
 */
#include "game/play/DropGold.h"

#include "engine/core/World.h"
#include "engine/physics/ContactSystem.h"
#include "engine/util/Random.h"
#include "game/play/BoardFrame.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayerManager.h"
#include "game/progress/PlayerData.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"

namespace game {

void DropGold::Start() {
  BlockManager* board = BlockManager::GetInstance();
  if (board) board->AddDropItems(&GetObject());
  xForce_ = engine::Random::Range(-0.02f, 0.02f);
  moveForce_ = engine::Random::Range(-0.025f, -0.015f);
  mapScale_ = board ? board->GetMapScale() : 1.0f;
}

void DropGold::Vanish() {
  engine::Object& self = GetObject();
  if (self.IsDestroyed()) return;
  if (BlockManager* board = BlockManager::GetInstance()) board->RemoveDropItems(&self);
  GetWorld().Destroy(&self);
}

// Works only while the coin is above the paddle. Distances are compared squared: at map scale 1
// the reach is 2 world units, at 0.5 about 1.41.
void DropGold::MagnetPull() {
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (!paddle || !paddle->IsMagnet()) return;
  const engine::Vec2 coin = GetObject().WorldPosition().xy();
  const engine::Vec2 bar = paddle->GetObject().WorldPosition().xy();
  if (coin.y <= bar.y || (coin - bar).LengthSquared() >= mapScale_ * 4.0f) return;
  xForce_ += coin.x < bar.x ? kMagnetPull : -kMagnetPull;
  // From no sideways speed, a steady pull reaches the 0.1 limit after 20 frames at 0.005 each.
  xForce_ = engine::Clamp(xForce_, -kMaxSideSpeed, kMaxSideSpeed);
}

void DropGold::Update() {
  StageManager* stage = StageManager::GetInstance();
  if (stage && !stage->MoveAble()) return;
  if (stage && stage->IsClear()) {
    Vanish();
    return;
  }
  engine::Object& self = GetObject();
  engine::Vec3 p = self.LocalPosition();
  // The scaled left edge of the coin's rect, negative when the pivot is centred. An edge of -20
  // gives limits of -355 and 355, so the coin's side meets the wall, not its middle.
  const float edge = self.LocalScale().x * self.LocalRect().xMin();
  const float left = board::kLeftWall - edge, right = edge + board::kRightWall;
  if (p.x <= left || p.x >= right) {
    p.x = p.x <= left ? left : right;
    self.SetLocalPosition(p);
    xForce_ = -xForce_;
  }
  if (p.y <= 0) {
    Vanish();
    return;
  }
  MagnetPull();
  const float f = StageManager::ItemableSpeedOf(stage);
  // The vertical speed is subtracted, so a negative one rises. At factor 1, a start of -0.02 is
  // used up after 10 frames and the coin then falls.
  self.SetWorldPosition(self.WorldPosition() + engine::Vec3{xForce_ * f, -moveForce_ * f, 0});
  moveForce_ += f * kGravity;
}

// Reacts to the paddle only. The destroyed check keeps a second contact from paying twice, and the
// coins go to both the stage and the player's data, or to neither.
void DropGold::OnContactBegin(const engine::Contact& contact) {
  engine::Object& self = GetObject();
  if (self.IsDestroyed() || !contact.other || !contact.other->GetComponent<PlayerManager>()) return;
  if (BlockManager* board = BlockManager::GetInstance()) board->RemoveDropItems(&self);
  StageManager* stage = StageManager::GetInstance();
  PlayerData* data = PlayerData::GetInstance();
  if (stage && data) {
    stage->SetGold(stage->Gold() + kCoins);
    data->SetGold(data->Gold() + kCoins);
  }
  PlayItemClip(&SoundManager::DropGold);
  GetWorld().Destroy(&self);
}

}  // namespace game
