#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/ContactSystem.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/Enums.h"

namespace engine {
class Image;
class Object;
class Trail;
}  // namespace engine

namespace game {

class LightningDetector;

// One ball in play. It moves itself by a fixed displacement every physics
// step, bounces off the walls by its own position tests and off blocks and
// the paddle from the contacts it is told about, and is lost below a line
// near the bottom of the board. Its parent is the board holder.
class Ball : public engine::Component {
 public:
  // Names of the template's children that the ball looks up.
  static constexpr const char* kAimArrowName = "VectorViewer";
  static constexpr const char* kFlameName = "Fire";

  // Start speed and its limit, in world units per physics step.
  static constexpr float kStartSpeed = 0.075f;
  static constexpr float kSpeedLimit = 0.15f;
  static constexpr float kSpeedBump = 0.0003f;
  static constexpr float kMinVerticalSpeed = 0.035f;
  static constexpr float kLightningDelay = 0.5f;
  // The launch direction stays within this many degrees of straight up.
  static constexpr float kMaxAimAngle = 75.0f;

  // First ball of a life: waits on the paddle, pointing straight up.
  void Init();
  void MoveStart();
  void MoveStop();
  void SetScales(float mapScale);
  // Aims a waiting ball at a point of the touch board's centred frame.
  void ChangedVectorViewer(engine::Vec2 position);
  // Degrees from +y toward +x of the ball's world position seen from `worldPosition`.
  float LightningAngle(engine::Vec2 worldPosition) const;
  // Starts a ball that the three-ball item has just placed and scaled.
  void ItemCreateBall();
  // Keeps a ball held by the magnet at its offset from the paddle.
  void MoveMagnetPosition();
  // Asks the paddle to follow this ball by itself.
  void OutoMove();

  bool IsMove() const { return isMove_; }
  bool IsFire() const { return isFire_; }
  void SetIsFire(bool value);
  bool IsBig() const { return isBig_; }
  void SetIsBig(bool value);
  bool IsLightning() const { return isLightning_; }
  void SetIsLightning(bool value);
  bool IsMagnet() const { return isMagnet_; }
  void SetIsMagnet(bool value);
  void SetESpeed(ESpeedItem speed) { eSpeed_ = speed; }
  ESpeedItem ESpeed() const { return eSpeed_; }
  // The speed modifier's factor.
  float GetESpeed() const;
  float ItemableSpeed() const;

  engine::Vec2 MoveForce() const { return moveForce_; }
  // Sets the displacement as it is, without renormalising (tools and tests).
  void SetMoveForce(engine::Vec2 force) { moveForce_ = force; }
  float BallSpeed() const { return ballSpeed_; }
  void SetBallSpeed(float speed) { ballSpeed_ = speed; }
  float MapScale() const { return mapScale_; }
  float LightningDelay() const { return lightningDelay_; }
  engine::Vec3 MagnetPosition() const { return magnetPosition_; }
  // The trail behind the ball, and the one shown only while it is big.
  // Their widths are in the ball's own units, so they narrow with the board.
  void SetTrails(engine::Trail* trail, engine::Trail* bigTrail);
  // The bolt created at each lightning strike; none draws no bolt.
  void SetLightningObject(engine::Template bolt) { lightningObject_ = std::move(bolt); }
  // Blocks touched since the last physics step.
  int RecordedContactCount() const { return static_cast<int>(collisionObjects_.size()); }

  void FixedUpdate() override;
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void Awake() override;

 private:
  engine::Sequence SizeSequence();
  void StartSizeSequence();
  // MoveForce takes PowerValue's direction at the current speed.
  void Renormalise();
  void SpeedBump();
  float BoardHeight() const;
  float CanvasScale() const;
  void ShowAimArrow(bool shown);
  void EnableCollider(bool enabled);
  void ResolveContacts();
  void DamageContacts();
  void Lightning();
  void HitPaddle(engine::Object& paddle);
  void DropFromTopWall();

  engine::Vec2 moveForce_;
  engine::Vec2 powerValue_;
  std::vector<engine::Ref<engine::Object>> collisionObjects_;
  engine::Contact singleCollision_;
  float ballSpeed_ = kStartSpeed;
  engine::Ref<engine::Image> ballImage_;
  engine::Ref<engine::Object> vectorViewer_;
  engine::Ref<engine::Object> fireObject_;
  engine::Ref<engine::Trail> trail_;
  engine::Ref<engine::Trail> bigTrail_;
  engine::Ref<engine::Component> detectorComponent_;
  LightningDetector* lightningsupporter_ = nullptr;
  engine::Template lightningObject_;
  bool isMove_ = false;
  float lightningDelay_ = kLightningDelay;
  float mapScale_ = 1.0f;
  bool isFire_ = false;
  bool isBig_ = false;
  bool isLightning_ = false;
  bool isMagnet_ = false;
  engine::Vec3 magnetPosition_;
  ESpeedItem eSpeed_ = ESpeedItem::NONE;
  engine::SequenceId sizeSequence_ = 0;
};

}  // namespace game
