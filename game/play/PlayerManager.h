#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace engine {
class Object;
}

namespace game {

class Ball;
class Laser;

// The paddle: steers toward the control strip's ratio, gives the bounce
// angle for a ball that hits it, changes length for the bar items, fires
// missiles, and plays its death and clear steps. Its parent is the board
// holder; its rectangle is the paddle's size.
class PlayerManager : public Singleton<PlayerManager> {
 public:
  static constexpr const char* kMagnetParticleName = "MagnetParticle";
  static constexpr float kMaxBounceAngle = 60.0f;
  static constexpr float kItemScaleTime = 10.0f;
  static constexpr float kMissileDelay = 0.2f;

  // Start of a life: centred on the paddle line, steering on.
  void Init();
  void SetScales(float mapScale);
  // One frame of steering toward `ratio` of the board width.
  void PlayerMoved(float ratio);
  // Bounce angle in degrees for a ball object hitting the paddle; 0 without a ball.
  float Angles(const engine::Object* ball) const;
  // Length item (ELongItem value) for 10 s plus the reinforcement level.
  void Item_LongItem(int iLong);
  void Item_Missile(float itemTime);
  // Activates the laser child and starts its shot; false without a laser.
  bool Item_laser();
  void RemoveMissiles(engine::Object* missile);
  void Death();
  void GameClear();
  void StartOutoMove(Ball* ball);
  void ChangeRandomValue();

  bool IsStart() const { return isStart_; }
  void SetIsStart(bool value) { isStart_ = value; }
  void SetIsBoosterLong(bool value) { isBoosterLong_ = value; }
  bool IsMagnet() const { return isMagnet_; }
  void SetIsMagnet(bool value);
  float ItemableSpeed() const;

  float PlayerSpeed() const { return playerSpeed_; }
  void SetPlayerSpeed(float speed) { playerSpeed_ = speed; }
  ELongItem ELong() const { return eLong_; }
  float ItemScaleTime() const { return itemScaleTime_; }
  float MapScale() const { return mapScale_; }
  float MinX() const { return minX_; }
  float MaxX() const { return maxX_; }
  float RandomValue() const { return randomValue_; }
  bool IsMissileFiring() const { return isMissileFiring_; }
  float ItemMissileTime() const { return itemMissileTime_; }
  // The paddle animation's "isMissile" flag.
  bool IsMissileAnimation() const { return missileAnimation_; }
  // The paddle light: on for a life, off at its death.
  bool IsLightOn() const { return lightOn_; }
  int MissileCount() const;

  // Template links: the missile, its launch points on the paddle, the death effect.
  void SetMissile(engine::Template missile) { missile_ = std::move(missile); }
  void SetMissileParts(const std::vector<engine::Object*>& parts);
  void SetDeathParticle(engine::Template effect) { deathParticle_ = std::move(effect); }
  // The laser child (found among the children when not set).
  void SetLaser(Laser* laser);
  Laser* GetLaser() const;

 private:
  void UpdateLimits();
  void KeepInsideWalls();
  engine::Sequence SizeSequence();
  engine::Sequence MissileSequence();
  engine::Sequence OutoMoveSequence(engine::Ref<Ball> ball);
  void FireVolley();
  void DestroyMissiles();
  void EnableCollider(bool enabled);
  void ShowPictures(bool shown);
  void StopLaser();
  float BoardHeight() const;

  float parentWidth_ = 0;
  float minX_ = 0;
  float maxX_ = 0;
  float mapScale_ = 1.0f;
  float randomValue_ = 0;
  float playerSpeed_ = 300.0f;
  bool isStart_ = false;
  bool isBoosterLong_ = false;
  ELongItem eLong_ = ELongItem::NONE;
  float itemScaleTime_ = kItemScaleTime;
  bool isMagnet_ = false;
  float itemMissileTime_ = 3.0f;
  float missileDelay_ = 0.15f;
  bool isMissileFiring_ = false;
  bool missileAnimation_ = false;
  bool lightOn_ = false;
  std::vector<engine::Ref<engine::Object>> missiles_;
  std::vector<engine::Ref<engine::Object>> missileParts_;
  engine::Template missile_;
  engine::Template deathParticle_;
  mutable engine::Ref<Laser> laser_;
  engine::SequenceId sizeSequence_ = 0;
};

}  // namespace game
