// The advertising manager over the local kit: banner wishes, the counted
// interstitials, the no-ads product, offline runs and the hand-over of an
// earned reward to the main thread.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/progress/PlayerData.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/StageStatus.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/FrameTime.h"

namespace game {
namespace {

using test_support::kFrame;
using platform::ads::AdKit;
using platform::ads::AdScreen;

// Drives the advertising manager frame by frame through a real world and the local kit. A test
// calls the manager, lets Run pass the simulated time the kit needs to answer, then looks at the
// manager's slots and at the advertisement in front. The kit, the network flag and the stage
// number are static and outlive a test, so set-up and tear-down both put them back. Whatever
// decides what gets fetched, the network or the no-ads product, has to be set before InitAndLoad.
class AdsManagerTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    AdKit::Reset();
    engine::Device::SetNetworkReachable(true);
    savedStage = StageStatus::StageNumber;
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    ads = AdsManager::Create(*world);
    world->Tick(kFrame);
  }
  void TearDown() override {
    // The world goes first, so the manager and its advertisements end before the kit is reset
    // beneath them. From here until the next SetUp, data and ads must not be used.
    world.reset();
    AdKit::Reset();
    engine::Device::SetNetworkReachable(true);
    StageStatus::StageNumber = savedStage;
    ProgressFixture::TearDown();
  }
  void Run(float seconds) {
    // Time is passed in whole frames, so the world may run up to about a frame longer than asked.
    // That is why the time limits in the tests leave a margin.
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  void InitAndLoad() {
    ads->InitAds();
    Run(AdKit::LoadDelay() + 0.1f);
  }
  // Closes the full-screen advertisement in front, when there is one.
  bool CloseInFront() {
    platform::ads::FullScreenAd* ad = AdScreen::InFront();
    // No frames run in this case, so a step that expects no advertisement leaves the world's clock
    // where it was.
    if (!ad) return false;
    Run(2.1f);  // past the 2 s before an interstitial may close
    ad->Close();
    Run(AdKit::LoadDelay() + 0.1f);  // the next one is fetched
    return true;
  }

  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
  AdsManager* ads = nullptr;
  int savedStage = 0;
};

TEST_F(AdsManagerTest, InitialisationFetchesEveryPlacementOnce) {
  // Creating the manager and ticking the world does not start the kit; only InitAds does.
  EXPECT_FALSE(AdKit::Started());
  InitAndLoad();
  EXPECT_TRUE(AdKit::Started());
  EXPECT_TRUE(ads->_admobBanner && ads->_admobBanner->IsLoaded());
  EXPECT_TRUE(ads->_admobEndBanner && ads->_admobEndBanner->IsLoaded());
  // The loop holds the addresses of the slots, because each slot owns its advertisement and is
  // only read in place. An empty slot fails the expectation instead of being dereferenced.
  for (auto* slot :
       {&ads->_adMobInterstitial, &ads->_adMobStageInterstitial, &ads->_adMobContinueStageInterstitial})
    EXPECT_TRUE(*slot && (*slot)->IsLoaded());
  struct Case {
    ERewardType type;
    bool loaded;
  };
  // PLAY and MOVE have no video even when everything is loaded, and the button tests build on
  // that. The value 42 is outside the cases listed here and must answer false, not borrow another
  // type's video.
  const Case cases[] = {{ERewardType::MAIN, true},     {ERewardType::PLAY, false},
                        {ERewardType::MOVE, false},    {ERewardType::RESULT, true},
                        {ERewardType::ROULETTE, true}, {ERewardType::SHOP, true},
                        {ERewardType::CONTINUE, true}, {static_cast<ERewardType>(42), false}};
  for (const Case& c : cases) EXPECT_EQ(ads->IsNewVideoLoaded(c.type), c.loaded) << static_cast<int>(c.type);
  // A loaded banner is not shown until someone wants it.
  EXPECT_FALSE(ads->_admobBanner->IsVisible());
  EXPECT_FALSE(ads->_admobEndBanner->IsVisible());
  // A second call renews nothing.
  platform::ads::Banner* banner = ads->_admobBanner.get();
  ads->InitAds();
  EXPECT_EQ(ads->_admobBanner.get(), banner);
}

// The show and hide calls fall between InitAds and the kit's answer, when there is no loaded
// banner to act on. The manager has to remember the latest wish and apply it on arrival: show
// followed by hide ends hidden.
TEST_F(AdsManagerTest, ABannerLoadedAfterTheWishChangedFollowsTheWish) {
  struct Case {
    const char* name;
    bool showBeforeLoad;
    bool hideBeforeLoad;
    bool visible;
  };
  const Case cases[] = {
      {"hidden before it loaded", true, true, false},
      {"wanted before it loaded", true, false, true},
      {"never wanted", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is rebuilt by hand so that no wish from the case before is left over. Calling
    // the two in this order leaves the last case set up, which the code after the loop and the
    // final TearDown rely on.
    TearDown();
    SetUp();
    ads->InitAds();
    if (c.showBeforeLoad) ads->ShowBanner();
    if (c.hideBeforeLoad) ads->HideBanner();
    Run(AdKit::LoadDelay() + 0.1f);
    // Without this a banner that failed to load would also be invisible and two of the three cases
    // would pass for the wrong reason.
    ASSERT_TRUE(ads->_admobBanner->IsLoaded());
    EXPECT_EQ(ads->_admobBanner->IsVisible(), c.visible);
    EXPECT_FALSE(ads->_admobEndBanner->IsVisible());
  }
  // Continues with the last case, where both banners are loaded and neither is wanted. With loaded
  // banners a wish takes effect at once, and hiding the end banner leaves the top one alone.
  ads->ShowBanner();
  ads->ShowEndBanner();
  EXPECT_TRUE(ads->_admobBanner->IsVisible());
  EXPECT_TRUE(ads->_admobEndBanner->IsVisible());
  ads->HideEndBanner();
  EXPECT_FALSE(ads->_admobEndBanner->IsVisible());
  EXPECT_TRUE(ads->_admobBanner->IsVisible());
}

TEST_F(AdsManagerTest, TheNoAdsProductSilencesBannersAndInterstitialsButNotVideos) {
  // Set before InitAds, because whether the rectangle is fetched at all is settled there.
  data->SetIsAdsFree(true);
  InitAndLoad();
  EXPECT_EQ(ads->_admobEndBanner, nullptr) << "the rectangle is not even fetched";
  ads->ShowBanner();
  ads->ShowEndBanner();
  EXPECT_FALSE(ads->IsBannerShow());
  // Unlike the rectangle, the top banner object exists here, so the test checks that it stays
  // hidden in spite of the wish.
  EXPECT_FALSE(ads->_admobBanner->IsVisible());
  ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  data->SetPresentLevel(10);
  // Without the product these stages would show an interstitial on leaving 6 and 8. Nothing is
  // closed in between, so one look at the screen after all the calls is enough.
  for (int stage : {5, 6, 7, 8}) {
    StageStatus::StageNumber = stage;
    ads->ShowClearStage();
  }
  ads->ShowContinueStage();
  ads->ShowContinueStage();
  EXPECT_EQ(AdScreen::InFront(), nullptr);
  // Videos stay.
  int paid = 0;
  ads->ShowNewRewardVideo([&](bool ok) { paid += ok ? 1 : 0; }, ERewardType::MAIN);
  EXPECT_NE(AdScreen::InFront(), nullptr);
  Run(5.0f + 0.5f + 0.1f);  // the video, then the 0.5 s reward check
  EXPECT_EQ(paid, 1);
}

// The steps share one manager and its counter, so their order matters and a row can't be moved or
// dropped alone.
TEST_F(AdsManagerTest, NextStageStartsShowAnInterstitialEverySecondTimeFromStageFive) {
  InitAndLoad();
  struct Step {
    int presentLevel;
    int stage;  // the stage just played
    int counter;
    bool shown;
  };
  // The first two rows leave the counter at 0 because they do not count. Then stage 5 makes it 1,
  // stage 6 shows one and sets it back to 0, 7 and 8 repeat the pair, and 9 ends at 1.
  const Step steps[] = {
      {4, 8, 0, false},                     // not far enough on the map
      {10, 4, 0, false},                    // too early a stage
      {10, 5, 1, false}, {10, 6, 0, true},  // leaving stage 6 always shows one
      {10, 7, 1, false}, {10, 8, 0, true}, {10, 9, 1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.stage);
    data->SetPresentLevel(s.presentLevel);
    StageStatus::StageNumber = s.stage;
    ads->ShowClearStage();
    // Read before the advertisement is closed: the counter returns to 0 when one is shown, not
    // when the player closes it.
    EXPECT_EQ(ads->ClearBannerCount, s.counter);
    // Besides reporting whether one was shown, this clears the screen and waits for the
    // replacement, so the next step that is due finds a loaded one.
    EXPECT_EQ(CloseInFront(), s.shown);
  }
}

TEST_F(AdsManagerTest, EverySecondReplayShowsThePlayAgainInterstitial) {
  InitAndLoad();
  const bool shown[] = {false, true, false, true};
  for (bool expected : shown) {
    ads->ShowContinueStage();
    platform::ads::FullScreenAd* ad = AdScreen::InFront();
    EXPECT_EQ(ad != nullptr, expected);
    if (ad) {
      // Compared while the advertisement is still open; closing it puts a new object in the slot.
      EXPECT_EQ(ad->UnitId(), ads->_adMobContinueStageInterstitial->UnitId());
    }
    CloseInFront();
  }
  // The count starts over after each one shown, so an even number of replays ends at 0.
  EXPECT_EQ(ads->ContinueCount, 0);
}

TEST_F(AdsManagerTest, AClosedInterstitialIsReplacedByAFreshOne) {
  InitAndLoad();
  platform::ads::Interstitial* before = ads->_adMobStageInterstitial.get();
  ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  // The slot keeps the advertisement while it is on the screen, so the two pointers are the same
  // object.
  ASSERT_EQ(AdScreen::InFront(), before);
  EXPECT_TRUE(CloseInFront());
  ASSERT_NE(ads->_adMobStageInterstitial, nullptr);
  // The old pointer is only compared, never followed, since its advertisement may be gone by now.
  EXPECT_NE(ads->_adMobStageInterstitial.get(), before);
  EXPECT_TRUE(ads->_adMobStageInterstitial->IsLoaded());
  // Shown only once loaded: a fresh fetch is not shown before its answer.
  ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  ASSERT_TRUE(CloseInFront());
  // CloseInFront has already waited out the load delay, so the second replacement is ready and can
  // be shown straight away.
  ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  EXPECT_NE(AdScreen::InFront(), nullptr);
}

TEST_F(AdsManagerTest, OfflineThereAreNoInterstitialsAndVideosAreNotReady) {
  // Switched off before InitAds, which leaves the interstitial slots empty when there is no
  // network.
  engine::Device::SetNetworkReachable(false);
  InitAndLoad();
  EXPECT_EQ(ads->_adMobInterstitial, nullptr);
  EXPECT_EQ(ads->_adMobStageInterstitial, nullptr);
  EXPECT_EQ(ads->_adMobContinueStageInterstitial, nullptr);
  EXPECT_FALSE(ads->IsNewVideoLoaded(ERewardType::MAIN));
  // The banner object is made even offline; its load fails and leaves the line looked for in the
  // log.
  EXPECT_FALSE(ads->_admobBanner->IsLoaded());
  EXPECT_NE(log.find("AdmobBanner_OnAdFailedToLoad event received with message : "), std::string::npos);
  // Back online: videos come with the next request, interstitials do not.
  engine::Device::SetNetworkReachable(true);
  // Two counts tell a refusal from silence: every call of the callback raises answers, only a true
  // one raises paid.
  int answers = 0, paid = 0;
  ads->ShowNewRewardVideo(
      [&](bool ok) {
        ++answers;
        paid += ok ? 1 : 0;
      },
      ERewardType::SHOP);
  // No frame has run since the request, so the refusal came from inside the call itself. The same
  // request also starts the fetch that makes the video ready below.
  EXPECT_EQ(answers, 1) << "told at once that nothing is ready";
  EXPECT_EQ(paid, 0);
  Run(AdKit::LoadDelay() + 0.1f);
  EXPECT_TRUE(ads->IsNewVideoLoaded(ERewardType::SHOP));
  // Two calls, because online the second replay would be the one to show an interstitial.
  ads->ShowContinueStage();
  ads->ShowContinueStage();
  EXPECT_EQ(AdScreen::InFront(), nullptr);
}

TEST_F(AdsManagerTest, AnEarnedRewardIsPaidOnceOnTheMainThreadWithinHalfASecond) {
  InitAndLoad();
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> calls;
  ads->ShowNewRewardVideo(
      [&](bool ok) {
        if (ok) calls.push_back(std::this_thread::get_id());
      },
      ERewardType::CONTINUE);
  auto* video = dynamic_cast<platform::ads::RewardedVideo*>(AdScreen::InFront());
  ASSERT_NE(video, nullptr);
  while (!video->Earned()) world->Tick(kFrame);
  // The video counts as earned before anything is paid: the callback waits for the manager's own
  // check, made from the world's tick.
  EXPECT_TRUE(calls.empty()) << "paid from the kit's thread";
  float waited = 0;
  // The limit of 1 s turns a reward that never comes into a failure at the next assertion instead
  // of an endless loop.
  while (calls.empty() && waited < 1) {
    world->Tick(kFrame);
    waited += kFrame;
  }
  ASSERT_EQ(calls.size(), 1u);
  // The check comes every 0.5 s, so a reward earned just after one waits for nearly the whole
  // interval. The two extra frames allow for stepping in whole frames.
  EXPECT_LE(waited, 0.5f + 2 * kFrame);
  EXPECT_EQ(calls[0], main);
  EXPECT_FALSE(ads->IsRewardVideoShown());
  video->Close();
  // Long enough for several more reward checks, any of which would pay again if the earned mark
  // were not cleared, and for the next video to load.
  Run(2);
  EXPECT_EQ(calls.size(), 1u) << "paid twice";
  EXPECT_NE(log.find("HandleRewardedAdRewarded event received for "), std::string::npos);
  EXPECT_TRUE(ads->IsNewVideoLoaded(ERewardType::CONTINUE)) << "a fresh video after the close";
}

TEST_F(AdsManagerTest, AVideoClosedEarlyPaysNothing) {
  InitAndLoad();
  int calls = 0;
  // Every call counts here, whatever its argument, so the test also rules out a callback with
  // false.
  ads->ShowNewRewardVideo([&](bool) { ++calls; }, ERewardType::RESULT);
  platform::ads::FullScreenAd* video = AdScreen::InFront();
  ASSERT_NE(video, nullptr);
  Run(4.0f);  // a second before the 5 s video ends
  video->Close();
  // Together with the 4 s before, this reaches 6 s, past the point where the full video and the
  // reward check after it would have paid.
  Run(2);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
