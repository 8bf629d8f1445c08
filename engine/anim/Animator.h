#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animator;

// Called when a state of an animator is entered or left. The animated
// object is animator.GetObject().
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const std::string& state) {
    (void)animator;
    (void)state;
  }
  virtual void OnStateExit(Animator& animator, const std::string& state) {
    (void)animator;
    (void)state;
  }
};

enum class IntCompare { Equals, NotEqual, Greater, Less };

// A test of one parameter that a transition needs.
struct AnimatorCondition {
  enum class Kind { BoolIs, Int };
  Kind kind = Kind::BoolIs;
  std::string parameter;
  bool boolValue = true;
  IntCompare compare = IntCompare::Equals;
  int intValue = 0;
};

// Names a transition from every state.
inline constexpr const char* kAnyState = "Any State";

// A way out of a state (or out of any state). It is taken when its trigger
// (if any) is set, every condition holds and, with an exit time, the state
// has played that far (1 = one full pass of its clip). A transition with no
// trigger, no condition and no exit time is never taken.
class AnimatorTransition {
 public:
  AnimatorTransition(std::string from, std::string to) : from_(std::move(from)), to_(std::move(to)) {}

  AnimatorTransition& OnTrigger(std::string trigger) {
    trigger_ = std::move(trigger);
    return *this;
  }
  AnimatorTransition& When(std::string boolParameter, bool value);
  AnimatorTransition& WhenInt(std::string intParameter, IntCompare compare, int value);
  AnimatorTransition& AtExitTime(float normalizedTime) {
    exitTime_ = normalizedTime;
    hasExitTime_ = true;
    return *this;
  }
  // Lets a transition from "any state" restart the state it leads to.
  AnimatorTransition& CanTransitionToSelf(bool v) {
    toSelf_ = v;
    return *this;
  }

  const std::string& From() const { return from_; }
  const std::string& To() const { return to_; }
  const std::string& Trigger() const { return trigger_; }
  const std::vector<AnimatorCondition>& Conditions() const { return conditions_; }
  bool HasExitTime() const { return hasExitTime_; }
  float ExitTime() const { return exitTime_; }
  bool ToSelf() const { return toSelf_; }

 private:
  std::string from_, to_, trigger_;
  std::vector<AnimatorCondition> conditions_;
  bool hasExitTime_ = false;
  float exitTime_ = 1;
  bool toSelf_ = false;
};

// One state: a clip played at a speed, looping or once, with behaviours.
class AnimatorState {
 public:
  using Callback = std::function<void(Animator&)>;

  AnimatorState(std::string name, AnimationClip clip);

  const std::string& Name() const { return name_; }
  const AnimationClip& Clip() const { return clip_; }
  float Speed() const { return speed_; }
  AnimatorState& SetSpeed(float speed) {
    speed_ = speed;
    return *this;
  }
  // The clip's own loop flag unless set here.
  bool Loop() const { return loop_; }
  AnimatorState& SetLoop(bool loop) {
    loop_ = loop;
    return *this;
  }
  AnimatorState& AddBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour);
  AnimatorState& OnEnter(Callback callback);
  AnimatorState& OnExit(Callback callback);

 private:
  friend class Animator;
  std::string name_;
  AnimationClip clip_;
  float speed_ = 1;
  bool loop_ = false;
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
  std::vector<Callback> onEnter_, onExit_;
};

// An animation controller: a state machine of clips driven by triggers,
// bools and ints. It steps once a frame in Update by the frame time, times
// its own speed, the state's speed and the speed source (if set). States
// and transitions are set up in code right after the component is added;
// the first state added is the default one, entered on the first step.
//
// Each step: the current state's time advances, the clip's events in the
// span passed are sent, the clip is applied, then the first transition that
// holds (those from "any state" first, then the state's own, each in the
// order added) moves to its target at time 0 (its exit behaviours, then the
// target's enter behaviours and its events at time 0). At most one
// transition is taken per step. A trigger stays set until a transition
// takes it or ResetTrigger clears it.
class Animator : public Component {
 public:
  using EventHandler = std::function<void(const AnimationEvent&)>;

  Animator();
  ~Animator() override;

  // Set-up.
  AnimatorState& AddState(const std::string& name, AnimationClip clip);
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
  AnimatorTransition& AddAnyStateTransition(const std::string& to) { return AddTransition(kAnyState, to); }
  // The state entered first and after a re-enable (default: the first added).
  void SetDefaultState(const std::string& name);
  const std::string& DefaultState() const { return defaultState_; }
  AnimatorState* FindState(const std::string& name);
  bool HasState(const std::string& name) const;

  // Parameters. Names need no declaring; unknown ones read false / 0.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;

  // Playback speed of the whole controller (0 freezes it).
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // A factor read every step, e.g. the game's slow-motion factor.
  void SetSpeedSource(std::function<float()> source) { speedSource_ = std::move(source); }
  // Steps by the unscaled frame time instead of the scaled one.
  bool UsesUnscaledTime() const { return unscaledTime_; }
  void SetUseUnscaledTime(bool v) { unscaledTime_ = v; }

  // Animation events: sent to the object's AnimationEventReceivers and to the
  // handlers registered for the event's name.
  int AddEventHandler(const std::string& eventName, EventHandler handler);
  void RemoveEventHandler(int id);

  // The current state ("" while there is no state at all).
  const std::string& CurrentState() const;
  bool IsInState(const std::string& name) const { return CurrentState() == name; }
  // Seconds into the current state (its speeds applied, not wrapped by loops).
  float StateTime() const { return stateTime_; }
  // Passes of the current clip so far (1 = one full pass; grows past 1 in loops).
  float NormalizedTime() const;
  // Jumps to a state at once (leaving behaviours of the old state run).
  // False, with a warning, for an unknown state.
  bool Play(const std::string& state, float normalizedTime = 0);
  // Back to the default state at time 0, parameters cleared.
  void Rebind();

  // Advances by `seconds` of clip time before this animator's speeds; the
  // component's Update calls it with the frame time.
  void Step(float seconds);

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Handler {
    int id;
    std::string name;
    EventHandler handler;
  };

  void EnsureEntered();
  // Each returns false when the step must stop: the animator or its object
  // went away, or a callback changed the state.
  bool Enter(AnimatorState* state, float time);
  bool Exit();
  bool SendEvents(const AnimatorState& state, float from, float to);
  bool Send(const AnimationEvent& event);
  bool Alive() const;
  void ApplyCurrent();
  const AnimatorTransition* FindTransition() const;
  bool Holds(const AnimatorTransition& t) const;
  float ClipTimeOf(const AnimatorState& state, float time) const;

  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
  std::string defaultState_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  std::vector<Handler> handlers_;
  int nextHandlerId_ = 1;
  AnimatorState* current_ = nullptr;
  float stateTime_ = 0;
  unsigned long long stateSerial_ = 0;  // bumps on every change of state
  bool entered_ = false;
  bool wasDisabled_ = false;
  float speed_ = 1;
  bool unscaledTime_ = false;
  std::function<float()> speedSource_;
};

}  // namespace engine
