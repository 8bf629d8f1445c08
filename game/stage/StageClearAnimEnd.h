#pragma once

#include <string>

#include "engine/anim/Animator.h"

namespace game {

// What the clear popup offers to the star animation: the star gauge starts
// once the stars have landed.
class StarGaugeStarter {
 public:
  virtual ~StarGaugeStarter() = default;
  virtual void StarInGaugeStart(int num) = 0;
};

// On the states of the clear popup's star animation: when such a state is
// left while the bool "StarAnimEnd" is set, every clear popup among the
// children of "PopupParent" (else of the popup manager) starts its star
// gauge with the int "CntStar".
class StageClearAnimEnd : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};

}  // namespace game
