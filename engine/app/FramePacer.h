#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Holds a window to its target frame rate by sleeping, never spinning. Each
// frame is due one period after the one before; a frame that ran late (a slow
// frame, or a present that waited for vsync) starts the count again from now
// instead of rushing the next ones to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFunction = std::function<Clock::time_point()>;
  using SleepFunction = std::function<void(Clock::duration)>;

  // The clock and the sleep are the machine's unless a test gives its own.
  explicit FramePacer(NowFunction now = {}, SleepFunction sleep = {});

  void SetFrameRate(int framesPerSecond);
  int FrameRate() const { return rate_; }
  // Called once a frame is finished; sleeps until the next one is due and
  // returns how long it slept.
  Clock::duration Pace();

 private:
  NowFunction now_;
  SleepFunction sleep_;
  int rate_ = 60;
  Clock::duration period_;
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace engine
