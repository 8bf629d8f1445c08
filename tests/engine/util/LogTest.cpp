/*
 * Checks where a log line goes: into a capture string while one is set, otherwise to stderr
 * subject to the level, with warnings and errors also passed to a hook. The logger's settings are
 * static and outlive a test, so the fixture saves the level and hook, installs its own, and puts
 * the old ones back. Tests that look at printing first switch the capture off and then wrap the
 * calls in GoogleTest's stderr capture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;
using testing::HasSubstr;

// What reached the uncaptured-line hook during a test.
std::vector<std::string>& Hooked() {
  static std::vector<std::string> lines;
  return lines;
}
// The level is stored as its number, so a warning reads "2 warning line" and an error "3 error
// line".
void Record(LogLevel level, const std::string& message) {
  Hooked().push_back(std::to_string(static_cast<int>(level)) + " " + message);
}

// The log captured, and the test runner's watch on uncaptured lines replaced
// by one the tests can read.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    level_ = Log::Level();
    Hooked().clear();
    // SetUncapturedHook hands back the hook it replaces, and TearDown needs that to reinstall it.
    watch_ = Log::SetUncapturedHook(&Record);
    Log::SetCapture(&captured);
  }
  void TearDown() override {
    // The logger holds a pointer to this fixture's string, so it must let go before the fixture is
    // destroyed.
    Log::SetCapture(nullptr);
    Log::SetLevel(level_);
    Log::SetUncapturedHook(watch_);
  }
  std::string captured;
  LogLevel level_ = LogLevel::Info;
  Log::Hook watch_ = nullptr;
};

TEST_F(LogTest, CaptureKeepsEachLineWithItsLevel) {
  engine::LogError("stage ", 12, " has no file");
  engine::LogWarning("low on ", 2.5, " coins");
  engine::LogInfo("ready");
  // Captured lines start with "error: ", while printed ones start with "[error] ".
  EXPECT_EQ(captured, "error: stage 12 has no file\nwarning: low on 2.5 coins\ninfo: ready\n");
  EXPECT_TRUE(Hooked().empty()) << "captured lines are the test's own";
  Log::SetCapture(nullptr);
  testing::internal::CaptureStderr();
  engine::LogError("not captured");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] not captured\n");
  EXPECT_THAT(captured, testing::Not(HasSubstr("not captured")));
}

TEST_F(LogTest, OnceWritesOnlyTheFirstTimeAKeyIsSeen) {
  // The fixture's address is part of the key to keep it apart from fixed keys used elsewhere in
  // the process.
  const std::string key = "test.once." + std::to_string(reinterpret_cast<uintptr_t>(this));
  Log::Once(LogLevel::Warning, key, "first");
  Log::Once(LogLevel::Warning, key, "second");
  Log::Once(LogLevel::Warning, key + ".other", "other key");
  EXPECT_EQ(captured, "warning: first\nwarning: other key\n");
  // A new test (or a new round of the same one) hears it again.
  Log::ResetOnce();
  Log::Once(LogLevel::Warning, key, "third");
  Log::Once(LogLevel::Warning, key, "fourth");
  EXPECT_EQ(captured, "warning: first\nwarning: other key\nwarning: third\n");
}

TEST_F(LogTest, PrintingDropsMessagesBelowTheLevelAndTellsTheHookOfWarnings) {
  Log::SetCapture(nullptr);
  Log::SetLevel(LogLevel::Warning);
  ASSERT_EQ(Log::Level(), LogLevel::Warning);
  testing::internal::CaptureStderr();
  engine::LogDebug("debug line");
  engine::LogInfo("info line");
  engine::LogWarning("warning line");
  engine::LogError("error line");
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "[warning] warning line\n[error] error line\n");

  // Off silences even errors on stderr, yet the hook still receives "3 silenced" below.
  Log::SetLevel(LogLevel::Off);
  ASSERT_EQ(Log::Level(), LogLevel::Off);
  testing::internal::CaptureStderr();
  engine::LogError("silenced");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The hook hears warnings and errors whatever is printed, and nothing else.
  EXPECT_EQ(Hooked(), (std::vector<std::string>{"2 warning line", "3 error line", "3 silenced"}));
}

// A test sees every line, whatever the level the program runs at.
TEST_F(LogTest, CaptureRecordsEveryLevel) {
  Log::SetLevel(LogLevel::Error);
  engine::LogDebug("quiet");
  EXPECT_EQ(captured, "debug: quiet\n");
}

TEST_F(LogTest, WritesFromManyThreadsKeepWholeLines) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) engine::LogInfo("thread ", t, " line ", i);
    });
  // The string is read without a lock from here on, so the writers must have finished.
  for (auto& th : threads) th.join();
  int lines = 0;
  size_t at = 0;
  while ((at = captured.find("info: thread ", at)) != std::string::npos) {
    ++lines;
    // Stepping one character past the match keeps find from returning the same line again.
    at += 1;
  }
  // Four threads write 100 lines apiece. A line split by another would spoil its prefix and lower
  // the first count, and the newline count shows that none was lost or doubled.
  EXPECT_EQ(lines, 400);
  EXPECT_EQ(std::count(captured.begin(), captured.end(), '\n'), 400);
}

}  // namespace
