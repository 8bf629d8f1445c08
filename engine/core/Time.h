#pragma once

#include <functional>

namespace engine {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Frame and physics-step time, and the local clock. Tests set the clock.
class Time {
 public:
  // The frame time (scaled), or inside a physics step the fixed step.
  float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // A frame that took longer than this (a stall) counts as this long.
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
  int MaxPhysicsStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxPhysicsStepsPerFrame(int n) { maxStepsPerFrame_ = n < 1 ? 1 : n; }

  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  long long FrameCount() const { return frameCount_; }
  long long PhysicsStepCount() const { return stepCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }

  LocalDateTime Now() const;
  // Replaces the local clock (nullptr restores the system clock).
  void SetClock(std::function<LocalDateTime()> clock) { clock_ = std::move(clock); }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int maxStepsPerFrame_ = 8;
  double gameTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  long long frameCount_ = 0;
  long long stepCount_ = 0;
  bool inPhysicsStep_ = false;
  std::function<LocalDateTime()> clock_;
};

}  // namespace engine
