// Sign-in, the leaderboard and the two achievement ladders through the
// stand-in game-services kit and its own screens.

#include <algorithm>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/gpgs/GPGSIds.h"
#include "platform/games/GamesScreens.h"
#include "tests/game/services/gpgs/GpgsFixture.h"

namespace game {
namespace {

using gpgs_test::GpgsFixture;
using gpgs_test::kFrame;
using platform::games::GameServices;

// Drives the kit's screens as a player would, finding panels and buttons by object name, so
// renaming one in the kit breaks these tests.
class GpgsManagerTest : public GpgsFixture {
 protected:
  // The shown panel is the first child that is not the "Shade" backdrop. An empty string means
  // that no screen is open, or that it holds nothing but the shade.
  std::string Shown() const {
    engine::Object* screen = GameServices::ShownScreen();
    if (!screen) return "";
    for (engine::Object* child : screen->Children())
      if (child->Name() != "Shade") return child->Name();
    return "";
  }
  // Looks for the button exactly two levels below the screen, clicks it and runs half a second so
  // that the kit's answer can arrive. A button that is not found fails the test, but only this
  // helper returns early.
  void Press(const std::string& button) {
    engine::Object* screen = GameServices::ShownScreen();
    ASSERT_NE(screen, nullptr);
    for (engine::Object* panel : screen->Children())
      for (engine::Object* child : panel->Children())
        if (child->Name() == button) {
          child->GetComponent<engine::Button>()->Click();
          Run(0.5f);
          return;
        }
    FAIL() << "no button " << button;
  }
  // Ids come in the kit's own order, and the tests compare whole lists, so that order matters.
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> ids;
    for (const auto& a : GameServices::Achievements())
      if (a.unlocked) ids.push_back(a.id);
    return ids;
  }
};

TEST_F(GpgsManagerTest, TheSignInSheetSignsInAndTheNextStartSignsInSilently) {
  gpgs->InitGPGS();
  Run(0.5f);
  // Never signed in: no question at start.
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(gpgs->bLogin());

  gpgs->LoginGPGS();
  EXPECT_EQ(Shown(), "SignInSheet");
  // The "<" acts as a backspace: NOVA becomes NOV, the next A makes it NOVA again, and the space
  // and 7 follow.
  platform::games::SignInSheetType("NOVA<A 7");
  EXPECT_EQ(platform::games::SignInSheetName(), "NOVA 7");
  Press("SignIn");
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(gpgs->bLogin());
  EXPECT_TRUE(data->IsGpgsLogin());
  EXPECT_EQ(gpgs->GetNameGPGS().value_or(""), "NOVA 7");

  // The kits are reset but the data folder is kept, so the sign-in below can only come from the
  // stored wish.
  Restart();
  gpgs->InitGPGS();
  // The silent sign-in does not finish inside InitGPGS; it needs the ticks that follow.
  EXPECT_FALSE(gpgs->bLogin());
  Run(0.5f);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(gpgs->bLogin());
  EXPECT_EQ(gpgs->GetNameGPGS().value_or(""), "NOVA 7");
}

TEST_F(GpgsManagerTest, AFailedSignInIsNotTriedAgainAtTheNextStart) {
  struct Case {
    const char* name;
    bool online;
    bool cancel;
  };
  const Case cases[] = {{"cancelled", true, true}, {"offline", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wish starts as true, so finding it false later shows that the failure cleared it.
    data->SetIsGpgsLogin(true);
    engine::Device::SetNetworkReachable(c.online);
    gpgs->LoginGPGS();
    // Offline there is nothing to press: the request fails without the player.
    if (c.cancel) Press("Cancel");
    Run(0.5f);
    EXPECT_FALSE(GameServices::IsAuthenticated());
    EXPECT_FALSE(data->IsGpgsLogin());
    EXPECT_FALSE(gpgs->bLogin());
    engine::Device::SetNetworkReachable(true);
    // The network is back before the restart, so staying signed out is due to the cleared wish and
    // not to the connection.
    Restart();
    gpgs->InitGPGS();
    Run(0.5f);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(GameServices::IsAuthenticated());
  }
}

TEST_F(GpgsManagerTest, ANameTheKitRefusesKeepsTheSheetOpen) {
  gpgs->LoginGPGS();
  Press("SignIn");  // empty
  EXPECT_EQ(Shown(), "SignInSheet");
  platform::games::SignInSheetType("   ");
  Press("SignIn");
  EXPECT_EQ(Shown(), "SignInSheet");
  // Nineteen letters are typed and the sheet keeps sixteen characters; the spaces typed before
  // cannot change that result.
  platform::games::SignInSheetType("ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(platform::games::SignInSheetName().size(), 16u);
}

TEST_F(GpgsManagerTest, SignOutClearsTheWishAndOnlyWhenSignedIn) {
  data->SetIsGpgsLogin(true);
  // With nobody signed in, the call must leave the stored wish alone.
  gpgs->LogoutGPGS();
  EXPECT_TRUE(data->IsGpgsLogin());
  SignIn();
  // SignIn went past the manager, so its flag is set by hand before the real sign-out.
  gpgs->SetbLogin(true);
  gpgs->LogoutGPGS();
  EXPECT_FALSE(GameServices::IsAuthenticated());
  EXPECT_FALSE(gpgs->bLogin());
  EXPECT_FALSE(data->IsGpgsLogin());
  EXPECT_FALSE(platform::saves::SavedGames::IsActive());
  EXPECT_EQ(gpgs->GetNameGPGS(), std::nullopt);
}

TEST_F(GpgsManagerTest, TheStageLadderReportsEachThresholdItReaches) {
  struct Case {
    int stage;
    std::vector<std::string> unlocked;
  };
  // The stages sit on both sides of a threshold: 49 reaches only 10, while 50 adds the second
  // achievement. One call reports the lower thresholds too, so 299 gives 10, 50 and 100 together.
  const Case cases[] = {
      {9, {}},
      {10, {"achievement-stage-10"}},
      {49, {"achievement-stage-10"}},
      {50, {"achievement-stage-10", "achievement-stage-50"}},
      {299, {"achievement-stage-10", "achievement-stage-50", "achievement-stage-100"}},
      {300, {"achievement-stage-10", "achievement-stage-50", "achievement-stage-100", "achievement-stage-300"}},
      {500,
       {"achievement-stage-10", "achievement-stage-50", "achievement-stage-100", "achievement-stage-300",
        "achievement-stage-500"}},
  };
  gpgs->InitGPGS();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Without the reset, unlocks of the previous stage would show up in this case's list. The
    // manager is initialised again after it, before the sign-in.
    GameServices::Reset();
    gpgs->InitGPGS();
    SignIn("Ladder" + std::to_string(c.stage));
    gpgs->Achievements(c.stage);
    Run(0.5f);
    EXPECT_EQ(Unlocked(), c.unlocked);
  }
}

TEST_F(GpgsManagerTest, TheStarLadderStopsBelowTheNextThreshold) {
  struct Case {
    int stars;
    size_t unlocked;
  };
  // Counts rise at the threshold itself: 99 stars give none, 100 give the first. 950 passes 100,
  // 300, 500, 700 and 900, hence five, and 1000 brings the sixth.
  const Case cases[] = {{99, 0}, {100, 1}, {950, 5}, {1000, 6}, {4999, 7}, {5000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    GameServices::Reset();
    gpgs->InitGPGS();
    SignIn("Stars" + std::to_string(c.stars));
    gpgs->AchievementStar(c.stars);
    Run(0.5f);
    std::vector<std::string> got = Unlocked();
    EXPECT_EQ(got.size(), c.unlocked);
    if (c.stars == 950) {
      EXPECT_EQ(got, (std::vector<std::string>{"achievement-stars-100", "achievement-stars-300",
                                               "achievement-stars-500", "achievement-stars-700",
                                               "achievement-stars-900"}));
    }
  }
}

TEST_F(GpgsManagerTest, UpdateRecordPostsTheStageOnlyWhileSignedIn) {
  // Twelve stages with three stars each make 36 stars, below the first star threshold of 100.
  for (int stage = 1; stage <= 12; ++stage) data->SetLevelStartCount(stage, 3);
  StageStatus::StageNumber = 12;
  gpgs->InitGPGS();
  gpgs->UpdateRecord();
  Run(0.5f);
  EXPECT_TRUE(GameServices::Scores(GPGSIds::leaderboard_the_best_score).empty());
  // The manager's own list is checked besides the kit's scores, so an attempt that the kit merely
  // refused would be noticed too.
  EXPECT_EQ(std::count(gpgs->Reported().begin(), gpgs->Reported().end(), "leaderboard 12"), 0);

  SignIn();
  gpgs->SetbLogin(true);
  gpgs->UpdateRecord();
  Run(0.5f);
  auto scores = GameServices::Scores(GPGSIds::leaderboard_the_best_score);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].player, "Nova");
  EXPECT_EQ(scores[0].score, 12);
  // 36 stars: no star achievement; stage 12: the one of 10.
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"achievement-stage-10"});
  // A lower stage later keeps the best.
  gpgs->ReportHighStage(4);
  Run(0.5f);
  EXPECT_EQ(GameServices::Scores(GPGSIds::leaderboard_the_best_score)[0].score, 12);
}

TEST_F(GpgsManagerTest, ASignInDuringTheRunPostsTheHighestStage) {
  // The test never reports a stage itself; the sign-in has to post this 27 on its own.
  data->SetPresentLevel(27);
  gpgs->InitGPGS();
  gpgs->LoginGPGS();
  platform::games::SignInSheetType("ACE");
  Press("SignIn");
  Run(0.5f);
  auto scores = GameServices::Scores(GPGSIds::leaderboard_the_best_score);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 27);
}

TEST_F(GpgsManagerTest, TheViewersOpenDirectlyOrAfterTheSignIn) {
  gpgs->InitGPGS();
  // The request is remembered across the sign-in: the achievements open after it without a second
  // click.
  popups->OpenAchievement();
  EXPECT_EQ(Shown(), "SignInSheet");
  platform::games::SignInSheetType("ACE");
  Press("SignIn");
  Run(0.5f);
  EXPECT_EQ(Shown(), "AchievementsScreen");
  Press("Close");
  EXPECT_EQ(Shown(), "");
  // Already signed in, so the leaderboard is up at once, before another tick.
  gpgs->ShowLeaderboardUI();
  EXPECT_EQ(Shown(), "LeaderboardScreen");
}

TEST_F(GpgsManagerTest, TheTitlesButtonsSignInAndOpenTheViewers) {
  RegisterBootScenes(world->Scenes());
  LoadingImageManager::_isGameStart = true;
  ASSERT_TRUE(world->Scenes().LoadSceneNow(kMainSceneName));
  Run(0.2f);
  gpgs->InitGPGS();
  // Finds the button by name in the loaded title scene. An assertion that fails in here ends only
  // the lambda, not the test.
  auto click = [&](const char* name) {
    engine::Object* o = world->FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->Click();
    Run(0.5f);
  };
  click("Login");
  EXPECT_EQ(Shown(), "SignInSheet");
  platform::games::SignInSheetType("ACE");
  Press("SignIn");
  EXPECT_TRUE(data->IsGpgsLogin());
  click("Leaderboard");
  EXPECT_EQ(Shown(), "LeaderboardScreen");
  Press("Close");
  click("Achievements");
  EXPECT_EQ(Shown(), "AchievementsScreen");
  // The flag is static and outlives this world, so it is put back for later tests.
  LoadingImageManager::_isGameStart = false;
}

TEST_F(GpgsManagerTest, WithoutAManagerTheAchievementButtonDoesNothing) {
  world->Destroy(&gpgs->GetObject());
  // A tick passes so that the destruction has taken effect before the button is tried; gpgs must
  // not be used from here on.
  world->Tick(kFrame);
  popups->OpenAchievement();
  EXPECT_EQ(GameServices::ShownScreen(), nullptr);
}

}  // namespace
}  // namespace game
