// Linked into every test program: each test starts with the once-only log
// messages forgotten, and fails when it writes a warning or an error that it
// did not capture (a test that expects one captures the log and checks it).

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/util/Log.h"

namespace testsupport {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& Unexpected() {
  static std::vector<std::string> lines;
  return lines;
}

void Remember(engine::LogLevel level, const std::string& message) {
  std::lock_guard<std::mutex> lock(Lock());
  Unexpected().push_back((level == engine::LogLevel::Error ? "error: " : "warning: ") + message);
}

class LogWatch : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    engine::Log::ResetOnce();
    std::lock_guard<std::mutex> lock(Lock());
    Unexpected().clear();
  }
  // Runs before the result is printed, so the failure belongs to the test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::vector<std::string> lines;
    {
      std::lock_guard<std::mutex> lock(Lock());
      lines.swap(Unexpected());
    }
    for (const std::string& line : lines) ADD_FAILURE() << "unexpected log line: " << line;
  }
};

const bool installed = [] {
  engine::Log::SetUncapturedHook(&Remember);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LogWatch);
  return true;
}();

}  // namespace
}  // namespace testsupport
