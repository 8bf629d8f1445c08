/*
 * Runs one laser shot from the paddle as a sequence of charge, fire and fade, then resets the
 * parts and switches the object off. Init() measures the room up to the top wall and starts
 * Shot(), which grows beam, head and collider together. Blocks touched by the collider arrive in
 * OnContactBegin() and take damage once per shot. All waiting is counted with StepTime(), so the
 * shot holds while play stands still. Clearing shotEnable_ skips the remaining phases but not the
 * reset.
 */
#include "game/play/Laser.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "game/play/BoardFrame.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/PlaySounds.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"

namespace game {

// Beam and head lie inside the clip and need the deep search; the others are direct children. A
// part that is not found leaves its link empty, and later steps pass over it.
void Laser::Awake() {
  engine::Object& self = GetObject();
  rect_ = self.FindDescendant(kBeamName);
  if (engine::Object* beam = rect_.get()) image_ = beam->GetComponent<engine::Image>();
  laserCollider_ = GetComponent<engine::BoxCollider>();
  animationObject_ = self.Find(kChargeName);
  particleObject_ = self.Find(kFireName);
  laserHead_ = self.FindDescendant(kHeadName);
  if (engine::Object* mask = self.Find(kClipName); mask && mask->GetComponent<engine::RectMask>())
    clip_ = mask;
}

float Laser::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

// Unlike ItemAbleManager::Moving(), this does not ask whether the stage is cleared.
bool Laser::Moving() const {
  StageManager* stage = StageManager::GetInstance();
  return !stage || stage->MoveAble();
}

// Zero while play stands still, so the loops in Shot() keep waiting without advancing.
float Laser::StepTime() const { return Moving() ? GetWorld().GetTime().DeltaTime() * ItemableSpeed() : 0.0f; }

void Laser::SetBeamHeight(float height) {
  if (engine::Object* beam = rect_.get()) beam->SetSize({beam->Size().x, height});
}

void Laser::SetCollider(float offsetY, float height) {
  if (engine::BoxCollider* box = laserCollider_.get()) {
    box->SetOffset({0, offsetY});
    box->SetSize({kColliderWidth, height});
  }
}

void Laser::PlaceHead(float y) {
  if (engine::Object* head = laserHead_.get())
    head->SetLocalPosition(engine::Vec2{head->LocalPosition().x, y});
}

void Laser::Show(engine::Object* object, bool shown) {
  if (object) object->SetActive(shown);
}

void Laser::Init() {
  if (engine::Object* head = laserHead_.get()) headPositionY_ = head->LocalPosition().y;
  // The beam stops at the top wall: the mask reaches from the paddle up to it.
  engine::Object& self = GetObject();
  engine::Object* paddle = self.Parent();
  engine::Object* clip = clip_.get();
  if (clip && paddle) {
    // Dividing by the paddle's scale turns the distance into its local units: a wall at 500, a
    // paddle at -400 and a scale of 1.5 give 900 / 1.5 = 600, less the offsets of laser and clip.
    // A scale of zero or below counts as 1, which avoids dividing by zero.
    const float scaleY = paddle->LocalScale().y > 0 ? paddle->LocalScale().y : 1.0f;
    const float height = (board::kTopWall - paddle->LocalPosition().y) / scaleY - self.LocalPosition().y -
                         clip->LocalPosition().y;
    clip->SetPivot({0.5f, 0.0f});
    clip->SetSize({clip->Size().x, height > 0 ? height : 0.0f});
  }
  // Only one shot may drive the parts, so a running one is stopped first.
  if (shot_) StopSequence(shot_);
  shot_ = StartSequence(Shot());
}

engine::Sequence Laser::Shot() {
  // The small floor keeps t / time defined when LaserTime is zero or negative.
  const float time = LaserTime > 0 ? LaserTime : 0.0001f;

  // Charge.
  Show(animationObject_.get(), true);
  SetBeamHeight(0);
  SetCollider(0, 0);
  if (engine::BoxCollider* box = laserCollider_.get()) box->SetEnabled(true);
  if (engine::Image* image = image_.get()) image->SetFillAmount(1);
  PlaceHead(headPositionY_);
  PlayItemClip(&SoundManager::laserCharge);
  float t = 0;
  while (t < kChargeTime && shotEnable_) {
    co_await engine::NextFrame();
    t += StepTime();
  }

  // Fire: the beam and its head shoot up the board (not after a stop
  // during the charge).
  if (shotEnable_) {
    Show(animationObject_.get(), false);
    Show(particleObject_.get(), true);
    if (engine::Object* fire = particleObject_.get())
      if (auto* burst = fire->GetComponent<engine::ParticleBurst>()) burst->Emit();
    t = 0;
    PlayItemClip(&SoundManager::laser);
    Show(laserHead_.get(), true);
    while (t < time && shotEnable_) {
      const float height = t / time * kBeamLength;
      SetBeamHeight(height);
      PlaceHead(headPositionY_ + height);
      // The box is centred on its offset, so half the height makes it reach from the foot to the
      // tip: a beam of 200 gets an offset of 100.
      SetCollider(height * 0.5f, height);
      co_await engine::NextFrame();
      t += StepTime();
    }
    // The last length of the beam meets the blocks in the next physics step.
    if (shotEnable_) co_await engine::NextPhysicsStep();
  }
  t = 0;
  // Flattened before the fade, so the fading beam no longer reaches up to the blocks.
  SetCollider(0, 0);

  // Fade.
  while (t < time && shotEnable_) {
    // Falls from 1 towards 0: three quarters through the fade, a quarter of the beam is left.
    if (engine::Image* image = image_.get()) image->SetFillAmount(1 - t / time);
    co_await engine::NextFrame();
    t += StepTime();
  }

  // End.
  if (engine::Object* beam = rect_.get()) beam->SetSize({kRestWidth, 0});
  // The next shot may hit the same blocks again.
  blocks_.clear();
  // Lets ItemAbleManager::Item_Laser() accept the next laser.
  if (ItemAbleManager* items = ItemAbleManager::GetInstance()) items->SetIsLaser(false);
  if (engine::BoxCollider* box = laserCollider_.get()) box->SetEnabled(false);
  Show(laserHead_.get(), false);
  PlaceHead(headPositionY_);
  Show(animationObject_.get(), false);
  Show(particleObject_.get(), false);
  // Raised again after a stop, or the next shot would skip straight to its end.
  shotEnable_ = true;
  shot_ = 0;
  GetObject().SetActive(false);
}

void Laser::OnContactBegin(const engine::Contact& contact) {
  if (!contact.other) return;
  GameBlock* block = contact.other->GetComponent<GameBlock>();
  if (!block || block->IsDestroyed()) return;
  if (std::any_of(blocks_.begin(), blocks_.end(),
                  [block](const engine::Ref<GameBlock>& b) { return b.get() == block; }))
    return;
  // Remembered until the shot ends, so a block reported again as the box grows is not damaged
  // twice.
  blocks_.emplace_back(block);
  block->Damaged(false);
}

}  // namespace game
