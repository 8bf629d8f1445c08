// The stand-in social kit: a start that needs the network and the
// activation events, written to the kit's log.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/CapturedLog.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "platform/kit/Answers.h"
#include "platform/social/SocialKit.h"

namespace platform::social {
namespace {

namespace fs = std::filesystem;

// The data folder points at a fresh temporary root for each test. The kit and the answer clock are
// reset on both sides, as their state is shared by the whole process.
class SocialKitTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-social-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::DataFolder::Set(root.string());
    SocialKit::Reset();
    kit::Answers::Reset();
    engine::Device::SetNetworkReachable(true);
  }
  void TearDown() override {
    SocialKit::Reset();
    kit::Answers::Reset();
    engine::DataFolder::Set("");
    engine::Device::SetNetworkReachable(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Drops everything up to the first space of each line, so "T activate app" becomes "activate
  // app". A line without a space is kept whole, because npos + 1 wraps round to 0.
  std::string Log() const {
    std::ifstream in(SocialKit::LogPath());
    std::string all, line;
    while (std::getline(in, line)) all += line.substr(line.find(' ') + 1) + "\n";
    return all;
  }
  fs::path root;
};

TEST_F(SocialKitTest, TheStartAnswersLaterAndOnlyOnline) {
  struct Case {
    const char* name;
    bool online;
    bool started;
    const char* log;
  };
  const Case cases[] = {{"online", true, true, "init\n"}, {"offline", false, false, "init failed: no network\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocialKit::Reset();
    // The log outlives the row otherwise, and the offline row would still find the "init" of the
    // online one.
    fs::remove(SocialKit::LogPath());
    engine::Device::SetNetworkReachable(c.online);
    int completed = 0;
    SocialKit::Init([&] { ++completed; });
    SocialKit::Init([&] { ++completed; });  // a start already under way
    EXPECT_FALSE(SocialKit::IsInitialized());
    kit::Answers::Pump(1.0f);
    EXPECT_EQ(SocialKit::IsInitialized(), c.started);
    // Both calls count into the same integer, so 1 means that only one of the two callbacks ran.
    // Offline, neither runs.
    EXPECT_EQ(completed, c.started ? 1 : 0);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(SocialKitTest, ActivationsAreCountedOnlyOnceStarted) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  SocialKit::ActivateApp();
  EXPECT_EQ(SocialKit::Activations(), 0);
  SocialKit::Init({});
  kit::Answers::Pump(1.0f);
  SocialKit::ActivateApp();
  SocialKit::ActivateApp();
  EXPECT_EQ(SocialKit::Activations(), 2);
  // The refused first call leaves no line here, only the warning checked below.
  EXPECT_EQ(Log(), "init\nactivate app\nactivate app\n");
  EXPECT_TRUE(log.Has("activation before the kit has started")) << log.Text();
}

}  // namespace
}  // namespace platform::social
