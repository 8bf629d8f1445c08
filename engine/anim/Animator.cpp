/*
 * Runs a state machine of animation clips on one object. Update turns the frame time into a Step,
 * which advances the current state, writes its pose, sends the clip events it passed and then
 * follows at most one transition through Exit and Enter. Callbacks may change the state or destroy
 * the animator midway, so the code around them compares stateSerial_ with the value noted before
 * and stops when it differs. Entry is lazy: entered_ stays false until the first Step or Play, and
 * Rebind or a re-enable clears it again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// CurrentState returns a reference, so its "" has to be a static that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

AnimatorTransition& AnimatorTransition::When(std::string boolParameter, bool value) {
  AnimatorCondition c;
  c.kind = AnimatorCondition::Kind::BoolIs;
  c.parameter = std::move(boolParameter);
  c.boolValue = value;
  conditions_.push_back(std::move(c));
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenInt(std::string intParameter, IntCompare compare, int value) {
  AnimatorCondition c;
  c.kind = AnimatorCondition::Kind::Int;
  c.parameter = std::move(intParameter);
  c.compare = compare;
  c.intValue = value;
  conditions_.push_back(std::move(c));
  return *this;
}

AnimatorState::AnimatorState(std::string name, AnimationClip clip)
    : name_(std::move(name)), clip_(std::move(clip)), loop_(clip_.Loop()) {}

AnimatorState& AnimatorState::AddBehaviour(std::unique_ptr<StateMachineBehaviour> behaviour) {
  // Dropping null here lets Enter and Exit call each behaviour without a check.
  if (behaviour) behaviours_.push_back(std::move(behaviour));
  return *this;
}

AnimatorState& AnimatorState::OnEnter(Callback callback) {
  if (callback) onEnter_.push_back(std::move(callback));
  return *this;
}

AnimatorState& AnimatorState::OnExit(Callback callback) {
  if (callback) onExit_.push_back(std::move(callback));
  return *this;
}

Animator::Animator() = default;
Animator::~Animator() = default;

AnimatorState& Animator::AddState(const std::string& name, AnimationClip clip) {
  if (AnimatorState* existing = FindState(name)) {
    LogWarning("animator on \"", GetObject().Name(), "\": state \"", name,
               "\" added twice; the later clip replaces the earlier one");
    // Speed, behaviours and callbacks of the state are kept. The loop flag is taken from the new
    // clip, so an earlier SetLoop has to be repeated.
    existing->clip_ = std::move(clip);
    existing->loop_ = existing->clip_.Loop();
    return *existing;
  }
  // Appending to a deque leaves references to its elements valid, so current_ and the references
  // handed out earlier survive adding more states.
  states_.emplace_back(name, std::move(clip));
  if (defaultState_.empty()) defaultState_ = name;
  return states_.back();
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to) {
  transitions_.emplace_back(from, to);
  return transitions_.back();
}

// Takes effect at the next entry through EnsureEntered; a state already playing goes on.
void Animator::SetDefaultState(const std::string& name) {
  if (!HasState(name)) {
    LogWarning("animator: no state \"", name, "\" to make the default one");
    return;
  }
  defaultState_ = name;
}

AnimatorState* Animator::FindState(const std::string& name) {
  for (AnimatorState& s : states_)
    if (s.name_ == name) return &s;
  return nullptr;
}

bool Animator::HasState(const std::string& name) const {
  return std::any_of(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name_ == name; });
}

void Animator::SetTrigger(const std::string& name) {
  bool used = std::any_of(transitions_.begin(), transitions_.end(),
                          [&](const AnimatorTransition& t) { return t.Trigger() == name; });
  if (!used)
    Log::Once(LogLevel::Warning, "animator-trigger:" + GetObject().Name() + ":" + name,
              "animator on \"" + GetObject().Name() + "\": no transition takes the trigger \"" + name + "\"");
  // Set even when no transition uses it yet, so one added later can still take it.
  triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

int Animator::AddEventHandler(const std::string& eventName, EventHandler handler) {
  // Ids count up from 1, so the 0 returned for an empty handler matches no entry in
  // RemoveEventHandler.
  if (!handler) return 0;
  int id = nextHandlerId_++;
  handlers_.push_back({id, eventName, std::move(handler)});
  return id;
}

void Animator::RemoveEventHandler(int id) {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [id](const Handler& h) { return h.id == id; }),
      handlers_.end());
}

const std::string& Animator::CurrentState() const {
  if (current_) return current_->name_;
  // Until the first entry the default state is reported, although its callbacks have not run and
  // its clip is not applied yet.
  if (!entered_) return defaultState_;
  return EmptyName();
}

float Animator::NormalizedTime() const {
  const AnimatorState* s = current_;
  if (!s) return 0;
  float len = s->clip_.Length();
  // The time is not wrapped: 0.75 s into a 0.5 s clip gives 1.5. A clip without length counts as
  // one finished pass, so an exit time of 1 is met at once.
  return len > 0 ? stateTime_ / len : 1.0f;
}

// Maps state time to a time within the clip. For a 0.4 s clip at 1.0 s, a loop gives 0.2 and a
// single play holds at 0.4. A loop at exactly its length is back at 0.
float Animator::ClipTimeOf(const AnimatorState& state, float time) const {
  float len = state.clip_.Length();
  if (len <= 0) return 0;
  if (state.loop_) return std::fmod(time, len);
  return std::min(time, len);
}

bool Animator::Alive() const { return !IsDestroyed() && !GetObject().IsDestroyed(); }

void Animator::ApplyCurrent() {
  if (current_ && Alive()) current_->clip_.Sample(GetObject(), ClipTimeOf(*current_, stateTime_));
}

// Makes the state current and applies its pose before any callback runs, so callbacks see the
// object already in the new state. False means a callback changed the state or ended the animator,
// and the caller must not go on with the old one.
bool Animator::Enter(AnimatorState* state, float time) {
  current_ = state;
  stateTime_ = time;
  unsigned long long serial = ++stateSerial_;
  if (!state) return true;
  ApplyCurrent();
  auto stillHere = [&] { return Alive() && stateSerial_ == serial; };
  // Copies: a callback may add more callbacks to the state it runs for.
  std::vector<AnimatorState::Callback> enter = state->onEnter_;
  for (auto& cb : enter) {
    cb(*this);
    if (!stillHere()) return false;
  }
  // Indexed with the size read on each pass, because a behaviour may append another one, which
  // would invalidate iterators. One added this way still runs in this entry.
  for (size_t i = 0; i < state->behaviours_.size(); ++i) {
    state->behaviours_[i]->OnStateEnter(*this, state->name_);
    if (!stillHere()) return false;
  }
  // The span starts at -1 because it excludes its lower end; starting at 0 would lose the events
  // at time 0. An entry further into the clip skips them.
  if (time <= 0) return SendEvents(*state, -1, 0);
  return true;
}

// Runs the leaving callbacks while current_ still names the old state. The serial is not bumped
// here, so a difference means that a callback itself entered another state or reset the animator,
// and the caller's own move is dropped.
bool Animator::Exit() {
  AnimatorState* state = current_;
  if (!state) return true;
  unsigned long long serial = stateSerial_;
  auto stillHere = [&] { return Alive() && stateSerial_ == serial; };
  std::vector<AnimatorState::Callback> exit = state->onExit_;
  for (auto& cb : exit) {
    cb(*this);
    if (!stillHere()) return false;
  }
  for (size_t i = 0; i < state->behaviours_.size(); ++i) {
    state->behaviours_[i]->OnStateExit(*this, state->name_);
    if (!stillHere()) return false;
  }
  return true;
}

// Delivers one event to the receivers on the object first, then to the handlers registered for its
// name.
bool Animator::Send(const AnimationEvent& event) {
  unsigned long long serial = stateSerial_;
  int reached = SendAnimationEvent(GetObject(), event);
  if (!Alive() || stateSerial_ != serial) return false;
  // Copied first, as a handler may add or remove handlers. One removed during this event is still
  // called for it.
  std::vector<EventHandler> matching;
  for (const Handler& h : handlers_)
    if (h.name == event.name) matching.push_back(h.handler);
  for (auto& h : matching) {
    h(event);
    ++reached;
    if (!Alive() || stateSerial_ != serial) return false;
  }
  if (reached == 0)
    Log::Once(LogLevel::Warning, "animator-event:" + GetObject().Name() + ":" + event.name,
              "animation event \"" + event.name + "\" on \"" + GetObject().Name() + "\" reached no receiver");
  return true;
}

// Sends the events in (from, to] of unwrapped state time. The lower end is excluded so that an
// event on the border of two steps fires once.
bool Animator::SendEvents(const AnimatorState& state, float from, float to) {
  const AnimationClip& clip = state.clip_;
  const auto& events = clip.Events();
  if (events.empty() || to < from) return true;
  float len = clip.Length();
  // Each event fires at e + k * len for every pass k of a loop (only k = 0
  // without one); the firings in (from, to] go out in time order.
  struct Firing {
    float at;
    size_t index;
  };
  std::vector<Firing> firings;
  bool looped = state.loop_ && len > 0;
  for (size_t i = 0; i < events.size(); ++i) {
    float e = events[i].time;
    if (!looped) {
      if (e <= len && e > from && e <= to) firings.push_back({e, i});
      continue;
    }
    // The first pass whose firing lies after from. With e = 0.2, len = 1, from = 0.9 and to = 2.3,
    // k starts at 1 and the firings are 1.2 and 2.2. The test against from below covers float
    // rounding.
    float k = std::max(0.0f, std::floor((from - e) / len) + 1);
    for (float at = e + k * len; at <= to && firings.size() < static_cast<size_t>(kMaxFiringsPerStep);
         k += 1, at = e + k * len)
      if (at > from) firings.push_back({at, i});
  }
  // Firings were gathered event by event, so passes of a loop are interleaved here. Stability
  // keeps events of the same moment in clip order.
  std::stable_sort(firings.begin(), firings.end(),
                   [](const Firing& a, const Firing& b) { return a.at < b.at; });
  if (firings.size() > static_cast<size_t>(kMaxFiringsPerStep)) firings.resize(kMaxFiringsPerStep);
  // Events of a clip that is replaced meanwhile still go out from a copy.
  std::vector<AnimationEvent> toSend;
  toSend.reserve(firings.size());
  for (const Firing& f : firings) toSend.push_back(events[f.index]);
  for (const AnimationEvent& e : toSend)
    if (!Send(e)) return false;
  return true;
}

// Only tests; the trigger is cleared by Step once the transition is really taken.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.Trigger().empty() && t.Conditions().empty() && !t.HasExitTime()) return false;
  if (!t.Trigger().empty() && !IsTriggerSet(t.Trigger())) return false;
  for (const AnimatorCondition& c : t.Conditions()) {
    if (c.kind == AnimatorCondition::Kind::BoolIs) {
      if (GetBool(c.parameter) != c.boolValue) return false;
      continue;
    }
    int v = GetInteger(c.parameter);
    bool ok = false;
    switch (c.compare) {
      case IntCompare::Equals:
        ok = v == c.intValue;
        break;
      case IntCompare::NotEqual:
        ok = v != c.intValue;
        break;
      case IntCompare::Greater:
        ok = v > c.intValue;
        break;
      case IntCompare::Less:
        ok = v < c.intValue;
        break;
    }
    if (!ok) return false;
  }
  // Compared with the unwrapped time, so in a loop an exit time once reached stays reached in
  // later passes.
  if (t.HasExitTime() && NormalizedTime() < t.ExitTime()) return false;
  return true;
}

const AnimatorTransition* Animator::FindTransition() const {
  if (!current_) return nullptr;
  for (const AnimatorTransition& t : transitions_) {
    if (t.From() != kAnyState) continue;
    // Without this a lasting condition on an any-state transition would restart its target every
    // step. A transition added from a state to itself is not held back.
    if (t.To() == current_->name_ && !t.ToSelf()) continue;
    if (Holds(t)) return &t;
  }
  for (const AnimatorTransition& t : transitions_)
    if (t.From() == current_->name_ && Holds(t)) return &t;
  return nullptr;
}

void Animator::EnsureEntered() {
  if (entered_) return;
  // Set before Enter, so a Step called from an enter callback does not enter the default state
  // again.
  entered_ = true;
  AnimatorState* first = FindState(defaultState_);
  if (first) Enter(first, 0);
}

// Leaves the old state and enters the new one within the call. Naming the current state restarts
// it, and a call before the first Step replaces the default state's entry.
bool Animator::Play(const std::string& state, float normalizedTime) {
  AnimatorState* target = FindState(state);
  if (!target) {
    LogWarning("animator on \"", GetObject().Name(), "\": no state \"", state, "\" to play");
    return false;
  }
  if (entered_ && current_ && !Exit()) return true;  // a leaving behaviour took over
  entered_ = true;
  float len = target->clip_.Length();
  // 0.5 on a 2 s clip starts at 1 s; negative values start at 0.
  Enter(target, std::max(0.0f, normalizedTime) * len);
  return true;
}

// Runs no exit callbacks. The default state is entered by the next Step; handlers and speeds stay.
void Animator::Rebind() {
  triggers_.clear();
  bools_.clear();
  ints_.clear();
  current_ = nullptr;
  entered_ = false;
  stateTime_ = 0;
  // Stops a callback loop that is still running for the old state.
  ++stateSerial_;
}

void Animator::Step(float seconds) {
  if (!Alive()) return;
  if (!entered_) {
    EnsureEntered();
    if (!Alive()) return;
  }
  if (!current_) return;
  float rate = speed_ * current_->speed_ * (speedSource_ ? speedSource_() : 1.0f);
  float dt = seconds * rate;
  if (!(dt > 0)) dt = 0;  // no playing backwards; NaN counts as a stop
  unsigned long long serial = stateSerial_;
  float from = stateTime_;
  stateTime_ += dt;
  // Written before the events go out, so their receivers see the pose of this step. It is also
  // written when dt is 0, and transitions are tested then too, so a trigger works at speed 0.
  ApplyCurrent();
  if (dt > 0 && !SendEvents(*current_, from, stateTime_)) return;
  if (stateSerial_ != serial || !Alive() || !current_) return;
  const AnimatorTransition* t = FindTransition();
  if (!t) return;
  AnimatorState* target = FindState(t->To());
  if (!target) {
    Log::Once(LogLevel::Warning, "animator-target:" + GetObject().Name() + ":" + t->To(),
              "animator on \"" + GetObject().Name() + "\": transition to unknown state \"" + t->To() + "\"");
    return;
  }
  // Cleared before Exit, so a trigger set again by a leaving callback is kept for the next state.
  if (!t->Trigger().empty()) triggers_[t->Trigger()] = false;
  if (!Exit()) return;
  // Time played beyond the exit time is not carried into the target.
  Enter(target, 0);
}

void Animator::Update() {
  const Time& time = GetWorld().GetTime();
  Step(unscaledTime_ ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void Animator::OnEnable() {
  // Like a fresh start: the default state again, parameters kept.
  if (!wasDisabled_) return;
  wasDisabled_ = false;
  current_ = nullptr;
  entered_ = false;
  stateTime_ = 0;
  // Any dispatch begun before the restart must stop. The first enable returns above, so a state
  // chosen by an earlier Play is not lost.
  ++stateSerial_;
}

void Animator::OnDisable() { wasDisabled_ = true; }

}  // namespace engine
