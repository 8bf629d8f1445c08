#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/stage/BigObjectSupport.h"
#include "game/stage/MobSpawner.h"

namespace engine {
class Animator;
}

namespace game {

class MobObstacle;

// A nest over two cells that releases a mob whenever the board's summon
// schedule picks it. Hits only make it flash and clang; it never breaks.
class SpawnerObstacle : public MobSpawner, public engine::AnimationEventReceiver {
 public:
  void SettingBlock(const BlockData& data, int MoveProperty) override;
  void Damaged(bool isFire) override;
  void BigBallDamaged(bool isFire) override { Damaged(isFire); }
  // Plays the summon animation, which releases the mob at its moment
  // (event "CreateMob"). Ignored without an animator.
  void Summon() override;
  // Creates a mob on the spawner, at the board's scale.
  MobObstacle* CreateMob();

  void OnAnimationEvent(const std::string& name) override;

  // Set by the template.
  void SetAnimator(engine::Animator* a);
  void SetSubPart(BigObjectSupport* part) { subPart = part; }
  BigObjectSupport* SubPart() const { return subPart.get(); }

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<BigObjectSupport> subPart;
};

}  // namespace game
