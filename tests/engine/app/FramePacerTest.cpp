#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that only moves when the frame "works" or the pacer sleeps.
struct FakeTime {
  Clock::time_point now{};
  std::vector<Clock::duration> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](Clock::duration d) {
                        sleeps.push_back(d);
                        now += d;
                      });
  }
};

long Ms(Clock::duration d) { return long(std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 1000); }

TEST(FramePacerTest, SleepsTheRestOfEachFrameAndNeverCatchesUpAfterALateOne) {
  struct Case {
    const char* name;
    int rate;
    std::vector<int> workMs;       // what each frame took before Pace
    std::vector<long> sleptMs;     // what Pace slept after it (first frame: none)
  } cases[] = {
      {"quick frames at 60 sleep the rest of 16.7 ms", 60, {2, 2, 2, 2}, {0, 14, 14, 14}},
      {"a late frame is not paid back", 60, {2, 40, 2, 2}, {0, 0, 14, 14}},
      {"frames exactly a period long never sleep", 50, {1, 20, 20}, {0, 0, 0}},
      {"30 frames a second", 30, {5, 5, 5}, {0, 28, 28}},
      {"a rate of 0 means 60", 0, {2, 2}, {0, 14}},
  };
  for (const Case& c : cases) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.SetFrameRate(c.rate);
    std::vector<long> slept;
    for (int work : c.workMs) {
      time.now += std::chrono::milliseconds(work);
      slept.push_back(Ms(pacer.Pace()));
    }
    EXPECT_EQ(slept, c.sleptMs) << c.name;
  }
}

TEST(FramePacerTest, HoldsTheAverageRateOverManyFrames) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.SetFrameRate(60);
  Clock::time_point start = time.now;
  pacer.Pace();
  for (int i = 0; i < 600; ++i) {
    time.now += 3ms;
    pacer.Pace();
  }
  // 600 periods of 1/60 s after the first frame: ten seconds, to the millisecond.
  EXPECT_NEAR(double(Ms(time.now - start)), 10000.0, 1.0);
}

}  // namespace
}  // namespace engine
