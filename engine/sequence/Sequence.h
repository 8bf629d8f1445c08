#pragma once

// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Blink() {
//     co_await engine::WaitSeconds(0.5f);
//     image->SetEnabled(false);
//     co_await engine::NextFrame();
//   }
//   StartSequence(Blink());
//
// A sequence runs at once up to its first wait, like a plain call, and then
// resumes from the scheduler. It ends when it returns, when it is stopped,
// when its component is destroyed or when its object is deactivated.

#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, PhysicsStep };

struct WaitState {
  WaitKind kind = WaitKind::None;
  float remaining = 0;          // seconds, for the two timed waits
  long long sinceFrame = 0;     // frame in which the wait began
  long long sinceStep = 0;      // physics step count when the wait began
  std::function<bool()> until;  // for Until
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    coro::coroutine_handle<promise_type> child;  // a sequence this one awaits
    coro::coroutine_handle<promise_type> parent;

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle awaiting) noexcept;
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Current frame and physics-step counters, read by the awaitables below.
long long SequenceFrameCounter();
long long SequenceStepCounter();
// Counts the waits that begin, so a pass can tell nothing waits for it.
void NoteWaitBegun(WaitKind kind);

namespace sequence_detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    state.sinceFrame = SequenceFrameCounter();
    state.sinceStep = SequenceStepCounter();
    NoteWaitBegun(state.kind);
    h.promise().wait = std::move(state);
  }
  void await_resume() noexcept {}
};
inline WaitAwaiter Wait(WaitKind kind, float seconds = 0) {
  WaitAwaiter a;
  a.state.kind = kind;
  a.state.remaining = seconds;
  return a;
}
}  // namespace sequence_detail

namespace sequence_detail {
inline WaitAwaiter MakeWait(WaitKind kind, float seconds = 0) {
  WaitAwaiter a;
  a.state.kind = kind;
  a.state.remaining = seconds;
  return a;
}
}  // namespace sequence_detail

// Resumes in the next frame, after the frame updates.
inline sequence_detail::WaitAwaiter NextFrame() { return sequence_detail::MakeWait(WaitKind::NextFrame); }
// Resumes once the current frame has been drawn.
inline sequence_detail::WaitAwaiter EndOfFrame() { return sequence_detail::MakeWait(WaitKind::EndOfFrame); }
// Resumes after the next physics step.
inline sequence_detail::WaitAwaiter NextPhysicsStep() {
  return sequence_detail::MakeWait(WaitKind::PhysicsStep);
}
// Game time: scaled by the time scale, stands still while it is 0.
inline sequence_detail::WaitAwaiter WaitSeconds(float s) {
  return sequence_detail::MakeWait(WaitKind::GameSeconds, s);
}
inline sequence_detail::WaitAwaiter WaitRealSeconds(float s) {
  return sequence_detail::MakeWait(WaitKind::RealSeconds, s);
}
// Checked once a frame, from the next frame on.
inline sequence_detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  sequence_detail::WaitAwaiter a = sequence_detail::MakeWait(WaitKind::Until);
  a.state.until = std::move(condition);
  return a;
}

}  // namespace engine
