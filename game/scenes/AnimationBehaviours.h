#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace game {

// Behaviours put on animation states: the animated object is the one that
// owns the animator. Popups and effects end themselves with these.
class DestroyThis : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};
// Same effect as DestroyThis; kept apart for the states that used it.
class EventAnim : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};
class DestroyParent : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};
class SetActiveThis : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};
class SetActiveParent : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};

// What DailyBonusEvent and CallShining reach on the animated object; the
// coin-gain popup and the shining item implement them.
class CoinGainEnd {
 public:
  virtual ~CoinGainEnd() = default;
  virtual void End() = 0;
};
class Shining {
 public:
  virtual ~Shining() = default;
  virtual void Shine() = 0;
};

class DailyBonusEvent : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const std::string& state) override;
};
class CallShining : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const std::string& state) override;
};

// Animation events "Play" with a number: one sound of the sound manager.
class AnimationListener : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // False for a number without a sound (or no sound manager).
  static bool Play(int num);
  void OnAnimationEvent(const std::string&) override {}
  void OnAnimationEventInt(const std::string& name, int value) override {
    if (name == "Play") Play(value);
  }
};

}  // namespace game

namespace game {

// What a skip tap reaches: the clear ceremony's popup implements it.
class SkipTarget {
 public:
  virtual ~SkipTarget() = default;
  virtual void TouchSkipScreen() = 0;
};

// A tap on its object skips the clear ceremony of `clearPopup`.
class SkipConnecter : public engine::Component, public engine::IPointerDownHandler {
 public:
  SkipTarget* clearPopup = nullptr;
  engine::Ref<engine::Component> clearPopupOwner;  // clearPopup's component, for its lifetime

  void OnPointerDown(const engine::PointerEventData&) override {
    if (clearPopup && clearPopupOwner) clearPopup->TouchSkipScreen();
  }
};

}  // namespace game
