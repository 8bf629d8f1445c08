// The stand-in analytics kit: the dependency answer from a service thread,
// batches of JSON Lines in the data folder, refusals and offline keeping.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/CapturedLog.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "platform/analytics/Analytics.h"
#include "platform/kit/Answers.h"

namespace platform::analytics {
namespace {

namespace fs = std::filesystem;

// The kit, the answer queue, the data folder and the network flag are static, so they are set up
// before a test and put back after it. Each test writes below its own temporary folder.
class AnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-analytics-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and pattern
    // holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::DataFolder::Set((root / "data").string());
    Analytics::Reset();
    kit::Answers::Reset();
    engine::Device::SetNetworkReachable(true);
  }
  void TearDown() override {
    Analytics::Reset();
    kit::Answers::Reset();
    engine::DataFolder::Set("");
    engine::Device::SetNetworkReachable(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  DependencyStatus Start() {
    // The callback writes these from another thread while this one polls, hence the atomics. The
    // value -1 means no answer yet. onMain is stored before answer, so it is already right when
    // the loop sees an answer.
    std::atomic<int> answer{-1};
    std::atomic<bool> onMain{true};
    const auto mainId = std::this_thread::get_id();
    Analytics::CheckAndFixDependencies([&](DependencyStatus s) {
      onMain = std::this_thread::get_id() == mainId;
      answer = static_cast<int>(s);
    });
    // Waits for up to about a second, 200 times 5 ms. With no answer the result stays -1 and
    // onMain stays true, so the check below fails.
    for (int i = 0; i < 200 && answer < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(onMain) << "the dependency answer comes from the service thread";
    return static_cast<DependencyStatus>(answer.load());
  }
  std::vector<engine::Json> Lines() const {
    std::vector<engine::Json> lines;
    // A file that does not exist yet simply gives no lines, which is what the tests expect before
    // the first batch.
    std::ifstream in(Analytics::FilePath());
    for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
    return lines;
  }
  fs::path root;
};

TEST_F(AnalyticsTest, EventsAreWrittenOnceEachInBatches) {
  ASSERT_EQ(Start(), DependencyStatus::Available);
  Analytics::LogEvent("Stage_Clear", {{"StageNumber", "3"}});
  Analytics::LogEvent("login");
  EXPECT_EQ(Lines().size(), 0u) << "nothing before the batch goes";
  // 4.9 seconds bring nothing and 0.2 more bring the batch, so the timer runs out between 4.9 and
  // 5.1.
  kit::Answers::Pump(4.9f);
  EXPECT_EQ(Lines().size(), 0u);
  kit::Answers::Pump(0.2f);
  std::vector<engine::Json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Stage_Clear");
  EXPECT_EQ(lines[0]["params"]["StageNumber"], "3");
  EXPECT_EQ(lines[1]["event"], "login");
  EXPECT_TRUE(lines[1]["params"].empty());
  // Later flushes write only what came after.
  Analytics::Flush();
  Analytics::LogEvent("Stage_Fail", {{"StageNumber", "4"}});
  Analytics::Flush();
  // The repeated flush has nothing left to write. If it wrote the buffer again, there would be
  // four lines instead of three.
  Analytics::Flush();
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["event"], "Stage_Fail");
  // The sequence number runs on across batches: the third event gets 3 although it is the first of
  // its batch.
  EXPECT_EQ(lines[2]["seq"], 3);
}

TEST_F(AnalyticsTest, AFullBatchGoesWithoutWaitingForTheTimer) {
  ASSERT_EQ(Start(), DependencyStatus::Available);
  for (int i = 0; i < 20; ++i) Analytics::LogEvent("Stage_Start", {{"StageNumber", std::to_string(i + 1)}});
  // No time passes in this pump, so it is the count of 20 and not the timer that sends the batch.
  kit::Answers::Pump(0.0f);
  EXPECT_EQ(Lines().size(), 20u);
  EXPECT_EQ(Analytics::Buffered(), 0u);
}

TEST_F(AnalyticsTest, ALineHoldsOnlyTheEventItsParametersAndWhen) {
  ASSERT_EQ(Start(), DependencyStatus::Available);
  Analytics::LogEvent("Stage_Clear", {{"StageNumber", "9"}});
  Analytics::Flush();
  std::vector<engine::Json> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::string> keys;
  for (auto it = lines[0].begin(); it != lines[0].end(); ++it) keys.push_back(it.key());
  // The comparison is exact, so an added field fails it. The order counts as well, and it is not
  // alphabetical, so the parsed object must keep its keys as written.
  EXPECT_EQ(keys, (std::vector<std::string>{"seq", "time", "event", "params"}));
}

TEST_F(AnalyticsTest, BadNamesAndValuesAreRefused) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  ASSERT_EQ(Start(), DependencyStatus::Available);
  struct Case {
    const char* name;
    std::string event;
    Parameters params;
  };
  const Case cases[] = {
      {"empty name", "", {}},
      {"starts with a digit", "1st", {}},
      {"a space", "Stage Clear", {}},
      {"too long", std::string(41, 'a'), {}},
      {"bad parameter name", "Stage_Clear", {{"Stage Number", "1"}}},
      {"value too long", "Stage_Clear", {{"StageNumber", std::string(101, '1')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analytics::LogEvent(c.event, c.params);
    // The buffer is checked after each case, so a single accepted one is reported under its own
    // name.
    EXPECT_EQ(Analytics::Buffered(), 0u);
  }
  // The longest values allowed, 40 characters for a name and 100 for a value. The table above
  // holds the lengths just past them, 41 and 101.
  Analytics::LogEvent(std::string(40, 'a'), {{"StageNumber", std::string(100, '1')}});
  EXPECT_EQ(Analytics::Buffered(), 1u);
  EXPECT_TRUE(log.Has("refused the event name")) << log.Text();
}

TEST_F(AnalyticsTest, OfflineTheEventsWaitForTheNetwork) {
  ASSERT_EQ(Start(), DependencyStatus::Available);
  engine::Device::SetNetworkReachable(false);
  Analytics::LogEvent("Stage_Clear", {{"StageNumber", "1"}});
  Analytics::Flush();
  EXPECT_EQ(Lines().size(), 0u);
  // A flush while offline leaves the event in the buffer, so the same flush can write it once the
  // network is back.
  EXPECT_EQ(Analytics::Buffered(), 1u);
  engine::Device::SetNetworkReachable(true);
  Analytics::Flush();
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnwritableDataFolderLeavesTheServiceUnavailable) {
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  // The path leads through a regular file, so the folder cannot be created whatever rights the
  // user has.
  engine::DataFolder::Set((root / "file" / "data").string());
  EXPECT_EQ(Start(), DependencyStatus::UnavailableOther);
  Analytics::LogEvent("Stage_Clear", {{"StageNumber", "1"}});
  // An unavailable service does not store events for later: the call is simply dropped.
  EXPECT_EQ(Analytics::Buffered(), 0u);
}

}  // namespace
}  // namespace platform::analytics
