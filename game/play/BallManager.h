#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"

namespace engine {
class Object;
}

namespace game {

class Ball;

// The balls in play: the first ball of each life, the extra balls of the
// three-ball item, the item states applied to every ball, and the pause
// after the last ball is lost.
class BallManager : public Singleton<BallManager> {
 public:
  // The set never grows past this through the three-ball item.
  static constexpr int kMaxBalls = 6;
  static constexpr float kDeathPause = 2.0f;

  // Readies the first ball on the paddle, creating it when the set is empty.
  void Init();
  // A new ball object under the board, drawn just before the paddle; the
  // caller adds it to the set. nullptr without a template or a board.
  engine::Object* CreateBall();
  // Adds up to two balls; `Drop` (from a drop item or the booster) changes nothing.
  void Item_ThreeBall(bool Drop);
  void BallsMoveStop();
  std::vector<Ball*> GetMagnetBall();
  Ball* GetBall();
  int GetBallCount() const;
  void RemoveBall(Ball* ball);
  // Starts the next life (after the death pause, or a bought continue).
  void LifeContinue();
  void ballsClear();

  float MapScale() const { return mapScale_; }
  void SetMapScale(float scale) { mapScale_ = scale; }

  // Copy the use-item controller's states onto every ball.
  void FireballAble();
  void LightningBallAble();
  void BigBallAble();
  void BallSpeedAble();
  // Only held balls follow the controller: when the magnet ends they fly off.
  void BallMagnetAble();

  void SetBallObject(engine::Template ballObject) { ballObject_ = std::move(ballObject); }
  const engine::Template& BallObject() const { return ballObject_; }
  const std::vector<Ball*>& Balls() const;
  // Balls lost at the bottom since the scene started.
  int LostBallCount() const { return lostBalls_; }
  // True while the pause after a lost life runs.
  bool IsDeathPauseRunning() const;

 private:
  engine::Sequence DeathPause();
  void Prune() const;
  engine::Object* Board() const;

  engine::Template ballObject_;
  mutable std::vector<engine::Ref<Ball>> balls_;
  mutable std::vector<Ball*> view_;
  float mapScale_ = 1.0f;
  engine::SequenceId deathPause_ = 0;
  int lostBalls_ = 0;
};

}  // namespace game
