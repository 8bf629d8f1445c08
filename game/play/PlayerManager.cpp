/*
 * Runs the paddle through a life: Init places it and starts the length sequence, PlayerMoved
 * steers it, and Death stops its sequences and clears its items. Length and missile items only set
 * a state and a time; frame-by-frame sequences act on these and count the time down while the
 * stage allows movement. The scale, the limits and the position are linked, so a change of length
 * is followed by new limits and a push back inside the walls.
 */
#include "game/play/PlayerManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphic.h"
#include "engine/util/Random.h"
#include "game/play/Ball.h"
#include "game/play/BoardFrame.h"
#include "game/play/Laser.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayerController.h"
#include "game/progress/PlayerData.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

float PlayerManager::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

float PlayerManager::BoardHeight() const {
  engine::Object* board = GetObject().Parent();
  return board ? board->Size().y : 0.0f;
}

void PlayerManager::EnableCollider(bool enabled) {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void PlayerManager::ShowPictures(bool shown) {
  for (engine::Image* image : GetObject().GetComponents<engine::Image>()) image->SetEnabled(shown);
}

void PlayerManager::SetIsMagnet(bool value) {
  isMagnet_ = value;
  if (engine::Object* glow = GetObject().Find(kMagnetParticleName)) glow->SetActive(value);
}

void PlayerManager::Init() {
  isStart_ = true;
  SetIsMagnet(false);
  EnableCollider(true);
  randomValue_ = 0;
  engine::Object& self = GetObject();
  self.SetLocalPosition(Vec2{0, board::kPaddleLine * BoardHeight()});
  engine::Object* board = self.Parent();
  // The board's width is read here only, so Init must run before steering. Without a board it is 0
  // and KeepInsideWalls does nothing.
  parentWidth_ = board ? board->Size().x : 0.0f;
  const float width = self.Size().x;
  minX_ = width * 0.5f - parentWidth_ * 0.5f;
  maxX_ = parentWidth_ * 0.5f - width * 0.5f;
  // A second length sequence beside the old one would apply each scale step twice and run the
  // timer at double speed.
  if (sizeSequence_) StopSequence(sizeSequence_);
  sizeSequence_ = StartSequence(SizeSequence());
  isMissileFiring_ = false;
  ShowPictures(true);
  lightOn_ = true;
}

void PlayerManager::SetScales(float mapScale) {
  GetObject().SetLocalScale({mapScale, mapScale, 1});
  // The length items and the missiles take this as their base scale, so it must match the scale
  // just set.
  mapScale_ = mapScale;
}

void PlayerManager::PlayerMoved(float ratio) {
  if (!isStart_) return;
  engine::Object& self = GetObject();
  UpdateLimits();
  // On a 700-unit board a 180-unit paddle at scale 1 has limits of -260 and 260: a ratio of 0.25
  // aims at 175, while 0.5 asks for 350 and gets 260.
  const float target =
      ratio < 0 ? std::max(minX_, parentWidth_ * ratio) : std::min(maxX_, parentWidth_ * ratio);
  const Vec3 p = self.LocalPosition();
  // At a speed of 300 and a speed factor of 1, a frame of 1/60 s allows 5 units.
  const float step = GetWorld().GetTime().DeltaTime() * playerSpeed_ * ItemableSpeed();
  Vec2 next = engine::MoveTowards(p.xy(), {target, p.y}, step);
  self.SetLocalPosition(next);
  KeepInsideWalls();
}

void PlayerManager::UpdateLimits() {
  const engine::Object& self = GetObject();
  const float halfWidth = self.Size().x * 0.5f * self.LocalScale().x;
  minX_ = halfWidth - parentWidth_ * 0.5f;
  maxX_ = parentWidth_ * 0.5f - halfWidth;
}

void PlayerManager::KeepInsideWalls() {
  // The walls push a growing paddle inwards at once: steering alone moves at most one
  // speed step a frame (a tenth of it in item mode) and would leave it poking out.
  if (parentWidth_ <= 0) return;
  engine::Object& self = GetObject();
  Vec3 p = self.LocalPosition();
  // The limits cross when the paddle is wider than the board; it is then centred, as no position
  // would fit.
  p.x = minX_ > maxX_ ? 0.0f : engine::Clamp(p.x, minX_, maxX_);
  if (p.x != self.LocalPosition().x) self.SetLocalPosition(p);
}

float PlayerManager::Angles(const engine::Object* ball) const {
  if (!ball) return 0.0f;
  const engine::Object& self = GetObject();
  const float halfWidth = self.Size().x * 0.5f * self.LocalScale().x;
  if (halfWidth <= 0) return 0.0f;
  // The angle grows evenly from the centre: with a half width of 90, a ball 45 units to the right
  // gives -30 degrees and one at the left end gives 60. The clamp covers a ball that touches
  // beyond the end.
  const float a = (self.LocalPosition().x - ball->LocalPosition().x) / halfWidth * kMaxBounceAngle;
  return engine::Clamp(a, -kMaxBounceAngle, kMaxBounceAngle);
}

void PlayerManager::Item_LongItem(int iLong) {
  PlayerData* data = PlayerData::GetInstance();
  // The time is replaced, not added to, so a new item restarts the count and drops what was left
  // of the old one.
  itemScaleTime_ = kItemScaleTime + (data ? static_cast<float>(data->LongBarReinforce()) : 0.0f);
  eLong_ = static_cast<ELongItem>(iLong);
}

engine::Sequence PlayerManager::SizeSequence() {
  for (;;) {
    StageManager* stage = StageManager::GetInstance();
    if (!stage || stage->MoveAble()) {
      // The booster holds the long state with infinite time, which no subtraction can run down. If
      // an item changes the state or gives it a finite time, the booster takes over again once the
      // state is no longer LONG.
      if (isBoosterLong_ && eLong_ != ELongItem::LONG) {
        eLong_ = ELongItem::LONG;
        PlayItemClip(&SoundManager::LongBar);
        itemScaleTime_ = std::numeric_limits<float>::infinity();
      }
      itemScaleTime_ -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
      engine::Object& self = GetObject();
      Vec3 scale = self.LocalScale();
      switch (eLong_) {
        case ELongItem::SHORT:
          // Each step changes the scale by 0.02, so at a map scale of 1 the full change of 0.2
          // takes about ten frames.
          if (scale.x > 0.8f * mapScale_) scale.x -= 0.02f;
          break;
        case ELongItem::LONG:
          if (scale.x < 1.2f * mapScale_) scale.x += 0.02f;
          break;
        case ELongItem::NONE:
          if (scale.x < mapScale_) scale.x += 0.02f;
          if (scale.x > mapScale_) scale.x -= 0.02f;
          break;
        default:
          break;
      }
      self.SetLocalScale(scale);
      // The new scale has moved the paddle's ends, so the limits from the last steering step no
      // longer hold.
      if (isStart_) {
        UpdateLimits();
        KeepInsideWalls();
      }
      if (itemScaleTime_ <= 0) eLong_ = ELongItem::NONE;
    }
    // The wait stands outside the movement check, so a paused stage holds the timer while the loop
    // lives on.
    co_await engine::NextFrame();
  }
}

void PlayerManager::Item_Missile(float itemTime) {
  itemMissileTime_ = itemTime;
  // A running sequence reads the new time by itself; a second one would fire extra volleys.
  if (isMissileFiring_) return;
  missileAnimation_ = true;
  StartSequence(MissileSequence());
}

engine::Sequence PlayerManager::MissileSequence() {
  isMissileFiring_ = true;
  missileDelay_ = kMissileDelay;
  for (;;) {
    if (itemMissileTime_ <= 0) {
      isMissileFiring_ = false;
      missileAnimation_ = false;
      co_return;
    }
    StageManager* stage = StageManager::GetInstance();
    // Neither timer moves while the stage is stopped or clear, so the remaining firing time is
    // kept.
    if (!stage || (stage->MoveAble() && !stage->IsClear())) {
      const float dt = GetWorld().GetTime().DeltaTime() * ItemableSpeed();
      itemMissileTime_ -= dt;
      missileDelay_ -= dt;
      if (missileDelay_ < 0) {
        FireVolley();
        missileDelay_ = kMissileDelay;
        PlayItemClip(&SoundManager::Item_Missile);
      }
    }
    co_await engine::NextFrame();
  }
}

void PlayerManager::SetMissileParts(const std::vector<engine::Object*>& parts) {
  missileParts_.clear();
  for (engine::Object* part : parts) missileParts_.emplace_back(part);
}

void PlayerManager::FireVolley() {
  engine::Object& self = GetObject();
  engine::Object* board = self.Parent();
  if (!missile_ || !board) return;
  // The missiles are placed one after another directly behind the paddle in its parent's child
  // order.
  int after = self.SiblingIndex() + 1;
  for (auto& ref : missileParts_) {
    engine::Object* part = ref.get();
    if (!part) continue;
    engine::Object* missile = GetWorld().Instantiate(missile_, board);
    if (!missile) continue;
    missile->SetSiblingIndex(after++);
    const Vec3 p = part->LocalPosition();
    Vec3 offset{part->Size().x * 0.5f, part->Size().y, 0};
    // The shift points towards the middle: at map scale 1, 16-unit parts at -70 and 70 launch at
    // -62 and 62.
    if (p.x > 0) offset.x = -offset.x;
    // The map scale is used and not the paddle's current one, so a length item does not move the
    // launch points.
    missile->SetLocalPosition(self.LocalPosition() + p * mapScale_ + offset * mapScale_);
    missile->SetLocalScale({mapScale_, mapScale_, 1});
    missiles_.emplace_back(missile);
  }
}

void PlayerManager::SetLaser(Laser* laser) { laser_ = laser; }

Laser* PlayerManager::GetLaser() const {
  // The laser object is inactive between shots, so the search has to take in inactive children.
  // The result is kept for later calls.
  if (!laser_) laser_ = GetObject().GetComponentInChildren<Laser>(true);
  return laser_.get();
}

bool PlayerManager::Item_laser() {
  Laser* laser = GetLaser();
  if (!laser) return false;
  laser->GetObject().SetActive(true);
  laser->Init();
  return true;
}

void PlayerManager::StopLaser() {
  // Only a running shot is stopped: the flag must not spoil the next one.
  Laser* laser = GetLaser();
  if (laser && laser->GetObject().ActiveSelf()) laser->SetShotEnable(false);
}

int PlayerManager::MissileCount() const {
  int n = 0;
  for (const auto& m : missiles_)
    if (m) ++n;
  return n;
}

void PlayerManager::RemoveMissiles(engine::Object* missile) {
  // Entries that already read empty are swept out along with the named missile.
  missiles_.erase(
      std::remove_if(missiles_.begin(), missiles_.end(),
                     [missile](const engine::Ref<engine::Object>& m) { return !m || m.get() == missile; }),
      missiles_.end());
}

void PlayerManager::DestroyMissiles() {
  // The list is emptied before anything is destroyed, so a RemoveMissiles call made meanwhile
  // cannot change the vector being walked.
  auto missiles = std::move(missiles_);
  missiles_.clear();
  for (auto& m : missiles)
    if (engine::Object* o = m.get()) GetWorld().Destroy(o);
}

void PlayerManager::Death() {
  ShowPictures(false);
  DestroyMissiles();
  lightOn_ = false;
  // This also ends the missile sequence before it can reset its own flags, so they are reset
  // below. With isMissileFiring_ left true, Item_Missile would not start a sequence again.
  StopAllSequences();
  // Zero tells the next Init that there is no length sequence to stop.
  sizeSequence_ = 0;
  missileAnimation_ = false;
  eLong_ = ELongItem::NONE;
  isMissileFiring_ = false;
  StopLaser();
  engine::Object& self = GetObject();
  if (deathParticle_ && self.Parent()) {
    if (engine::Object* effect = GetWorld().Instantiate(deathParticle_, self.Parent()))
      effect->SetWorldPosition(self.WorldPosition());
  }
  EnableCollider(false);
  if (BlockManager* blocks = BlockManager::GetInstance()) {
    blocks->ClearDropItems();
    blocks->PlayerDeath();
  }
  if (StageManager* stage = StageManager::GetInstance()) stage->SetItemable(false);
  PlayItemClip(&SoundManager::PlayerDeath);
  if (PlayerController* controller = PlayerController::GetInstance()) controller->Init();
}

void PlayerManager::GameClear() {
  StopLaser();
  DestroyMissiles();
}

void PlayerManager::StartOutoMove(Ball* ball) {
  if (!ball) return;
  StartSequence(OutoMoveSequence(engine::Ref<Ball>(ball)));
}

engine::Sequence PlayerManager::OutoMoveSequence(engine::Ref<Ball> ball) {
  // The Ref reads empty once the ball is gone, which ends the sequence.
  while (Ball* b = ball.get()) {
    engine::Object& self = GetObject();
    self.SetLocalPosition(Vec2{b->GetObject().LocalPosition().x + randomValue_, self.LocalPosition().y});
    co_await engine::NextFrame();
  }
}

void PlayerManager::ChangeRandomValue() {
  const engine::Object& self = GetObject();
  const float width = self.Size().x * self.LocalScale().x;
  // The offset is at most 0.4 of the current width, 72 units for a width of 180. A ball met that
  // far from the centre bounces at 48 degrees, short of the 60 at the very end.
  randomValue_ = engine::Random::Range(-0.4f, 0.4f) * width;
}

}  // namespace game
