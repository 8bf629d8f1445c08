/*
 * Keeps the list of balls in play and carries the game from the loss of the last one to the next
 * life. The list holds Refs that can become empty when a ball goes away, so readers prune it
 * before they use it. Losing the last ball resets the paddle, drops and item modes and starts a
 * pause; when that ends a life is taken and LifeContinue readies paddle and ball again. The item
 * methods copy the use-item controller's current states onto the balls.
 */
#include "game/play/BallManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/play/Ball.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemStates.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/Enums.h"
#include "game/stage/StageManager.h"

namespace game {

// Drops entries whose Ref has become empty. It is const so that plain queries can call it, which
// is why the list is mutable.
void BallManager::Prune() const {
  balls_.erase(std::remove_if(balls_.begin(), balls_.end(), [](const engine::Ref<Ball>& b) { return !b; }),
               balls_.end());
}

// The result is one shared buffer, rebuilt on each call. Code that calls into balls while looping
// takes a copy first, since a nested call to Balls would clear the buffer under the loop.
const std::vector<Ball*>& BallManager::Balls() const {
  Prune();
  view_.clear();
  for (const auto& b : balls_) view_.push_back(b.get());
  return view_;
}

int BallManager::GetBallCount() const {
  Prune();
  return static_cast<int>(balls_.size());
}

Ball* BallManager::GetBall() {
  Prune();
  return balls_.empty() ? nullptr : balls_.front().get();
}

std::vector<Ball*> BallManager::GetMagnetBall() {
  std::vector<Ball*> held;
  for (Ball* ball : std::vector<Ball*>(Balls()))
    if (ball->IsMagnet()) held.push_back(ball);
  return held;
}

// The block manager's board comes first; the paddle's parent is the fallback, and nullptr means
// that neither is there.
engine::Object* BallManager::Board() const {
  if (BlockManager* blocks = BlockManager::GetInstance())
    if (engine::Object* board = blocks->BoardParent()) return board;
  // Without a board builder the paddle's parent is the board.
  if (PlayerManager* paddle = PlayerManager::GetInstance()) return paddle->GetObject().Parent();
  return nullptr;
}

engine::Object* BallManager::CreateBall() {
  if (!ballObject_) {
    engine::Log::Once(engine::LogLevel::Error, "BallManager.noTemplate",
                      "BallManager: no ball template is set");
    return nullptr;
  }
  engine::Object* board = Board();
  if (!board) {
    engine::Log::Once(engine::LogLevel::Error, "BallManager.noBoard",
                      "BallManager: no board to put a ball on");
    return nullptr;
  }
  engine::Object* ball = GetWorld().Instantiate(ballObject_, board);
  if (!ball) return nullptr;
  // Sibling indexes only compare under one parent, so the ball takes the paddle's place in the
  // order only when both sit on the same board.
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (paddle && paddle->GetObject().Parent() == board)
    ball->SetSiblingIndex(paddle->GetObject().SiblingIndex());
  return ball;
}

// A ball still in the set is reused, so calling this twice does not add a second one. The scale is
// set before Ball::Init in either case.
void BallManager::Init() {
  Prune();
  if (balls_.empty()) {
    if (engine::Object* object = CreateBall()) {
      if (Ball* ball = object->GetComponent<Ball>())
        balls_.emplace_back(ball);
      else {
        engine::LogError("BallManager: the ball template has no Ball");
        GetWorld().Destroy(object);
      }
    }
  }
  if (Ball* first = GetBall()) {
    first->SetScales(mapScale_);
    first->Init();
  }
}

// The limit is tested before each new ball: with 5 in play one is added and the second pass stops
// at 6.
void BallManager::Item_ThreeBall(bool /*Drop*/) {
  for (int i = 0; i < 2; ++i) {
    if (GetBallCount() >= kMaxBalls) return;
    Ball* first = GetBall();
    if (!first) return;  // nothing in play to split from
    engine::Object* object = CreateBall();
    if (!object) return;
    Ball* ball = object->GetComponent<Ball>();
    if (!ball) {
      engine::LogError("BallManager: the ball template has no Ball");
      GetWorld().Destroy(object);
      return;
    }
    // Position and scale must be in place before ItemCreateBall, which starts the ball from them.
    object->SetLocalPosition(first->GetObject().LocalPosition());
    ball->SetScales(mapScale_);
    ball->ItemCreateBall();
    balls_.emplace_back(ball);
    // Item modes carry over; the speed modifier and the magnet do not.
    if (UseItemStates* items = FindUseItemStates()) {
      ball->SetIsLightning(items->IsLightning());
      ball->SetIsFire(items->IsFire());
      ball->SetIsBig(items->IsBig());
    }
  }
}

void BallManager::BallsMoveStop() {
  for (Ball* ball : std::vector<Ball*>(Balls())) ball->MoveStop();
}

// Only takes the ball off the list; its object is not destroyed here. A ball that is not in the
// set leaves the lost count alone.
void BallManager::RemoveBall(Ball* ball) {
  if (std::any_of(balls_.begin(), balls_.end(),
                  [ball](const engine::Ref<Ball>& b) { return b.get() == ball; }))
    ++lostBalls_;
  balls_.erase(std::remove_if(balls_.begin(), balls_.end(),
                              [ball](const engine::Ref<Ball>& b) { return !b || b.get() == ball; }),
               balls_.end());
  if (!balls_.empty()) return;

  PlayerManager* paddle = PlayerManager::GetInstance();
  if (paddle) paddle->Death();
  if (BlockManager* blocks = BlockManager::GetInstance()) blocks->ClearDropItems();
  if (UseItemStates* items = FindUseItemStates()) {
    items->SetIsFire(false);
    items->SetIsBig(false);
    items->SetIsLightning(false);
    items->SetIsMagnet(false);
  }
  if (paddle) paddle->Item_LongItem(static_cast<int>(ELongItem::NONE));
  // Stopping a pause that still runs leaves one sequence at a time, so a single life is taken.
  if (deathPause_) StopSequence(deathPause_);
  deathPause_ = StartSequence(DeathPause());
}

// A life count of 1 becomes 0 and play goes on; 0 becomes -1 and the sequence ends without a new
// ball. With no stage manager, play simply continues.
engine::Sequence BallManager::DeathPause() {
  co_await engine::WaitSeconds(kDeathPause);
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->SetLife(stage->Life() - 1);
    // Below zero the stage controller has opened the continue offer or
    // the fail popup; a bought continue calls LifeContinue.
    if (stage->Life() < 0) co_return;
  }
  LifeContinue();
}

// The id stays set after the sequence has ended, so the scheduler is asked as well.
bool BallManager::IsDeathPauseRunning() const {
  return deathPause_ && GetWorld().Sequences().IsRunning(deathPause_);
}

// The paddle is reset before the ball, because the first ball of a life waits on it. Clearing the
// start flag brings back the aiming phase.
void BallManager::LifeContinue() {
  if (PlayerManager* paddle = PlayerManager::GetInstance()) paddle->Init();
  Init();
  if (TouchBoard* touch = TouchBoard::GetInstance()) touch->SetIsStart(false);
  StageManager* stage = StageManager::GetInstance();
  if (!stage) return;
  stage->SetCombo(0);
  // No spare ball behind this one: warn the player.
  if (stage->Life() <= 0)
    if (PopupManager* popups = PopupManager::GetInstance()) popups->OnMoveWarring();
}

// The set is emptied before the first Destroy, so anything that asks for the balls meanwhile finds
// none. This path counts no lost ball and takes no life.
void BallManager::ballsClear() {
  Prune();
  auto balls = std::move(balls_);
  balls_.clear();
  for (auto& ball : balls)
    if (Ball* b = ball.get()) GetWorld().Destroy(&b->GetObject());
}

// With no use-item controller the state counts as off, here and in the sister methods below.
void BallManager::FireballAble() {
  UseItemStates* items = FindUseItemStates();
  bool on = items && items->IsFire();
  for (Ball* ball : std::vector<Ball*>(Balls())) ball->SetIsFire(on);
}

void BallManager::LightningBallAble() {
  UseItemStates* items = FindUseItemStates();
  bool on = items && items->IsLightning();
  for (Ball* ball : std::vector<Ball*>(Balls())) ball->SetIsLightning(on);
}

void BallManager::BigBallAble() {
  UseItemStates* items = FindUseItemStates();
  bool on = items && items->IsBig();
  for (Ball* ball : std::vector<Ball*>(Balls())) ball->SetIsBig(on);
}

void BallManager::BallSpeedAble() {
  UseItemStates* items = FindUseItemStates();
  ESpeedItem speed = items ? items->ESpeed() : ESpeedItem::NONE;
  for (Ball* ball : std::vector<Ball*>(Balls())) ball->SetESpeed(speed);
}

void BallManager::BallMagnetAble() {
  UseItemStates* items = FindUseItemStates();
  bool on = items && items->IsMagnet();
  for (Ball* ball : std::vector<Ball*>(Balls()))
    if (ball->IsMagnet()) ball->SetIsMagnet(on);
}

}  // namespace game
