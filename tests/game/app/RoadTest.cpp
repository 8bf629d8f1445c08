// The whole road of a stage, played by the built-in player through real
// pointer events in a headless game: the title, the map, the stage-info
// popup, the stage, its result and the way on.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameApp.h"
#include "game/app/StageTally.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/services/purchase/Purchaser.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "platform/store/StoreKit.h"

namespace game {
namespace {

// The step given to each frame and also the unit RunUntil counts in. Time limits are thus game
// time, not wall clock: 20 seconds are about 1200 frames however fast the machine is.
constexpr float kFrame = 1.0f / 60;

// Gives each test a fresh headless game with an empty data folder. The tests follow one pattern:
// set up the world, add an AutoPlayer that does the pressing, then wait with RunUntil for one
// state after another. The order of those waits is the order of the road, so a wait that times out
// names the step that failed.
class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The folder carries the test's name, so the progress saved by one test is never loaded by
    // another.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("paddlenova-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    engine::DataFolder::Set(folder_.string());
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    // A fixed seed makes the random draws repeat from run to run, which the time limits on
    // clearing a stage lean on.
    engine::Random::Seed(3);
    // These values are static and outlive the world, so an earlier test in the same process could
    // leave its stage number or scene names behind.
    StageStatus::StageNumber = 0;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
    engine::ApplicationOptions options;
    options.headless = true;
    options.windowWidth = 450;
    options.windowHeight = 800;
    options.contentDir = PADDLENOVA_SOURCE_CONTENT_DIR;
    app_ = std::make_unique<engine::Application>(options);
    ASSERT_TRUE(app_->Open());
  }
  void TearDown() override {
    // The application is closed while its data folder is still set and present. The network switch
    // is put back here and not in the test that turns it off, because a failed ASSERT leaves a
    // test early but still runs TearDown.
    app_.reset();
    engine::Device::SetNetworkReachable(true);
    engine::DataFolder::Set("");
    std::filesystem::remove_all(folder_);
    StageStatus::StageNumber = 0;
  }

  engine::World& World() { return app_->GetWorld(); }

  // Frames until `done` holds; false when `seconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is checked after a frame, never before the first one, so a state that already
    // holds still costs one frame. Callers that chain waits rely on the game having moved on
    // between them.
    for (float t = 0; t < seconds; t += kFrame) {
      app_->Frame(kFrame, false);
      if (done()) return true;
    }
    return false;
  }

  template <typename Popup>
  static bool TopIs() {
    // Without a manager or an open popup the answer is simply no, so the wait can begin before
    // either exists. It is static so that TopIs<Popup> can be passed to RunUntil by name.
    PopupManager* popups = PopupManager::GetInstance();
    engine::Object* top = popups ? popups->TopPopup() : nullptr;
    return top && top->GetComponent<Popup>();
  }

  // The store's purchase sheet is on screen.
  static bool World_HasSheet() {
    // Each step is checked before the next is used, so this can be polled at any time, even before
    // the purchaser has a store.
    Purchaser* purchaser = Purchaser::GetInstance();
    return purchaser && purchaser->Store() && purchaser->Store()->Sheet() != nullptr;
  }

  // True only while the stage is undecided. After a clear or a loss the manager and the stage
  // number may still be there, but the stage no longer counts as being played.
  static bool InStage(int number) {
    StageManager* stage = StageManager::GetInstance();
    return stage && StageStatus::StageNumber == number && !stage->IsClear() && !stage->IsLost();
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Application> app_;
};

TEST_F(RoadTest, FromTheTitleThroughTheMapToAClearAndTheNextStage) {
  SetUpGameWorld(World(), 0);
  AutoPlayer::Create(World());
  // The tally is read only at the end, where it must have counted both stages across the scene
  // changes in between.
  StageTally* tally = StageTally::Create(World());

  // The title, Play, the map at stage 1 and its stage-info popup.
  ASSERT_TRUE(RunUntil(TopIs<StageInfoPop>, 20)) << "the map's stage-info popup never opened";
  EXPECT_EQ(World().Scenes().ActiveSceneName(), "MainScene");
  EXPECT_EQ(World().FindObjectOfType<DynamicScrollList>()->NextStageButton()->_getStageNum(), 1);

  // Start, the loading picture and the stage.
  ASSERT_TRUE(RunUntil([] { return InStage(1); }, 20)) << "stage 1 never started";
  EXPECT_EQ(World().Scenes().ActiveSceneName(), "GameScene");
  // Held as a Ref and not as a plain pointer: it turns empty once the stage is destroyed, which is
  // what the check after the start of stage 2 looks for.
  engine::Ref<StageManager> first = StageManager::GetInstance();

  // Real play takes far longer than a menu, hence a limit of 300 seconds, about 18000 frames.
  ASSERT_TRUE(RunUntil(TopIs<MissionClearPopup>, 300)) << "stage 1 was not cleared";
  // The stars are read now because this stage is gone by the time they are compared with the saved
  // data and the map.
  const int stars = first->GetStarCount();
  EXPECT_GE(stars, 1);

  // Next: the stage-info popup of stage 2 over the finished board, then stage 2.
  ASSERT_TRUE(RunUntil(TopIs<StageInfoPop>, 20)) << "Next did not open the stage-info popup";
  EXPECT_EQ(World().FindObjectOfType<StageInfoPop>()->selectStageNumber, 2);
  ASSERT_TRUE(RunUntil([] { return InStage(2); }, 20)) << "stage 2 never started";
  app_->Frame(kFrame, false);  // the new stage's first frame
  EXPECT_FALSE(first) << "the stage before was left behind";
  // Stage 2 counts as played as soon as it runs, but only stage 1 has been cleared.
  EXPECT_EQ(tally->StagesPlayed(), 2);
  EXPECT_EQ(tally->StagesCleared(), 1);

  PlayerData* data = PlayerData::GetInstance();
  EXPECT_EQ(data->GetLevelStartCount(1), stars);
  // The present level is the last stage cleared, not the one being played: 1 here, while the map
  // offers stage 2.
  EXPECT_EQ(data->PresentLevel(), 1);

  // Back on the map the first stage shows its stars and the map opens at stage 2.
  for (AutoPlayer* player : World().FindObjectsOfType<AutoPlayer>()) World().Destroy(&player->GetObject());
  World().Scenes().LoadSceneNow("MainScene");
  ASSERT_TRUE(RunUntil([this] { return World().FindObjectOfType<DynamicScrollList>() != nullptr; }, 2));
  auto* map = World().FindObjectOfType<DynamicScrollList>();
  // The condition never holds, so this just lets 0.2 seconds pass, about 12 frames, for the map to
  // settle; the false it returns is expected.
  RunUntil([] { return false; }, 0.2f);
  StageButton* one = map->ButtonOfStage(1);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(one->_childStars);
  int shown = 0;
  // A child's ActiveSelf says nothing about its parent, so stars under a hidden holder must not be
  // counted.
  if (one->_childStars->ActiveSelf())
    for (engine::Object* star : one->_childStars->Children()) shown += star->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, stars);
  EXPECT_EQ(map->NextStageButton()->_getStageNum(), 2);
}

TEST_F(RoadTest, OnAKoreanDeviceThePlayerAcceptsTheTermsAndGoesOnToTheMap) {
  const char* saved = getenv("LC_ALL");
  // The text is copied because the setenv below may invalidate the pointer from getenv; after
  // that, saved only tells whether the variable was set at all.
  std::string before = saved ? saved : "";
  // Set before the world is built, so that the game finds a Korean device from its first frame.
  setenv("LC_ALL", "ko_KR.UTF-8", 1);
  SetUpGameWorld(World(), 0);
  AutoPlayer::Create(World());
  // The result is kept and asserted only after LC_ALL is back, since a failed ASSERT returns at
  // once and would leave the Korean locale to the tests that follow.
  const bool reached = RunUntil(TopIs<StageInfoPop>, 30);
  if (saved)
    setenv("LC_ALL", before.c_str(), 1);
  else
    unsetenv("LC_ALL");
  ASSERT_TRUE(reached) << "the terms popup held the player";
  PlayerData* data = PlayerData::GetInstance();
  EXPECT_TRUE(data->IsTermsOfUse_KR());
  EXPECT_EQ(data->NumLanguage(), 9);
}

TEST_F(RoadTest, WithEveryStageClearedThePlayerPicksTheLastOneAgain) {
  SetUpGameWorld(World(), 0);
  // With the present level at the last stage there is no next stage to offer, so the player must
  // choose a button itself. It is set before the player is created, so the player never acts on an
  // empty save.
  PlayerData::GetInstance()->SetPresentLevel(StageStatus::TotalStage);
  AutoPlayer::Create(World());
  ASSERT_TRUE(RunUntil(TopIs<StageInfoPop>, 20)) << "the player found no stage on the map";
  EXPECT_EQ(World().FindObjectOfType<StageInfoPop>()->selectStageNumber, StageStatus::TotalStage);
}

// Every ball that moves is dropped below the paddle: the stage is lost.
class Misser : public engine::Component {
 protected:
  // Runs every frame, so a ball cannot get back up to the paddle once it moves. Balls that do not
  // move are left alone. There may be no BallManager outside a stage, and this component lives on
  // through scene changes, hence the early return.
  void Update() override {
    BallManager* balls = BallManager::GetInstance();
    if (!balls) return;
    for (Ball* ball : balls->Balls())
      if (ball->IsMove()) ball->GetObject().SetLocalPosition(engine::Vec3{0, -2000, 0});
  }
};

TEST_F(RoadTest, ALossGoesThroughTheCoinContinueAndTheFailPopupToAReplay) {
  // Offline, so the video continue is not on offer.
  engine::Device::SetNetworkReachable(false);
  // A second argument of 1 starts in stage 1 directly; the tests that pass 0 begin at the title.
  SetUpGameWorld(World(), 1);
  // Exactly the price of one coin continue: 500 - 500 leaves the 0 checked below. The player data
  // exists only once the world is set up, so this cannot come earlier.
  PlayerData::GetInstance()->SetGold(500);
  AutoPlayer::Create(World());
  StageTally* tally = StageTally::Create(World());
  engine::Object* misser = World().CreateObject("Misser");
  // The replay loads the stage anew, and the misser must not be destroyed with the old one.
  misser->SetDontDestroyOnLoad(true);
  misser->AddComponent<Misser>();

  ASSERT_TRUE(RunUntil([] { return InStage(1); }, 5));
  engine::Ref<StageManager> stage = StageManager::GetInstance();

  // The first offer: both continues; the player pays its coins.
  ASSERT_TRUE(RunUntil(TopIs<BuyToRemainMovePopup>, 120)) << "the last life never ran out";
  ASSERT_TRUE(RunUntil([&] { return stage->IsGoldLife(); }, 10)) << "the coin continue was not taken";
  EXPECT_EQ(PlayerData::GetInstance()->Gold(), 0);
  // Being paid and being closed are separate steps. Waiting for the popup to go also makes sure
  // that the next wait finds a new offer and not this one still open.
  ASSERT_TRUE(RunUntil([] { return !TopIs<BuyToRemainMovePopup>(); }, 5)) << "the paid offer stayed open";
  EXPECT_FALSE(stage->IsLost());

  // The second offer would have only the video continue, hidden offline;
  // the player closes it and the fail popup follows.
  ASSERT_TRUE(RunUntil(TopIs<BuyToRemainMovePopup>, 120)) << "no offer after the continued ball was lost";
  app_->Frame(kFrame, false);  // its set-up
  engine::Object* offer = PopupManager::GetInstance()->TopPopup();
  // The coin continue has been used in this stage, so it is not offered a second time.
  EXPECT_FALSE(offer->FindDescendant("GoldContinue")->ActiveSelf());
  ASSERT_TRUE(RunUntil(TopIs<MissionFailPopup>, 10)) << "declining did not end the stage";
  EXPECT_TRUE(stage->IsLost());
  EXPECT_FALSE(stage->IsAdsLife()) << "declining spends no continue";

  // Replay: the stage-info popup of the same stage, Start, and stage 1 again.
  ASSERT_TRUE(RunUntil(TopIs<StageInfoPop>, 10)) << "Replay did not open the stage-info popup";
  EXPECT_EQ(World().FindObjectOfType<StageInfoPop>()->selectStageNumber, 1);
  // The lost stage and its replay are both number 1, so the number alone proves nothing; the Ref
  // to the old stage must have turned empty as well.
  ASSERT_TRUE(RunUntil([&] { return !stage && InStage(1); }, 20)) << "the replay never started";
  app_->Frame(kFrame, false);
  // Two starts, the first and the replay. Going on after the coin continue is not counted as
  // another stage played.
  EXPECT_EQ(tally->StagesPlayed(), 2);
  EXPECT_EQ(tally->StagesCleared(), 0);
}

TEST_F(RoadTest, WithoutCoinsThePlayerWatchesTheVideoContinueAndPlaysOn) {
  SetUpGameWorld(World(), 1);
  // Without coins the player cannot take the coin continue, and with the network reachable the
  // video is on offer.
  PlayerData::GetInstance()->SetGold(0);
  AutoPlayer::Create(World());
  engine::Object* misser = World().CreateObject("Misser");
  misser->SetDontDestroyOnLoad(true);
  misser->AddComponent<Misser>();
  ASSERT_TRUE(RunUntil([] { return InStage(1); }, 5));
  engine::Ref<StageManager> stage = StageManager::GetInstance();

  // The offer: no coins, so the video, watched to its end and closed.
  ASSERT_TRUE(RunUntil(TopIs<BuyToRemainMovePopup>, 120)) << "the last life never ran out";
  ASSERT_TRUE(RunUntil([] { return platform::ads::AdScreen::InFront() != nullptr; }, 10))
      << "the video continue was not taken";
  EXPECT_FALSE(stage->IsAdsLife()) << "nothing is paid before the end";
  // The order matters: the video pays at its end, while it is still in front, then the player
  // closes it, and only then does the offer close.
  ASSERT_TRUE(RunUntil([&] { return stage->IsAdsLife(); }, 10)) << "the watched video paid nothing";
  ASSERT_TRUE(RunUntil([] { return platform::ads::AdScreen::InFront() == nullptr; }, 5))
      << "the player left the video open";
  ASSERT_TRUE(RunUntil([] { return !TopIs<BuyToRemainMovePopup>(); }, 5)) << "the offer stayed open";
  EXPECT_FALSE(stage->IsLost());
  EXPECT_FALSE(stage->IsGoldLife());

  // Lost again: only the coin continue is left, which the player cannot pay.
  ASSERT_TRUE(RunUntil(TopIs<BuyToRemainMovePopup>, 120)) << "no offer after the continued ball was lost";
  app_->Frame(kFrame, false);
  engine::Object* offer = PopupManager::GetInstance()->TopPopup();
  // The video continue has been spent, so only the coin continue is left, and with no coins the
  // player declines.
  EXPECT_FALSE(offer->FindDescendant("VideoContinue")->ActiveSelf());
  ASSERT_TRUE(RunUntil(TopIs<MissionFailPopup>, 10)) << "declining did not end the stage";
  EXPECT_TRUE(stage->IsLost());
}

TEST_F(RoadTest, ShortOfCoinsThePlayerBuysAPackInTheShopAndContinues) {
  // The store's state is static, so purchases and settings from another test must be cleared
  // before this world is set up.
  platform::store::StoreKit::Reset();
  platform::store::StoreKit::SetControls({platform::store::Outcome::Succeed, false});
  SetUpGameWorld(World(), 1);
  // Less than the 500 a continue costs, so pressing it leads to the shop instead of paying.
  PlayerData::GetInstance()->SetGold(120);
  AutoPlayer::Create(World());
  engine::Object* misser = World().CreateObject("Misser");
  misser->SetDontDestroyOnLoad(true);
  misser->AddComponent<Misser>();
  ASSERT_TRUE(RunUntil([] { return InStage(1); }, 5));
  engine::Ref<StageManager> stage = StageManager::GetInstance();

  // The offer: 120 coins are not enough, so its coin continue opens the shop.
  ASSERT_TRUE(RunUntil(TopIs<BuyToRemainMovePopup>, 120)) << "the last life never ran out";
  ASSERT_TRUE(RunUntil(TopIs<ShopPopup>, 10)) << "the coin continue did not open the shop";
  EXPECT_NE(World().FindObject("Popup_Shop_Play"), nullptr) << "the in-play shop";
  ASSERT_TRUE(RunUntil([] { return World_HasSheet(); }, 10)) << "no pack was bought";
  // The sum is compared exactly: 120 + 1200 = 1320. It is checked after every frame, so it is seen
  // before the continue takes its 500.
  ASSERT_TRUE(RunUntil([] { return PlayerData::GetInstance()->Gold() == 120 + 1200; }, 10))
      << "the pack's coins never came";
  EXPECT_FALSE(stage->IsGoldLife()) << "nothing spent in the shop";

  // Back at the offer with the coins: the coin continue, and play goes on.
  ASSERT_TRUE(RunUntil([&] { return stage->IsGoldLife(); }, 15)) << "the coin continue was not taken";
  // 1320 - 500 leaves 820, so the continue was charged once.
  EXPECT_EQ(PlayerData::GetInstance()->Gold(), 120 + 1200 - 500);
  ASSERT_TRUE(RunUntil([] { return !TopIs<BuyToRemainMovePopup>() && !TopIs<ShopPopup>(); }, 5));
  EXPECT_FALSE(stage->IsLost());
  const auto rows = Purchaser::GetInstance()->Store()->GetLedger().All();
  // One row means that a single pack was bought, and Finished that its purchase was completed
  // after the coins were given.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].productId, "com.zembrafolk.ios.paddlenova.1200coin");
  EXPECT_EQ(rows[0].state, platform::store::Ledger::State::Finished);
  // The outcome set above and the ledger would otherwise reach the next test that uses the store.
  platform::store::StoreKit::Reset();
}

TEST_F(RoadTest, TheNextStageAfterStageSixBringsAnInterstitialThatThePlayerCloses) {
  SetUpGameWorld(World(), 0);
  // With stage 5 as the last one cleared, the map offers stage 6, so the player gets there from
  // the title by itself.
  PlayerData::GetInstance()->SetPresentLevel(5);
  AutoPlayer::Create(World());
  ASSERT_TRUE(RunUntil([] { return InStage(6); }, 40)) << "stage 6 never started";
  ASSERT_TRUE(RunUntil(TopIs<MissionClearPopup>, 300)) << "stage 6 was not cleared";
  // Next, from inside the game scene: the interstitial over the way on.
  platform::ads::FullScreenAd* seen = nullptr;
  // The condition also stores the ad it found, so that its kind can be checked at once, before
  // another frame lets the player close it.
  ASSERT_TRUE(RunUntil(
      [&] {
        seen = platform::ads::AdScreen::InFront();
        return seen != nullptr;
      },
      30))
      << "no interstitial on leaving stage 6";
  // A null cast shows that this is not a rewarded video, which has a different way of being closed
  // and paid.
  EXPECT_EQ(dynamic_cast<platform::ads::RewardedVideo*>(seen), nullptr);
  ASSERT_TRUE(RunUntil([] { return platform::ads::AdScreen::InFront() == nullptr; }, 10))
      << "the player did not close the interstitial";
  ASSERT_TRUE(RunUntil([] { return InStage(7); }, 30)) << "stage 7 never started";
}

}  // namespace
}  // namespace game
