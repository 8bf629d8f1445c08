/*
 * Sleeps out what is left of each frame's period, measured against a due time that Pace carries
 * from call to call.
 */
#include "engine/app/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(NowFunction now, SleepFunction sleep)
    : now_(now ? std::move(now) : NowFunction([] { return Clock::now(); })),
      sleep_(sleep ? std::move(sleep) : SleepFunction([](Clock::duration d) { std::this_thread::sleep_for(d); })) {
  SetFrameRate(60);
}

void FramePacer::SetFrameRate(int framesPerSecond) {
  // Zero or a negative rate becomes 60, so the division below never sees zero.
  rate_ = framesPerSecond > 0 ? framesPerSecond : 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate_));
}

FramePacer::Clock::duration FramePacer::Pace() {
  Clock::time_point now = now_();
  if (!started_) {
    started_ = true;
    due_ = now + period_;
    return Clock::duration::zero();
  }
  if (now >= due_) {
    // Late: no sleep, and the next frame gets a whole period.
    due_ = now + period_;
    return Clock::duration::zero();
  }
  Clock::duration wait = due_ - now;
  sleep_(wait);
  // Counted from the old due time, not from now, so an overlong sleep shortens the next wait.
  due_ += period_;
  return wait;
}

}  // namespace engine
