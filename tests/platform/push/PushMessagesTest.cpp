// The stand-in push-message kit: an inbox folder whose message files are
// delivered once, from the service thread, while online and receiving.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/CapturedLog.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "platform/push/PushMessages.h"

namespace platform::push {
namespace {

namespace fs = std::filesystem;

// The handlers run on the service thread, so the lists they fill are guarded by lock, and the test
// thread takes it as well when it reads them while messages may still arrive.
class PushMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-push-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    PushMessages::Reset();
    engine::DataFolder::Set((root / "data").string());
    inbox = root / "data" / "push-inbox";
    // The inbox is made here so that a test can put files in it before the kit is listening.
    fs::create_directories(inbox);
    engine::Device::SetNetworkReachable(true);
  }
  void TearDown() override {
    // Reset comes first, before the folder and the fields that the handlers write to disappear.
    PushMessages::Reset();
    engine::DataFolder::Set("");
    engine::Device::SetNetworkReachable(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Drop(const std::string& name, const std::string& text) { std::ofstream(inbox / name) << text; }
  // Subscribes handlers that only record (as the game's only log).
  void Listen() {
    PushMessages::Subscribe(
        [this](const std::string&, const std::string& token) {
          std::lock_guard<std::mutex> guard(lock);
          tokens.push_back(token);
          tokenThread = std::this_thread::get_id();
        },
        [this](const std::string& sender, const Message& m) {
          std::lock_guard<std::mutex> guard(lock);
          // One line per message: the sender, the title and body or a dash without a notification,
          // then the number of data entries. The first test gets "news|Hi|New stages|1" and
          // "news|-|0".
          got.push_back(sender + "|" + (m.notification ? m.notification->title + "|" + m.notification->body : "-") +
                        "|" + std::to_string(m.data.size()));
        });
  }
  size_t Received() {
    std::lock_guard<std::mutex> guard(lock);
    return got.size();
  }
  bool WaitFor(size_t n) {
    // Gives up after about two seconds, 400 times 5 ms. A test that expects nothing to arrive
    // waits that whole time.
    for (int i = 0; i < 400; ++i) {
      if (Received() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  fs::path root, inbox;
  std::mutex lock;
  std::vector<std::string> tokens, got;
  std::thread::id tokenThread;
};

TEST_F(PushMessagesTest, WaitingAndLaterMessagesArriveOnceFromTheServiceThread) {
  Drop("001.json", R"({"from":"news","notification":{"title":"Hi","body":"New stages"},"data":{"k":"v"}})");
  Listen();
  ASSERT_TRUE(WaitFor(1));
  Drop("002.json", R"({"from":"news"})");
  ASSERT_TRUE(WaitFor(2));
  // Both messages are in by now. The pause gives a second delivery of either one time to show up
  // in the exact list below.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  std::lock_guard<std::mutex> guard(lock);
  EXPECT_EQ(got, (std::vector<std::string>{"news|Hi|New stages|1", "news|-|0"}));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].size(), 32u);
  EXPECT_NE(tokenThread, std::this_thread::get_id());
  // A delivered file leaves the inbox, which is what keeps it from being delivered again.
  EXPECT_TRUE(fs::is_empty(inbox));
}

TEST_F(PushMessagesTest, NothingArrivesOfflineOrWithTheSwitchOff) {
  struct Case {
    const char* name;
    bool online;
    bool receiving;
  };
  const Case cases[] = {{"offline", false, true}, {"switch off", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushMessages::Reset();
    got.clear();
    // The network and the switch are set before Listen, so the service never sees this case with
    // both of them on.
    engine::Device::SetNetworkReachable(c.online);
    Drop("001.json", R"({"from":"news"})");
    PushMessages::SetReceiving(c.receiving);
    Listen();
    EXPECT_FALSE(WaitFor(1));
    EXPECT_TRUE(fs::exists(inbox / "001.json")) << "the message waits";
    // Turning both on releases whichever one held the message back. The file was dropped before
    // that, so its arrival shows that it was delayed and not lost.
    engine::Device::SetNetworkReachable(true);
    PushMessages::SetReceiving(true);
    EXPECT_TRUE(WaitFor(1));
  }
}

TEST_F(PushMessagesTest, FilesThatAreNoMessageAreMovedAside) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  struct Case {
    const char* file;
    std::string text;
    bool delivered;
  };
  // A sender or a data value that is not a string spoils a message, while an empty object is a
  // valid one. The long case would parse as well, so it is refused for its size of 17002 bytes.
  const Case cases[] = {
      {"a.json", "not json", false},
      {"b.json", "[1]", false},
      {"c.json", R"({"from":5})", false},
      {"d.json", R"({"notification":"hi"})", false},
      {"e.json", R"({"data":{"k":1}})", false},
      {"f.json", std::string(17000, ' ') + "{}", false},
      {"g.json", "{}", true},
      {".h.json", "{}", false},  // still being written
      {"i.txt", "{}", false},
  };
  // The files are in place before the service starts listening, so a single look can take them in
  // together.
  for (const Case& c : cases) Drop(c.file, c.text);
  Listen();
  // One look goes through the files in name order: the bad ones are aside
  // once the good one has come.
  ASSERT_TRUE(WaitFor(1));
  PushMessages::Reset();
  EXPECT_EQ(Received(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Names that start with a dot and files that are not .json are not picked up at all: they stay
    // in the inbox. A refused file moves to the rejected folder, and the delivered one is in
    // neither place.
    bool waiting = c.file[0] == '.' || std::string(c.file).find(".txt") != std::string::npos;
    EXPECT_EQ(fs::exists(inbox / c.file), waiting);
    EXPECT_EQ(fs::exists(inbox / "rejected" / c.file), !c.delivered && !waiting);
  }
  EXPECT_TRUE(log.Has("is no message")) << log.Text();
}

}  // namespace
}  // namespace platform::push
