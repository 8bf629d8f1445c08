#pragma once

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/play/UseItemStates.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace game {

class BallManager;
class PlayerManager;
class Shield;
class StageManager;

// Turns an item into a timed effect on the balls or the paddle: the stored
// use-items spent from the item bar, and the drop items caught in play.
// Each effect is one timed sequence; a second use while it runs restarts
// its time instead of adding to it, and other code ends an effect early by
// clearing its flag.
class ItemAbleManager : public Singleton<ItemAbleManager>, public UseItemStates {
 public:
  static constexpr float kBallItemTime = 7.0f;
  static constexpr float kBallItemStep = 0.5f;
  static constexpr float kMagnetTime = 10.0f;
  static constexpr float kMagnetStep = 0.7f;
  static constexpr float kMissileTime = 2.0f;
  static constexpr float kMissileStep = 0.2f;
  static constexpr float kSpeedTime = 10.0f;

  // Drop is true for a caught drop item (nothing is spent), false for a
  // stored item spent from a button.
  void Item_BigBall(bool Drop);
  void Item_FireBall(bool Drop);
  void Item_LightningBall(bool Drop);
  void Item_Missile(bool Drop);
  // FEST or SLOW; a new one replaces the running one and restarts its time.
  void Item_Speed(ESpeedItem item);
  void Item_Magnet(bool Drop);
  void Item_Shield();
  void Item_Laser();
  // The stage is cleared: the shield goes.
  void ShieldDestroy();
  // Every effect off and every sequence stopped.
  void Init();

  // Full durations in seconds, grown by the items' reinforcement levels.
  float FireBallTime() const;
  float LightningBallTime() const;
  float BigBallTime() const;
  float MagnetTime() const;
  float MissileTime() const;

  // Time left of each effect.
  float FireBallTimeLeft() const { return fireBallTime_; }
  float LightningBallTimeLeft() const { return lightningBallTime_; }
  float BigBallTimeLeft() const { return bigBallTime_; }
  float MagnetTimeLeft() const { return magnetTime_; }
  float SpeedTimeLeft() const { return speedTime_; }

  bool IsFire() const override { return isFire_; }
  void SetIsFire(bool value) override { isFire_ = value; }
  bool IsLightning() const override { return isLightning_; }
  void SetIsLightning(bool value) override { isLightning_ = value; }
  bool IsBig() const override { return isBig_; }
  void SetIsBig(bool value) override { isBig_ = value; }
  bool IsMagnet() const override { return isMagnet_; }
  void SetIsMagnet(bool value) override { isMagnet_ = value; }
  ESpeedItem ESpeed() const override { return eSpeed_; }
  void SetESpeed(ESpeedItem value) { eSpeed_ = value; }
  bool IsShield() const { return isShield_; }
  void SetIsShield(bool value) { isShield_ = value; }
  bool IsLaser() const { return isLaser_; }
  void SetIsLaser(bool value) { isLaser_ = value; }

  bool IsFireBallRunning() const { return isFireBallRunning_; }
  bool IsLightningBallRunning() const { return isLightningBallRunning_; }
  bool IsBigBallRunning() const { return isBigBallRunning_; }
  bool IsMagnetRunning() const { return isMagnetRunning_; }
  bool IsSpeedRunning() const { return isSpeedRunning_; }

  float ItemableSpeed() const;

  // Scene links; the paddle, the ball set and the stage controller are
  // taken from their singletons before the first frame when left empty.
  void SetPlayerManager(PlayerManager* paddle);
  void SetBallManager(BallManager* balls);
  void SetStageManager(StageManager* stage);
  void SetShieldObject(Shield* shield);
  Shield* ShieldObject() const;

 protected:
  void Start() override;

 private:
  // Spends one stored item; false when the buy popup opened instead.
  bool SpendStoredItem(EUseItem item);
  // Play moves: no stage controller, or it allows movement and the stage
  // is not cleared.
  bool Moving() const;
  // One frame of an effect's time; false once the effect is over.
  bool RunDown(float& timeLeft, bool on);
  PlayerManager* Paddle() const;
  BallManager* Balls() const;
  StageManager* Stage() const;

  engine::Sequence FireBallSequence();
  engine::Sequence LightningBallSequence();
  engine::Sequence BigBallSequence();
  engine::Sequence SpeedSequence();
  engine::Sequence MagnetSequence();

  float fireBallTime_ = 0;
  float lightningBallTime_ = 0;
  float bigBallTime_ = 0;
  float magnetTime_ = 0;
  float speedTime_ = 0;
  bool isFire_ = false;
  bool isLightning_ = false;
  bool isBig_ = false;
  bool isMagnet_ = false;
  bool isShield_ = false;
  bool isLaser_ = false;
  ESpeedItem eSpeed_ = ESpeedItem::NONE;
  bool isFireBallRunning_ = false;
  bool isLightningBallRunning_ = false;
  bool isBigBallRunning_ = false;
  bool isMagnetRunning_ = false;
  bool isSpeedRunning_ = false;

  engine::Ref<PlayerManager> playerManager_;
  engine::Ref<BallManager> ballManager_;
  engine::Ref<StageManager> stageManager_;
  engine::Ref<Shield> shieldObject_;
};

}  // namespace game
