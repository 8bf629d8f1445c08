#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/GameBlock.h"

namespace engine {
class Animator;
}

namespace game {

// A small enemy released by spawners and by the boss. It wanders inside the
// board, turning at the edges and now and then at random, and dies after
// its hit points. Its reference point is its top-left corner.
class MobObstacle : public GameBlock {
 public:
  // Length of a step, world units per frame.
  static constexpr float kWanderSpeed = 0.008f;
  // How long a direction lasts, seconds.
  static constexpr float kChangeDelayMin = 3.0f;
  static constexpr float kChangeDelayMax = 8.0f;
  // From the last hit to the mob's removal.
  static constexpr float kRemoveDelay = 0.2f;

  void Damaged(bool isFire) override;
  void BigBallDamaged_Master(bool isFire) override { Damaged(isFire); }
  // Sends the mob along `value` and draws when it turns next.
  void SetMoveForce(engine::Vec2 value);
  engine::Vec2 MoveForce() const { return moveForce_; }
  float ChangeDelay() const { return changeDelay_; }
  bool IsDying() const { return dying_; }
  // 0.1 in item mode, else 1 (also without a stage controller).
  float ItemableSpeed() const;

  // Set by the template: the animation of its body.
  void SetAnimator(engine::Animator* a);
  engine::Animator* GetAnimator() const { return animator.get(); }

 protected:
  void Start() override;

 private:
  engine::Sequence Wander();
  engine::Sequence Die();
  // Keeps the mob inside the board's rectangle, turning it at the edges.
  void HoldInsideBoard();

  engine::Ref<engine::Animator> animator;
  engine::Vec2 rect_;  // its own size
  engine::Vec2 moveForce_;
  float changeDelay_ = 0;
  bool dying_ = false;
  engine::SequenceId wander_ = 0;
};

}  // namespace game
