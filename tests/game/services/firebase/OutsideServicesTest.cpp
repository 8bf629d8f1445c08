// FirebaseManager and FacebookManager over the stand-in analytics, push
// and social kits.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "game/progress/PlayerData.h"
#include "game/services/facebook/FacebookManager.h"
#include "game/services/firebase/FirebaseManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/kit/Answers.h"
#include "platform/push/PushMessages.h"
#include "platform/social/SocialKit.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::analytics::Analytics;
using platform::push::PushMessages;
using platform::social::SocialKit;

constexpr float kFrame = 1.0f / 60;

// Runs the service managers against kits that answer on their own threads and leave their traces
// in files. Two clocks are therefore in play: Tick moves the world's time, while the kits need
// real time, which RunUntil and the sleeps provide. Tests call Init, wait for the kit's state to
// change, and read the event file or the log only after the kit has been flushed or ended.
class OutsideServicesTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    ResetKits();
    engine::Device::SetNetworkReachable(true);
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    data->LoadData();
  }
  void TearDown() override {
    // The world ends before the kits are reset, because the manager still waits for its answer and
    // sends its last events while it is destroyed.
    world.reset();
    ResetKits();
    engine::Device::SetNetworkReachable(true);
    ProgressFixture::TearDown();
  }
  static void ResetKits() {
    PushMessages::Reset();
    Analytics::Reset();
    SocialKit::Reset();
    platform::kit::Answers::Reset();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // Frames until `done`, sleeping a little between them: the services
  // answer on their own threads.
  template <typename F>
  bool RunUntil(F done) {
    // At most 300 rounds of 5 ms, so a service that never answers fails after about 1.5 s of real
    // time, in which the world has moved on by 5 s.
    for (int i = 0; i < 300; ++i) {
      if (done()) return true;
      world->Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more look, since the answer may have come during the last sleep.
    return done();
  }
  // Turns the event file, one JSON object per line, into texts such as "Stage_Start
  // StageNumber=7". Only events already written are seen, so flush the analytics or end the world
  // first. Without a file the result is empty.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    std::ifstream in(Analytics::FilePath());
    for (std::string line; std::getline(in, line);) {
      engine::Json j = engine::Json::parse(line);
      std::string e = j["event"].get<std::string>();
      for (auto it = j["params"].begin(); it != j["params"].end(); ++it)
        e += " " + it.key() + "=" + it.value().get<std::string>();
      events.push_back(e);
    }
    return events;
  }
  // Delivers a push message the way the local kit takes it, as a file in the inbox. The kit
  // removes the file when it has read it, and the tests wait for that.
  void Drop(const std::string& name, const std::string& text) {
    fs::path inbox = folder / "push-inbox";
    fs::create_directories(inbox);
    std::ofstream(inbox / name) << text;
  }
  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
};

TEST_F(OutsideServicesTest, TheStartLogsTheLoginEventAndListensForMessages) {
  FirebaseManager* firebase = FirebaseManager::Create(*world);
  firebase->Init();
  firebase->Init();  // once per run
  ASSERT_TRUE(RunUntil([] { return PushMessages::Subscribed(); }));
  Drop("hello.json", R"({"from":"news","notification":{"title":"New stages","body":"Ten more"},"data":{"b":"2","a":"1"}})");
  ASSERT_TRUE(RunUntil([&] { return !fs::exists(folder / "push-inbox" / "hello.json"); }));
  // Writes out events still held back, which Events would otherwise miss.
  Analytics::Flush();
  PushMessages::Reset();
  // Exactly one login although Init was called twice, so the second call started nothing.
  EXPECT_EQ(Events(), std::vector<std::string>{"login"});
  EXPECT_NE(log.find("Received Registration Token"), std::string::npos);
  // The data was sent with b before a and is logged in the order of its keys.
  EXPECT_NE(log.find("Received a new message from: news\n"
                     "info: title: New stages\n"
                     "info: body: Ten more\n"
                     "info: from: news\n"
                     "info: data:\n  a: 1\n  b: 2\n"),
            std::string::npos)
      << log;
}

TEST_F(OutsideServicesTest, AMessageWithoutNotificationOrDataLogsTwoLines) {
  platform::push::Message bare;
  // Called without a manager or a running kit, so the log holds nothing but the lines of this
  // message and can be compared whole.
  FirebaseManager::OnMessageReceived("news", bare);
  EXPECT_EQ(log, "info: Received a new message from: news\ninfo: from: news\n");
}

TEST_F(OutsideServicesTest, WithAnalyticsUnavailableTheStartEndsWithAnErrorAndNoListener) {
  // The first world still belongs to the good data folder, so it ends before the folder is
  // changed.
  world.reset();
  std::ofstream(root / "blocked") << "x";
  // "blocked" is a plain file, so no folder can be made below it and the analytics find no place
  // for their data.
  engine::DataFolder::Set((root / "blocked" / "data").string());
  world = std::make_unique<engine::World>();
  FirebaseManager::Create(*world)->Init();
  ASSERT_TRUE(RunUntil([&] { return log.find("dependencies") != std::string::npos; }));
  Analytics::Reset();
  EXPECT_NE(log.find("error: Could not resolve all analytics dependencies: UnavailableOther"), std::string::npos);
  EXPECT_FALSE(PushMessages::Subscribed());
}

TEST_F(OutsideServicesTest, MessagesWaitWhileThePushSwitchIsOff) {
  // Switched off before Init, so the listener has no moment in which it could take the message.
  data->SetIsPush(false);
  FirebaseManager::Create(*world)->Init();
  ASSERT_TRUE(RunUntil([] { return PushMessages::Subscribed(); }));
  Drop("later.json", R"({"from":"news"})");
  Run(0.2f);
  // Real time, because the listener has its own thread and frames alone would not give it a chance
  // to run. RunUntil is no help here: that nothing happens can only be seen by waiting a fixed
  // time.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_TRUE(fs::exists(folder / "push-inbox" / "later.json"));
  data->SetIsPush(true);
  EXPECT_TRUE(RunUntil([&] { return !fs::exists(folder / "push-inbox" / "later.json"); }));
}

TEST_F(OutsideServicesTest, TheStageEventsCarryTheStageNumber) {
  FirebaseManager::Create(*world)->Init();
  ASSERT_TRUE(RunUntil([] { return Analytics::Available(); }));
  FirebaseManager::LogStageEvent("Stage_Start", 7);
  FirebaseManager::LogStageEvent("Stage_Fail", 7);
  // The run ends: the manager sends what is left.
  world.reset();
  // The login comes first because the test waited for the analytics before logging. The stage
  // number is stored as text.
  EXPECT_EQ(Events(), (std::vector<std::string>{"login", "Stage_Start StageNumber=7", "Stage_Fail StageNumber=7"}));
}

TEST_F(OutsideServicesTest, ARunEndingBeforeTheAnalyticsAnswerLeavesNoServiceRunning) {
  FirebaseManager::Create(*world)->Init();
  // No frame runs after Init, so the answer is still open when the manager is destroyed.
  world.reset();
  // The answer was awaited: its login event is written and the push thread
  // it started is stopped again.
  EXPECT_FALSE(PushMessages::Subscribed());
  EXPECT_EQ(Events(), std::vector<std::string>{"login"});
}

TEST_F(OutsideServicesTest, TheSocialKitHearsTheStartAndEveryResume) {
  struct Case {
    const char* name;
    bool online;
    int activations;
  };
  // Online, the start counts once and each of the two resumes once more, which makes 3; going into
  // the pause adds nothing. Offline, none of the three is passed on.
  const Case cases[] = {{"online", true, 3}, {"offline", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocialKit::Reset();
    engine::Device::SetNetworkReachable(c.online);
    FacebookManager* social = FacebookManager::Create(*world);
    Run(1.0f);
    world->NotifyApplicationPause(true);
    world->NotifyApplicationPause(false);
    Run(0.1f);
    world->NotifyApplicationPause(true);
    world->NotifyApplicationPause(false);
    Run(1.0f);
    EXPECT_EQ(SocialKit::Activations(), c.activations);
    // Both cases share one world. A manager left in it would hear the next case's pauses too and
    // add to the count.
    world->Destroy(&social->GetObject());
    Run(0.1f);
  }
}

}  // namespace
}  // namespace game
