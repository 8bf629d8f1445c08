/*
 * Turns items into effects and keeps the clocks of the fire, lightning, big-ball, speed and magnet
 * effects. An Item_ method for a stored item first spends stock or opens the buy popup; a caught
 * drop skips that. The timed ones then write the time left and start a sequence unless one is
 * already running. The sequence notifies the balls or the paddle, counts down through RunDown()
 * once a frame, clears the state and notifies them again. Missile, shield and laser have no
 * countdown here: their work is handed to the paddle or the shield object.
 */
#include "game/play/ItemAbleManager.h"

#include "engine/core/World.h"
#include "game/play/BallManager.h"
#include "game/play/PlaySounds.h"
#include "game/play/PlayerManager.h"
#include "game/play/Shield.h"
#include "game/progress/PlayerData.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

// The buy popup numbers the four use-items in this order.
int BuyNumber(EUseItem item) {
  switch (item) {
    case EUseItem::BIGBALL:
      return 0;
    case EUseItem::FIREBALL:
      return 1;
    case EUseItem::LIGHTNINGBALL:
      return 2;
    default:
      // MISSILE ends up here, as would any value without a case of its own.
      return 3;
  }
}

}  // namespace

// Without player data every level counts as 0.
float ItemAbleManager::FireBallTime() const {
  // Each level adds kBallItemStep: at level 4 the fire ball lasts 7 + 0.5 * 4 = 9 seconds.
  PlayerData* data = PlayerData::GetInstance();
  return kBallItemTime + kBallItemStep * (data ? data->FireBallReinforce() : 0);
}
float ItemAbleManager::LightningBallTime() const {
  PlayerData* data = PlayerData::GetInstance();
  return kBallItemTime + kBallItemStep * (data ? data->LightningBallReinforce() : 0);
}
float ItemAbleManager::BigBallTime() const {
  PlayerData* data = PlayerData::GetInstance();
  return kBallItemTime + kBallItemStep * (data ? data->BigBallReinforce() : 0);
}
float ItemAbleManager::MagnetTime() const {
  // The magnet grows by its own step: level 3 gives 10 + 0.7 * 3 = 12.1 seconds.
  PlayerData* data = PlayerData::GetInstance();
  return kMagnetTime + kMagnetStep * (data ? data->MagnetReinforce() : 0);
}
float ItemAbleManager::MissileTime() const {
  PlayerData* data = PlayerData::GetInstance();
  return kMissileTime + kMissileStep * (data ? data->MissileReinforce() : 0);
}

void ItemAbleManager::SetPlayerManager(PlayerManager* paddle) { playerManager_ = paddle; }
void ItemAbleManager::SetBallManager(BallManager* balls) { ballManager_ = balls; }
void ItemAbleManager::SetStageManager(StageManager* stage) { stageManager_ = stage; }
void ItemAbleManager::SetShieldObject(Shield* shield) { shieldObject_ = shield; }
Shield* ItemAbleManager::ShieldObject() const { return shieldObject_.get(); }

// Links set earlier are kept. A singleton that does not exist yet leaves its link empty, and
// Paddle(), Balls() and Stage() then ask for it again on every call.
void ItemAbleManager::Start() {
  if (!playerManager_) playerManager_ = PlayerManager::GetInstance();
  if (!ballManager_) ballManager_ = BallManager::GetInstance();
  if (!stageManager_) stageManager_ = StageManager::GetInstance();
}

// The fallback result is not stored and can be null, so callers test it before use.
PlayerManager* ItemAbleManager::Paddle() const {
  if (PlayerManager* paddle = playerManager_.get()) return paddle;
  return PlayerManager::GetInstance();
}

BallManager* ItemAbleManager::Balls() const {
  if (BallManager* balls = ballManager_.get()) return balls;
  return BallManager::GetInstance();
}

StageManager* ItemAbleManager::Stage() const {
  if (StageManager* stage = stageManager_.get()) return stage;
  return StageManager::GetInstance();
}

float ItemAbleManager::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(Stage());
}

bool ItemAbleManager::Moving() const {
  StageManager* stage = Stage();
  return !stage || (stage->MoveAble() && !stage->IsClear());
}

// The order of the tests matters. Used-up time ends the effect even while play stands still, but a
// cleared flag is noticed only once play moves again. The step may take the time below zero, and
// the end is then seen on the next call: 0.01 left minus a step of 0.016 still returns true, and
// the following frame returns false.
bool ItemAbleManager::RunDown(float& timeLeft, bool on) {
  if (timeLeft <= 0) return false;
  if (!Moving()) return true;  // a popup holds the time
  if (!on) return false;       // ended elsewhere (a lost life, the clear)
  timeLeft -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
  return true;
}

// True means the caller may start the effect. A stock of 3 is written back as 2 through the setter
// of the matching item.
bool ItemAbleManager::SpendStoredItem(EUseItem item) {
  PlayerData* data = PlayerData::GetInstance();
  if (data) {
    int count = data->GetStock(item);
    if (count > 0) {
      // The player data saves the count and redraws the stage's counters.
      switch (item) {
        case EUseItem::BIGBALL:
          data->SetItemBigBall(count - 1);
          break;
        case EUseItem::FIREBALL:
          data->SetItemFireBall(count - 1);
          break;
        case EUseItem::LIGHTNINGBALL:
          data->SetItemLightningBall(count - 1);
          break;
        default:
          data->SetItemMissile(count - 1);
          break;
      }
      PlayItemClip(&SoundManager::ButtonPush);
      return true;
    }
  }
  // Reached with no stock left, or without player data. Inside a stage the popup opens and the
  // effect must not start.
  if (StageManager* stage = Stage()) {
    stage->ShowItemBuy(BuyNumber(item));
    return false;
  }
  // Outside a stage (the editor's test play) the effect needs no stock.
  return true;
}

// A caught drop short-circuits the test, so the stock is untouched. The time has to be written
// before the sequence starts, since RunDown() ends at once on zero. While a sequence runs, this
// write is the whole restart: with 2 seconds left of 7, a second use gives 7 again, not 9.
void ItemAbleManager::Item_FireBall(bool Drop) {
  if (!Drop && !SpendStoredItem(EUseItem::FIREBALL)) return;
  fireBallTime_ = FireBallTime();
  if (!isFireBallRunning_) StartSequence(FireBallSequence());
}

void ItemAbleManager::Item_LightningBall(bool Drop) {
  if (!Drop && !SpendStoredItem(EUseItem::LIGHTNINGBALL)) return;
  lightningBallTime_ = LightningBallTime();
  if (!isLightningBallRunning_) StartSequence(LightningBallSequence());
}

void ItemAbleManager::Item_BigBall(bool Drop) {
  if (!Drop && !SpendStoredItem(EUseItem::BIGBALL)) return;
  bigBallTime_ = BigBallTime();
  if (!isBigBallRunning_) StartSequence(BigBallSequence());
}

// The paddle receives the full duration and runs the missiles itself; no time left is kept here.
void ItemAbleManager::Item_Missile(bool Drop) {
  if (!Drop && !SpendStoredItem(EUseItem::MISSILE)) return;
  if (PlayerManager* paddle = Paddle()) paddle->Item_Missile(MissileTime());
}

// eSpeed_ is both the kind of modifier and the on flag, so it must be set before the sequence
// makes its first test against NONE.
void ItemAbleManager::Item_Speed(ESpeedItem item) {
  speedTime_ = kSpeedTime;
  eSpeed_ = item;
  if (!isSpeedRunning_) {
    StartSequence(SpeedSequence());
  } else if (BallManager* balls = Balls()) {
    // The new modifier takes over at once; only the time restarts.
    balls->BallSpeedAble();
  }
}

// The magnet has no stored stock, so it makes no difference where it came from.
void ItemAbleManager::Item_Magnet(bool /*Drop*/) {
  magnetTime_ = MagnetTime();
  if (!isMagnetRunning_) StartSequence(MagnetSequence());
}

// While the flag is up another shield item changes nothing.
void ItemAbleManager::Item_Shield() {
  if (isShield_) return;
  isShield_ = true;
  if (Shield* shield = shieldObject_.get()) {
    shield->GetObject().SetActive(true);
    shield->Init();
  }
}

// The flag blocks a second shot while one runs; Laser::Shot() lowers it when the shot is over.
void ItemAbleManager::Item_Laser() {
  if (isLaser_) return;
  isLaser_ = true;
  PlayerManager* paddle = Paddle();
  // Without a laser on the paddle no shot runs to clear the flag again.
  if (!paddle || !paddle->Item_laser()) isLaser_ = false;
}

// Hides the shield object only; isShield_ is left as it was.
void ItemAbleManager::ShieldDestroy() {
  if (!isShield_) return;
  if (Shield* shield = shieldObject_.get()) shield->GetObject().SetActive(false);
}

// A stopped sequence never reaches its last lines, so the running flags are cleared here by hand.
// One left up would make the next use write its time without starting a sequence to count it down.
void ItemAbleManager::Init() {
  isFire_ = isLightning_ = isBig_ = isMagnet_ = isShield_ = isLaser_ = false;
  isFireBallRunning_ = isLightningBallRunning_ = isBigBallRunning_ = isMagnetRunning_ = isSpeedRunning_ =
      false;
  eSpeed_ = ESpeedItem::NONE;
  StopAllSequences();
}

// The running flag is separate from isFire_ because other code may clear isFire_ early. It stays
// up until the sequence has really finished, so two sequences never count down the same time.
engine::Sequence ItemAbleManager::FireBallSequence() {
  isFireBallRunning_ = true;
  isFire_ = true;
  PlayItemClip(&SoundManager::Item_FireBall_On);
  if (BallManager* balls = Balls()) balls->FireballAble();
  while (RunDown(fireBallTime_, isFire_)) co_await engine::NextFrame();
  // Only a fire ball that burned out sounds its end, not one lost with the ball.
  if (isFire_) PlayItemClip(&SoundManager::Item_FireBall_Off);
  // The flag drops before the second FireballAble(): the call takes no argument, so the flag is
  // all that tells the end from the start.
  isFire_ = false;
  if (BallManager* balls = Balls()) balls->FireballAble();
  isFireBallRunning_ = false;
}

engine::Sequence ItemAbleManager::LightningBallSequence() {
  isLightningBallRunning_ = true;
  isLightning_ = true;
  if (BallManager* balls = Balls()) balls->LightningBallAble();
  while (RunDown(lightningBallTime_, isLightning_)) co_await engine::NextFrame();
  isLightning_ = false;
  if (BallManager* balls = Balls()) balls->LightningBallAble();
  isLightningBallRunning_ = false;
}

engine::Sequence ItemAbleManager::BigBallSequence() {
  isBigBallRunning_ = true;
  isBig_ = true;
  if (BallManager* balls = Balls()) balls->BigBallAble();
  PlayItemClip(&SoundManager::Item_BigBall);
  while (RunDown(bigBallTime_, isBig_)) co_await engine::NextFrame();
  isBig_ = false;
  if (BallManager* balls = Balls()) balls->BigBallAble();
  isBigBallRunning_ = false;
}

// Raises no flag of its own, as Item_Speed() has already written eSpeed_. Setting it to NONE from
// outside ends the countdown.
engine::Sequence ItemAbleManager::SpeedSequence() {
  isSpeedRunning_ = true;
  if (BallManager* balls = Balls()) balls->BallSpeedAble();
  while (RunDown(speedTime_, eSpeed_ != ESpeedItem::NONE)) co_await engine::NextFrame();
  eSpeed_ = ESpeedItem::NONE;
  if (BallManager* balls = Balls()) balls->BallSpeedAble();
  isSpeedRunning_ = false;
}

engine::Sequence ItemAbleManager::MagnetSequence() {
  isMagnetRunning_ = true;
  isMagnet_ = true;
  if (PlayerManager* paddle = Paddle()) paddle->SetIsMagnet(true);
  while (RunDown(magnetTime_, isMagnet_)) co_await engine::NextFrame();
  // Both the flag here and the paddle's are down before the held balls are released.
  isMagnet_ = false;
  if (PlayerManager* paddle = Paddle()) paddle->SetIsMagnet(false);
  // Balls still held fly off along their bounce direction.
  if (BallManager* balls = Balls()) balls->BallMagnetAble();
  isMagnetRunning_ = false;
}

}  // namespace game
