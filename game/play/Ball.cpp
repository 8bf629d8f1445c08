/*
 * Moves the ball in fixed steps and turns it at walls, blocks and the paddle, with the item
 * effects on top. OnContactBegin deals with the paddle and burnt blocks at once but only records
 * the blocks to bounce off; the next FixedUpdate that runs turns the ball, damages those blocks,
 * clears the record and then moves. The heading is held twice: powerValue_ is a direction of any
 * length, and moveForce_ is the distance covered per step. Code that picks a new heading writes
 * powerValue_ and then calls Renormalise.
 */
#include "game/play/Ball.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphic.h"
#include "engine/render/Trail.h"
#include "engine/util/Random.h"
#include "game/play/BallManager.h"
#include "game/play/BoardFrame.h"
#include "game/play/LightningDetector.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemStates.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// Only direct children are searched for the detector. Both detector fields are set together,
// because later code tests detectorComponent_ before it uses lightningsupporter_.
void Ball::Awake() {
  engine::Object& self = GetObject();
  ballImage_ = self.GetComponent<engine::Image>();
  vectorViewer_ = self.Find(kAimArrowName);
  fireObject_ = self.Find(kFlameName);
  for (engine::Object* child : self.Children()) {
    for (const auto& c : child->Components()) {
      if (auto* detector = dynamic_cast<LightningDetector*>(c.get())) {
        lightningsupporter_ = detector;
        detectorComponent_ = c.get();
        break;
      }
    }
    if (lightningsupporter_) break;
  }
}

void Ball::SetIsFire(bool value) {
  isFire_ = value;
  if (engine::Object* fire = fireObject_.get()) fire->SetActive(value);
}

void Ball::SetIsBig(bool value) {
  isBig_ = value;
  if (engine::Trail* big = bigTrail_.get()) big->SetEnabled(value);
}

// The big trail takes the current flag here, so it does not matter whether SetIsBig ran before or
// after.
void Ball::SetTrails(engine::Trail* trail, engine::Trail* bigTrail) {
  trail_ = trail;
  bigTrail_ = bigTrail;
  if (bigTrail) bigTrail->SetEnabled(isBig_);
}

void Ball::SetIsLightning(bool value) {
  isLightning_ = value;
  if (!detectorComponent_) return;
  if (value)
    lightningsupporter_->OnLightning();
  else
    lightningsupporter_->OffLightning();
}

// The collider is on only for a moving ball that is not held; the aim arrow shows in the opposite
// cases.
void Ball::SetIsMagnet(bool value) {
  isMagnet_ = value;
  EnableCollider(!value && isMove_);
  ShowAimArrow(value || !isMove_);
}

// This factor is applied to the step and not to ballSpeed_, so ending the item leaves nothing to
// undo.
float Ball::GetESpeed() const {
  switch (eSpeed_) {
    case ESpeedItem::SLOW:
      return 0.8f;
    case ESpeedItem::FEST:
      return 1.2f;
    default:
      return 1.0f;
  }
}

float Ball::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

float Ball::BoardHeight() const {
  engine::Object* board = GetObject().Parent();
  return board ? board->Size().y : 0.0f;
}

float Ball::CanvasScale() const {
  if (TouchBoard* touch = TouchBoard::GetInstance()) return touch->GetCanvasScale();
  engine::Object* board = GetObject().Parent();
  return board ? board->WorldScale().x : 1.0f;
}

void Ball::ShowAimArrow(bool shown) {
  if (engine::Object* arrow = vectorViewer_.get()) arrow->SetActive(shown);
}

void Ball::EnableCollider(bool enabled) {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

// The length of powerValue_ does not matter: if ballSpeed_ * mapScale_ were 10, (3, 4) would give
// (6, 8). A change to either factor reaches moveForce_ only at the next call.
void Ball::Renormalise() { moveForce_ = powerValue_.Normalized() * (ballSpeed_ * mapScale_); }

// The limit is tested before the addition, so the speed can end up over kSpeedLimit by less than
// one bump.
void Ball::SpeedBump() {
  if (ballSpeed_ < kSpeedLimit) ballSpeed_ += kSpeedBump;
}

// The old loop is stopped first, otherwise two loops would each change the scale every frame.
void Ball::StartSizeSequence() {
  if (sizeSequence_) StopSequence(sizeSequence_);
  sizeSequence_ = StartSequence(SizeSequence());
}

// Runs until stopped, one 0.02 step per frame: with mapScale_ at 1, growing to 1.5 takes about 25
// frames. Only x is compared, so x and y need to start equal.
engine::Sequence Ball::SizeSequence() {
  for (;;) {
    engine::Object& self = GetObject();
    Vec3 scale = self.LocalScale();
    if (isBig_) {
      if (scale.x < 1.5f * mapScale_) {
        scale.x += 0.02f;
        scale.y += 0.02f;
      }
    } else if (scale.x > mapScale_) {
      scale.x -= 0.02f;
      scale.y -= 0.02f;
    }
    self.SetLocalScale(scale);
    co_await engine::NextFrame();
  }
}

void Ball::Init() {
  StopAllSequences();
  // The old handle died with StopAllSequences, so it is cleared before StartSizeSequence can try
  // to stop it.
  sizeSequence_ = 0;
  StartSizeSequence();
  SetIsFire(false);
  SetIsLightning(false);
  SetIsBig(false);
  SetIsMagnet(false);
  SetESpeed(ESpeedItem::NONE);
  powerValue_ = {0, 1};
  Renormalise();
  engine::Object& self = GetObject();
  float ballHeight = self.Size().y;
  float y = board::kPaddleLine * BoardHeight() + self.LocalScale().y * ballHeight * 1.15f;
  self.SetLocalPosition(Vec2{0, y});
  if (engine::Image* image = ballImage_.get()) image->SetEnabled(true);
  if (engine::Object* fire = fireObject_.get()) fire->SetActive(isFire_);
}

void Ball::MoveStart() {
  isMove_ = true;
  if (engine::Trail* trail = trail_.get()) trail->SetEmitting(true);
  if (engine::Image* image = ballImage_.get()) image->SetEnabled(true);
  ShowAimArrow(false);
  EnableCollider(true);
}

void Ball::MoveStop() {
  isMove_ = false;
  if (engine::Trail* trail = trail_.get()) trail->SetEmitting(false);
  if (engine::Image* image = ballImage_.get()) image->SetEnabled(false);
  if (engine::Object* fire = fireObject_.get()) fire->SetActive(false);
}

// moveForce_ keeps the old scale until the next Renormalise, so call this before Init when setting
// up a ball.
void Ball::SetScales(float mapScale) {
  GetObject().SetLocalScale({mapScale, mapScale, 1});
  mapScale_ = mapScale;
}

// v runs from the given position to the ball, and the half turn below reverses it, so the aim goes
// towards the position. For a position up and to the right at 45 degrees, a is -135 and b is 45
// before the limit. A position straight below gives 0 and keeps the old aim.
void Ball::ChangedVectorViewer(Vec2 position) {
  Vec3 local = GetObject().LocalPosition();
  Vec2 v = Vec2{local.x, local.y - 0.5f * BoardHeight()} - position;
  float a = std::atan2(v.x, v.y) * engine::kRadToDeg;
  float b;
  if (a < 0)
    b = std::min(a + 180.0f, kMaxAimAngle);
  else if (a > 0)
    b = std::max(a - 180.0f, -kMaxAimAngle);
  else
    return;
  float r = b * engine::kDegToRad;
  powerValue_ = {std::sin(r), std::cos(r)};
  Renormalise();
  // b grows clockwise from straight up while the arrow's rotation grows the other way, hence the
  // minus sign.
  if (engine::Object* arrow = vectorViewer_.get()) arrow->SetLocalRotation(-b);
}

float Ball::LightningAngle(Vec2 worldPosition) const {
  Vec2 d = GetObject().WorldPosition().xy() - worldPosition;
  return std::atan2(d.x, d.y) * engine::kRadToDeg;
}

void Ball::ItemCreateBall() {
  StartSizeSequence();
  if (engine::Image* image = ballImage_.get()) image->SetEnabled(true);
  // The y part is at least 0.2, so the new ball starts upwards, at its flattest about 11 degrees
  // above the horizontal.
  powerValue_ = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(0.2f, 1.0f)};
  Renormalise();
  MoveStart();
}

void Ball::MoveMagnetPosition() {
  if (!isMagnet_) return;
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (!paddle) return;
  // magnetPosition_ is paddle minus ball, taken at the catch. Caught at x 110 on a paddle at 100,
  // it is -10, so a paddle at 150 puts the ball at 160.
  GetObject().SetWorldPosition(paddle->GetObject().WorldPosition() - magnetPosition_);
}

void Ball::OutoMove() {
  if (PlayerManager* paddle = PlayerManager::GetInstance()) paddle->StartOutoMove(this);
}

void Ball::DropFromTopWall() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage || !stage->dropItem()) return;
  BlockContainer* container = BlockContainer::GetInstance();
  const engine::Template* drop = container ? container->GetDropItemObject() : nullptr;
  engine::Object* board = GetObject().Parent();
  if (drop && *drop && board) {
    // The drop registers itself with the board when it wakes.
    if (engine::Object* item = GetWorld().Instantiate(*drop, board))
      item->SetWorldPosition(GetObject().WorldPosition());
  }
  stage->SetDropItem(true);
}

void Ball::FixedUpdate() {
  if (!isMove_ || isMagnet_) return;
  StageManager* stage = StageManager::GetInstance();
  if (stage && !stage->MoveAble()) return;

  engine::Object& self = GetObject();
  const Vec3 scale = self.LocalScale();
  const engine::Rect rect = self.LocalRect();
  const float height = BoardHeight();
  Vec3 p = self.LocalPosition();

  // Side walls.
  const float left = board::kLeftWall - scale.x * rect.xMin();
  // xMin is negative for a centred rect, so the limit lies inside the wall: a ball 20 wide at
  // scale 1 stops with its centre 10 short of it.
  const float right = scale.x * rect.xMin() + board::kRightWall;
  bool sideHit = false;
  Vec2 normal;
  if (p.x <= left) {
    // Without this snap, a ball deep in the wall could still be past it on the next step and be
    // turned back into it.
    p.x = left;
    normal = {1, 0};
    sideHit = true;
  } else if (p.x >= right) {
    p.x = right;
    normal = {-1, 0};
    sideHit = true;
  }
  if (sideHit) {
    self.SetLocalPosition(p);
    // The reflection starts from moveForce_ because powerValue_ can be out of date: the
    // straight-back turns and the vertical minimum change moveForce_ alone.
    powerValue_ = engine::Reflect(moveForce_, normal);
    Renormalise();
    SpeedBump();
  }

  // Top wall, or the loss line at the bottom.
  bool lost = false;
  // The factor 1.25 stops the ball a little before it touches: at height 20 and scale 1 its centre
  // stays 12.5 below the wall.
  const float top = scale.y * rect.yMin() * 1.25f + board::kTopWall;
  if (p.y >= top) {
    p.y = top;
    self.SetLocalPosition(p);
    powerValue_ = engine::Reflect(moveForce_, {0, -1});
    // A small push away from the vertical keeps the ball from bouncing
    // straight up and down for ever.
    float push = engine::Random::Range(0.0f, 0.05f);
    // The push takes the sign x already has, so it only widens the angle, and Renormalise then
    // restores the speed.
    powerValue_.x += powerValue_.x >= 0 ? push : -push;
    Renormalise();
    DropFromTopWall();
    SpeedBump();
  } else if (p.y <= height * ballSpeed_ - scale.y * rect.yMin()) {
    lost = true;
    MoveStop();
    if (BallManager* balls = BallManager::GetInstance()) balls->RemoveBall(this);
  }

  // The turn comes before the damage because it reads the positions of the touched blocks, which a
  // hit may break. Clearing the record afterwards makes each contact count for one step only.
  ResolveContacts();
  DamageContacts();
  collisionObjects_.clear();

  // A nearly level ball would take very long to come back down, so the vertical part gets a
  // minimum size in the direction it already has.
  if (moveForce_.y > 0 && moveForce_.y < kMinVerticalSpeed)
    moveForce_.y = kMinVerticalSpeed;
  else if (moveForce_.y < 0 && moveForce_.y > -kMinVerticalSpeed)
    moveForce_.y = -kMinVerticalSpeed;

  // moveForce_ is a distance per fixed step, so no delta time enters here. It is added in world
  // space, though the wall tests above use local positions.
  Vec2 step = moveForce_ * (ItemableSpeed() * GetESpeed());
  self.SetWorldPosition(self.WorldPosition() + Vec3{step, 0});

  Lightning();

  // The rest of this step ran on the lost ball; it goes now.
  if (lost && !self.IsDestroyed()) GetWorld().Destroy(&self);
}

void Ball::ResolveContacts() {
  const size_t count = collisionObjects_.size();
  if (count == 0) return;
  if (count == 1) {
    if (singleCollision_.pointCount < 1) return;
    Vec2 n = singleCollision_.points[0].normal;
    const Vec2 f = moveForce_;
    // The ball counts as leaving if the normal agrees with its movement on either axis. Moving up
    // with normal (0, 1), it is already going away, and a reflection would send it back into the
    // block.
    bool leaving =
        (f.y > 0 && n.y > 0) || (f.y < 0 && n.y < 0) || (f.x > 0 && n.x > 0) || (f.x < 0 && n.x < 0);
    if (leaving) return;
    powerValue_ = engine::Reflect(moveForce_, n);
    Renormalise();
    return;
  }
  if (count == 2) {
    engine::Object* a = collisionObjects_[0].get();
    engine::Object* b = collisionObjects_[1].get();
    if (a && b && singleCollision_.pointCount > 0) {
      // singleCollision_ holds the last contact recorded, so its point stands for both blocks.
      // With blocks at (0, 0) and (40, 0), contact y 10 and ball y 20, the normal is (0, 1) and a
      // force of (2, -5) becomes (2, 5).
      const Vec2 c = singleCollision_.points[0].point;
      const Vec2 p0 = a->WorldPosition().xy();
      const Vec2 p1 = b->WorldPosition().xy();
      const Vec2 ball = GetObject().WorldPosition().xy();
      Vec2 n;
      if (std::fabs(p0.x - p1.x) <= 0.1f) {
        // One above the other: a side of a column.
        n = ball.x >= c.x ? Vec2{1, 0} : Vec2{-1, 0};
      } else if (std::fabs(p0.y - p1.y) <= 0.1f) {
        // Side by side: the top or bottom of a row.
        n = ball.y >= c.y ? Vec2{0, 1} : Vec2{0, -1};
      } else {
        // Blocks set diagonally form a corner, so both axes turn: (3, 4) becomes (-3, -4).
        moveForce_ = -moveForce_;
        return;
      }
      powerValue_ = engine::Reflect(moveForce_, n);
      Renormalise();
      return;
    }
  }
  // A corner pocket, a vanished block or a crowd: straight back.
  moveForce_ = -moveForce_;
}

void Ball::DamageContacts() {
  // Copy: a hit may break blocks and so change what is recorded.
  auto touched = collisionObjects_;
  for (auto& ref : touched) {
    engine::Object* object = ref.get();
    if (!object) continue;
    GameBlock* block = object->GetComponent<GameBlock>();
    if (!block || block->IsDestroyed()) continue;
    // A big ball makes one hit, on the first live block recorded, and the rest of the list is
    // skipped.
    if (isBig_) {
      block->BigBallDamaged_Master(false);
      break;
    }
    block->Damaged(false);
  }
}

// The delay runs down even while the effect is off, and restarts only when a live block is struck,
// so a ball with no target looks again every step. The bolt is just for show: the block is damaged
// even if none can be made.
void Ball::Lightning() {
  if (lightningDelay_ > 0) lightningDelay_ -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
  if (!isLightning_ || !detectorComponent_ || lightningDelay_ > 0) return;
  GameBlock* block = lightningsupporter_->GetBlock();
  if (!block || block->IsDestroyed()) return;
  const Vec2 centre = block->GetBlockCenter();
  lightningDelay_ = kLightningDelay;
  engine::Object& self = GetObject();
  if (lightningObject_ && self.Parent()) {
    if (engine::Object* bolt = GetWorld().Instantiate(lightningObject_, self.Parent())) {
      bolt->SetLocalPosition(self.LocalPosition());
      bolt->SetAsLastSibling();
      float a = LightningAngle(centre);
      // LightningAngle looks from the block to the ball, so half a turn is added. For a block up
      // and to the right at 45 degrees, a is -135 and the bolt turns by -45.
      bolt->SetLocalRotation((a > 0 ? 180.0f : -180.0f) - a);
      float distance = engine::Distance(self.WorldPosition().xy(), centre);
      bolt->SetSize({bolt->Size().x, distance / CanvasScale()});
    }
  }
  block->Damaged(false);
  PlayItemClip(&SoundManager::LightningBall);
}

// The old heading is dropped: the paddle's angle alone sets the new one, with positive angles to
// the left and 0 straight up. The ball is first lifted to rest on the paddle, so at scale 1 a ball
// 20 high on a paddle 30 high sits 25 above the paddle line.
void Ball::HitPaddle(engine::Object& paddle) {
  if (StageManager* stage = StageManager::GetInstance()) stage->SetCombo(0);
  SpeedBump();
  engine::Object& self = GetObject();
  Vec3 p = self.LocalPosition();
  p.y = board::kPaddleLine * BoardHeight() + self.LocalScale().y * self.Size().y * 0.5f +
        paddle.LocalScale().y * paddle.Size().y * 0.5f;
  self.SetLocalPosition(p);
  PlayerManager* player = paddle.GetComponent<PlayerManager>();
  float a = player ? player->Angles(&self) : 0.0f;
  float r = a * engine::kDegToRad;
  powerValue_ = {-std::sin(r), std::cos(r)};
  Renormalise();
  PlayItemClip(&SoundManager::PlayerTossBall);
  UseItemStates* items = FindUseItemStates();
  // A ball already held keeps its first offset. The heading is set before the catch, so once the
  // magnet is cleared FixedUpdate carries on along the arrow.
  if (items && items->IsMagnet() && !isMagnet_) {
    SetIsMagnet(true);
    if (engine::Object* arrow = vectorViewer_.get()) arrow->SetLocalRotation(a);
    magnetPosition_ = paddle.WorldPosition() - self.WorldPosition();
  }
}

void Ball::OnContactBegin(const engine::Contact& contact) {
  if (!isMove_ || !contact.other || contact.other->IsDestroyed()) return;
  engine::Object& other = *contact.other;
  if (other.GetComponent<PlayerManager>()) {
    HitPaddle(other);
    return;
  }
  GameBlock* block = other.GetComponent<GameBlock>();
  if (!block) return;
  // A fire ball still bounces off blocks whose FireBallBouns() is true; these are recorded like
  // any normal contact and damaged in the next step.
  if (!isFire_ || block->FireBallBouns()) {
    singleCollision_ = contact;
    collisionObjects_.emplace_back(&other);
    return;
  }
  // A fire ball burns through without changing course.
  if (isBig_)
    block->BigBallDamaged_Master(true);
  else
    block->Damaged(true);
}

}  // namespace game
