// The stand-in game-services kit: the profile, achievements and scores in
// SQLite in the data folder, answers that come later, refusals.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "platform/games/GameServices.h"
#include "platform/kit/Answers.h"

namespace platform::games {
namespace {

namespace fs = std::filesystem;

// Works on a temporary data folder that stays the same for a whole test, so calling Start again
// plays the part of a restarted game that finds its old database.
class GameServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-games-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::DataFolder::Set((root / "data").string());
    engine::Device::SetNetworkReachable(true);
    Start();
  }
  void TearDown() override {
    // The kit keeps its database inside the folder, so it is reset before the folder is deleted.
    GameServices::Reset();
    kit::Answers::Reset();
    engine::DataFolder::Set("");
    engine::Device::SetNetworkReachable(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A fresh start of the game on the same data folder.
  static void Start() {
    // What the kit holds in memory is dropped here, so anything a test still finds after Start was
    // read back from the data folder.
    GameServices::Reset();
    kit::Answers::Reset();
    // The order matters: a-10 comes first and a-50 second, and the progress test reads them as
    // entries 0 and 1.
    GameServices::Configure({{"a-10", "Ten", ""}, {"a-50", "Fifty", ""}}, {{"best", "Best"}});
    GameServices::Activate();
  }
  // Runs one request and returns its answer. The callback must not fire inside the call, and the
  // pump then lets a second pass for it. If no answer comes the result is empty, which equals
  // neither true nor false, so a missing answer fails the comparison too.
  static std::optional<bool> Answer(const std::function<void(std::function<void(bool)>)>& ask) {
    std::optional<bool> got;
    ask([&](bool ok) { got = ok; });
    EXPECT_FALSE(got) << "answered inside the call";
    kit::Answers::Pump(1.0f);
    return got;
  }
  static double Percent(const std::string& id) {
    for (const AchievementState& a : GameServices::Achievements())
      if (a.id == id) return a.percent;
    // An unknown id gives -1, which keeps it apart from a known achievement at 0 percent.
    return -1;
  }
  fs::path root;
};

TEST_F(GameServicesTest, TheProfileIsKeptInTheDataFolderAcrossStarts) {
  ASSERT_TRUE(GameServices::SignInAs("  Nova 7 "));
  // The spaces around the name are cut off and the one inside it stays.
  EXPECT_EQ(GameServices::PlayerName(), "Nova 7");
  EXPECT_TRUE(fs::exists(root / "data" / "games.db"));
  Start();
  // A restart alone does not sign the player in. The silent request below does it from the stored
  // profile.
  EXPECT_FALSE(GameServices::IsAuthenticated());
  EXPECT_EQ(Answer([](auto done) { GameServices::Authenticate(done, true); }), true);
  EXPECT_EQ(GameServices::PlayerName(), "Nova 7");
  GameServices::SignOut();
  Start();
  // Signed out: the name is remembered, but no silent sign-in.
  EXPECT_EQ(GameServices::RememberedName(), "Nova 7");
  EXPECT_EQ(Answer([](auto done) { GameServices::Authenticate(done, true); }), false);
}

TEST_F(GameServicesTest, PlayerNamesTheKitTakes) {
  struct Case {
    std::string name;
    bool ok;
  };
  // Names of 1 and of 16 characters pass, while an empty one and one of 17 fail. Spaces alone are
  // no name, and quotes, brackets, semicolons and accented letters are refused.
  const Case cases[] = {
      {"Nova", true},         {"a", true},       {"Kim-Lee_2.0", true},     {std::string(16, 'x'), true},
      {"", false},            {"   ", false},    {std::string(17, 'x'), false}, {"Robert'); DROP", false},
      {"na\"me", false},      {"\xc3\xa9t\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameServices::ValidPlayerName(c.name), c.ok) << c.name;
}

TEST_F(GameServicesTest, ProgressGrowsInStepsUnlocksAtAHundredAndNeverGoesBack) {
  ASSERT_TRUE(GameServices::SignInAs("Nova"));
  EXPECT_EQ(Answer([](auto done) { GameServices::ReportProgress("a-50", 40, done); }), true);
  EXPECT_DOUBLE_EQ(Percent("a-50"), 40);
  // A lower report leaves the 40 in place, and the report of 250 further down is cut to 100, which
  // unlocks the achievement.
  Answer([](auto done) { GameServices::ReportProgress("a-50", 20, done); });
  EXPECT_DOUBLE_EQ(Percent("a-50"), 40);
  Answer([](auto done) { GameServices::ReportProgress("a-50", 250, done); });
  EXPECT_DOUBLE_EQ(Percent("a-50"), 100);
  EXPECT_TRUE(GameServices::Achievements()[1].unlocked);
  EXPECT_FALSE(GameServices::Achievements()[0].unlocked);
  // Another player of the same device starts from nothing.
  GameServices::SignOut();
  ASSERT_TRUE(GameServices::SignInAs("Kim"));
  // Progress belongs to the player's name, not to the device.
  EXPECT_DOUBLE_EQ(Percent("a-50"), 0);
}

TEST_F(GameServicesTest, ReportsAndScoresAreRefusedWhereAPhoneRefusesThem) {
  struct Case {
    const char* name;
    bool signedIn;
    bool online;
    std::string achievement;
    std::string board;
  };
  const Case cases[] = {
      {"signed out", false, true, "a-10", "best"},
      {"offline", true, false, "a-10", "best"},
      {"unknown ids", true, true, "a-999", "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting afresh drops the sign-in of the previous case, so a case is signed in only if it
    // asks for it.
    Start();
    if (c.signedIn) {
      ASSERT_TRUE(GameServices::SignInAs("Nova"));
    }
    // The network goes off after the sign-in, so an offline refusal comes from the request itself.
    engine::Device::SetNetworkReachable(c.online);
    EXPECT_EQ(Answer([&](auto done) { GameServices::ReportProgress(c.achievement, 100, done); }), false);
    EXPECT_EQ(Answer([&](auto done) { GameServices::PostScore(c.board, 12, done); }), false);
    // Online again before the results are read, so that the next case can sign in.
    engine::Device::SetNetworkReachable(true);
    EXPECT_TRUE(GameServices::Scores("best").empty());
    EXPECT_EQ(Percent("a-10"), 0);
  }
  EXPECT_EQ(Answer([](auto done) { GameServices::Authenticate(done); }), true) << "the profile of the last case";
  engine::Device::SetNetworkReachable(false);
  GameServices::SignOut();
  // The same request succeeded a moment ago while online, so a remembered profile is not enough
  // without a network.
  EXPECT_EQ(Answer([](auto done) { GameServices::Authenticate(done); }), false);
}

TEST_F(GameServicesTest, TheBoardKeepsEachPlayersBestBestFirst) {
  const std::pair<const char*, int> posts[] = {{"Kim", 12}, {"Nova", 30}, {"Kim", 41}, {"Kim", 5}, {"Robin", 30}};
  for (const auto& post : posts) {
    // Signing in again under an earlier name continues that player's record: Kim's 12, 41 and 5
    // end as one entry of 41. The tie at 30 lists Nova before Robin.
    GameServices::SignOut();
    ASSERT_TRUE(GameServices::SignInAs(post.first));
    Answer([&](auto done) { GameServices::PostScore("best", post.second, done); });
  }
  std::vector<ScoreEntry> scores = GameServices::Scores("best");
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].player, "Kim");
  EXPECT_EQ(scores[0].score, 41);
  EXPECT_EQ(scores[1].player, "Nova");
  EXPECT_EQ(scores[2].player, "Robin");
  EXPECT_EQ(scores[2].score, 30);
}

TEST_F(GameServicesTest, NothingAnswersTrueBeforeThePlatformIsActivated) {
  GameServices::Reset();
  EXPECT_FALSE(GameServices::SignInAs("Nova"));
  // The request is still answered, later and with false, so a caller that waits for the callback
  // is not left hanging.
  EXPECT_EQ(Answer([](auto done) { GameServices::Authenticate(done); }), false);
  EXPECT_EQ(GameServices::RememberedName(), "");
}

}  // namespace
}  // namespace platform::games
