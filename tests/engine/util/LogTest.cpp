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

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    level_ = Log::Level();
    Log::SetCapture(&captured);
  }
  void TearDown() override {
    Log::SetCapture(nullptr);
    Log::SetLevel(level_);
  }
  std::string captured;
  LogLevel level_ = LogLevel::Info;
};

TEST_F(LogTest, CaptureKeepsEachLineWithItsLevel) {
  engine::LogError("stage ", 12, " has no file");
  engine::LogWarning("low on ", 2.5, " coins");
  engine::LogInfo("ready");
  EXPECT_EQ(captured, "error: stage 12 has no file\nwarning: low on 2.5 coins\ninfo: ready\n");
  Log::SetCapture(nullptr);
  engine::LogError("not captured");
  EXPECT_THAT(captured, testing::Not(HasSubstr("not captured")));
}

TEST_F(LogTest, OnceWritesOnlyTheFirstTimeAKeyIsSeen) {
  const std::string key = "test.once." + std::to_string(reinterpret_cast<uintptr_t>(this));
  Log::Once(LogLevel::Warning, key, "first");
  Log::Once(LogLevel::Warning, key, "second");
  Log::Once(LogLevel::Warning, key + ".other", "other key");
  EXPECT_EQ(captured, "warning: first\nwarning: other key\n");
}

TEST_F(LogTest, PrintingDropsMessagesBelowTheLevel) {
  Log::SetCapture(nullptr);
  Log::SetLevel(LogLevel::Warning);
  testing::internal::CaptureStderr();
  engine::LogDebug("debug line");
  engine::LogInfo("info line");
  engine::LogWarning("warning line");
  engine::LogError("error line");
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "[warning] warning line\n[error] error line\n");

  Log::SetLevel(LogLevel::Off);
  testing::internal::CaptureStderr();
  engine::LogError("silenced");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A test sees every line, whatever the level the program runs at.
TEST_F(LogTest, CaptureRecordsEveryLevel) {
  Log::SetLevel(LogLevel::Error);
  engine::LogDebug("quiet");
  EXPECT_EQ(captured, "debug: quiet\n");
}

TEST_F(LogTest, LevelIsKept) {
  Log::SetLevel(LogLevel::Error);
  EXPECT_EQ(Log::Level(), LogLevel::Error);
  Log::SetLevel(LogLevel::Off);
  EXPECT_EQ(Log::Level(), LogLevel::Off);
}

TEST_F(LogTest, WritesFromManyThreadsKeepWholeLines) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) engine::LogInfo("thread ", t, " line ", i);
    });
  for (auto& th : threads) th.join();
  int lines = 0;
  size_t at = 0;
  while ((at = captured.find("info: thread ", at)) != std::string::npos) {
    ++lines;
    at += 1;
  }
  EXPECT_EQ(lines, 400);
  EXPECT_EQ(std::count(captured.begin(), captured.end(), '\n'), 400);
}

}  // namespace
