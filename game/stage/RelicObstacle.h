#pragma once

#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/stage/BigObjectSupport.h"
#include "game/stage/GameBlock.h"

namespace engine {
class Animator;
}

namespace game {

// A relic over two cells. While a relic mission is open every hit sends a
// relic flying to the mission's header slot; the mission counts it when it
// lands. Between a hit and the end of its "Damage" animation the relic
// takes no further hit. It never breaks.
class RelicObstacle : public GameBlock, public engine::AnimationEventReceiver {
 public:
  // Length of the flight asked of the pickup icon.
  static constexpr float kFlightTime = 0.8f;

  void SettingBlock(const BlockData& data, int MoveProperty) override;
  void Damaged(bool isFire) override;
  void BigBallDamaged(bool isFire) override { Damaged(isFire); }
  // The "Damage" animation has played out: the relic can be hit again.
  void SetDamaged() { isDamaged = false; }
  bool IsDamaged() const { return isDamaged; }

  // Its "Damage" animation ends with the event "SetDamaged".
  void OnAnimationEvent(const std::string& name) override;

  // Set by the template.
  void SetAnimator(engine::Animator* a);
  void SetSubPart(BigObjectSupport* part) { subPart = part; }
  BigObjectSupport* SubPart() const { return subPart.get(); }

 private:
  // False when no flight could start (no template or no header slot).
  bool SendRelicToHeader();

  bool isDamaged = false;
  // Frame and physics step of the last strike.
  std::pair<long long, long long> lastStrike{-1, -1};
  engine::Ref<engine::Animator> animator;
  engine::Ref<BigObjectSupport> subPart;
};

}  // namespace game
