// The popups that end a stage: the clear ceremony and result (what they
// record, their layouts and buttons) and the fail result.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/anim/Animator.h"
#include "engine/backend/Backend.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Json.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/popups/result/ItemPopups.h"
#include "game/popups/result/PausePopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "platform/analytics/Analytics.h"
#include "platform/kit/Answers.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/FrameTime.h"

namespace game {
namespace {

using test_support::kFrame;

// Runs the result popups in the real game scene with player data from the progress fixture. Build
// makes the scene and removes the opening pages, the Open helpers bring up a clear or fail popup,
// and the two stub scenes count where a button leads.
class ResultPopupsTest : public progress_test::ProgressFixture {
 protected:
  // Stage numbers, the loading flag and the scene names are static and would leak between tests.
  // The first two are saved and restored, the others set to a known value.
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    savedStage = StageStatus::StageNumber;
    savedTotal = StageStatus::TotalStage;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName = "GameScene";
    world = std::make_unique<engine::World>();
    // The world reads the date from the member now, so a test about days does not depend on the
    // day it runs.
    world->GetTime().SetClock([this] { return now; });
  }
  void TearDown() override {
    // The world goes before the shared values are restored and before the base fixture is torn
    // down, because its objects may still use both while they are destroyed.
    world.reset();
    StageStatus::StageNumber = savedStage;
    StageStatus::TotalStage = savedTotal;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
    ProgressFixture::TearDown();
  }
  // Player data and the stage number have to be in place before BuildGameScene, which builds the
  // stage from them. The scene is built directly and not loaded, so gameLoads stays 0 until a
  // popup's button asks for a load.
  void Build(int stageNumber) {
    // The scenes a result may change to; only their loads are counted.
    world->Scenes().Register("MainScene", [this](engine::World&) { ++mainLoads; });
    world->Scenes().Register("GameScene", [this](engine::World&) { ++gameLoads; });
    data = PlayerData::Create(*world);
    StageStatus::StageNumber = stageNumber;
    BuildGameScene(*world);
    world->Tick(kFrame);
    stage = StageManager::GetInstance();
    popups = PopupManager::GetInstance();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(popups, nullptr);
    // The pages shown before play are not part of these cases.
    for (engine::Object* o : popups->Popups()) world->Destroy(o);
    // Lets the removal of the opening pages take effect, so that a test starts with an empty
    // stack.
    world->Tick(kFrame);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // An empty stack gives an empty name, so comparing with a popup's name simply fails and needs no
  // null check.
  std::string Top() const {
    engine::Object* top = popups->TopPopup();
    return top ? top->Name() : "";
  }
  bool IsOpen(const std::string& name) const {
    for (engine::Object* o : popups->Popups())
      if (o->Name() == name) return true;
    return false;
  }
  // A clear popup opened the way the ceremony opens it, with `coins` gathered.
  MissionClearPopup* OpenClear(int coins) {
    stage->SetGold(coins);
    popups->OnMissionClear(stage->GetStarCount(), coins);
    world->Tick(kFrame);
    engine::Object* top = popups->TopPopup();
    return top ? top->GetComponent<MissionClearPopup>() : nullptr;
  }
  // Coins and score are written before the popup opens, since it shows the stage's values. The
  // popup is taken from the returned object and not from the top of the stack.
  MissionFailPopup* OpenFail(int coins, int score) {
    stage->SetGold(coins);
    stage->SetScore(score);
    engine::Object* o = popups->OnMissionFail();
    world->Tick(kFrame);
    return o ? o->GetComponent<MissionFailPopup>() : nullptr;
  }

  std::unique_ptr<engine::World> world;
  engine::LocalDateTime now{2024, 3, 15, 10, 30, 0};
  PlayerData* data = nullptr;
  StageManager* stage = nullptr;
  PopupManager* popups = nullptr;
  int savedStage = 0;
  int savedTotal = 0;
  int mainLoads = 0;
  int gameLoads = 0;
};

TEST_F(ResultPopupsTest, TheCeremonyHandsOverToTheClearPopupWhichRecordsTheStars) {
  Build(1);
  // Exactly the third star's score already earns three stars, which the stored count below
  // confirms.
  stage->SetScore(stage->Star3_Score());
  stage->StageClear();
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_CongratulationClear");
  // The flag is up for the length of the ceremony and down again once the clear popup has taken
  // over.
  EXPECT_TRUE(popups->IsStageClear());
  popups->OnBackKey();
  EXPECT_EQ(Top(), "Popup_CongratulationClear") << "the back key does nothing during the ceremony";
  // Outlasts the ceremony, after which the clear popup opens without a tap.
  Run(2.5f);
  EXPECT_FALSE(IsOpen("Popup_CongratulationClear"));
  ASSERT_EQ(Top(), "Popup_MissionClear");
  EXPECT_FALSE(popups->IsStageClear());
  EXPECT_EQ(data->GetLevelStartCount(1), 3);
  // Clearing stage 1 raises the reached level to 1.
  EXPECT_EQ(data->PresentLevel(), 1);
  auto* clear = popups->TopPopup()->GetComponent<MissionClearPopup>();
  EXPECT_EQ(clear->StageText->GetText(), engine::Localization::GetTerm("Result_Stage") + " 1");
  EXPECT_EQ(clear->ScoreText->GetText(), std::to_string(stage->Star3_Score()));
  EXPECT_TRUE(clear->starAnimator->IsInState("Star_3"));
  Run(2.0f);
  EXPECT_TRUE(clear->buttonListAnimator->IsInState("Show")) << "the buttons follow the stars";
}

TEST_F(ResultPopupsTest, TheStarGaugeHandsTouchBackAsSoonAsTheStarsHaveLanded) {
  Build(1);
  MissionClearPopup* clear = OpenClear(5);
  ASSERT_NE(clear, nullptr);
  // The state's name ends in the number of stars, which depends on the score, so it is read from
  // the animator instead of being written here.
  const std::string lit = clear->starAnimator->CurrentState();
  ASSERT_EQ(lit.rfind("Star_", 0), 0u) << lit;
  // Touch is held while the stars fly in.
  popups->SetIsStageClear(true);
  // Steps frame by frame until the animator leaves the flying state, so the test needs no
  // animation length. Touch must be held in each of those frames and free in the first one after
  // them.
  while (clear->starAnimator->IsInState(lit)) {
    EXPECT_TRUE(popups->IsStageClear());
    world->Tick(kFrame);
  }
  EXPECT_TRUE(clear->starAnimator->IsInState("Shine"));
  EXPECT_FALSE(popups->IsStageClear()) << "landing stars start the gauge, which unlocks touch";
}

TEST_F(ResultPopupsTest, StarsKeepTheBestClearAndTheReachedLevelNeverDrops) {
  // The stored stars before the clear, the stars just earned, and the count that should be stored
  // afterwards, which is the larger of the two.
  struct Case {
    int stage, before, earned, kept;
  };
  Build(7);
  data->SetPresentLevel(12);
  MissionClearPopup* clear = OpenClear(5);
  ASSERT_NE(clear, nullptr);
  // A weaker clear keeps the record (3 then 2 stays 3), a better one raises it (2 then 3 gives 3),
  // a first clear stores its own count, and earning 0 leaves the 1 alone.
  for (Case c : {Case{7, 3, 2, 3}, Case{8, 2, 3, 3}, Case{9, 0, 1, 1}, Case{10, 1, 0, 1}}) {
    StageStatus::StageNumber = c.stage;
    // With 0 nothing is written, so stage 9 is tested as a stage that has no record yet.
    if (c.before > 0) data->SetLevelStartCount(c.stage, c.before);
    clear->GetStars(c.earned, 5);
    EXPECT_EQ(data->GetLevelStartCount(c.stage), c.kept) << c.before << " then " << c.earned;
    EXPECT_EQ(data->PresentLevel(), 12) << "an old stage never lowers the reached level";
  }
  // Stage 13 lies above the reached level of 12, so this clear moves the level up to 13.
  StageStatus::StageNumber = 13;
  clear->GetStars(2, 5);
  EXPECT_EQ(data->PresentLevel(), 13);
  EXPECT_EQ(data->GetLevelStartCount(13), 2);
}

TEST_F(ResultPopupsTest, LayoutFollowsTheCoinsAndTheLastStageHasNoNextButton) {
  Build(3);
  MissionClearPopup* withCoins = OpenClear(42);
  ASSERT_NE(withCoins, nullptr);
  EXPECT_EQ(withCoins->rewardText->GetText(), "+42");
  EXPECT_TRUE(withCoins->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_FALSE(withCoins->NoGoldSetObject->ActiveSelf());
  EXPECT_TRUE(withCoins->nextButton->ActiveSelf());
  EXPECT_FALSE(withCoins->RateUsButton->ActiveSelf());
  // The first popup has to be gone before the second is opened, since OpenClear reads whatever is
  // on top.
  world->Destroy(&withCoins->GetObject());
  world->Tick(kFrame);

  // The total now equals the stage being played, which makes stage 3 the last one. TearDown
  // restores the real total.
  StageStatus::TotalStage = 3;
  MissionClearPopup* noCoins = OpenClear(0);
  ASSERT_NE(noCoins, nullptr);
  EXPECT_EQ(noCoins->rewardText->GetText(), "+0");
  EXPECT_FALSE(noCoins->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_TRUE(noCoins->NoGoldSetObject->ActiveSelf());
  EXPECT_FALSE(noCoins->nextButton->ActiveSelf()) << "the last stage has no next stage";
}

TEST_F(ResultPopupsTest, TheMapButtonChangesSceneOnceWithinItsLock) {
  Build(2);
  MissionClearPopup* clear = OpenClear(3);
  ASSERT_NE(clear, nullptr);
  clear->OnClickGoMain();
  // getButton is true while the lock holds. The two calls after it fall within the lock, so
  // neither a second loading popup nor a replay may follow.
  EXPECT_TRUE(clear->getButton());
  clear->OnClickGoMain();
  clear->OnClickRePlay();
  int loading = 0;
  for (engine::Object* o : popups->Popups()) loading += o->Name() == "Popup_LoadingTutorial";
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  EXPECT_EQ(StageStatus::StageNumber, 2) << "the locked replay did nothing";
  EXPECT_TRUE(IsOpen("Popup_MissionClear")) << "the clear popup stays until the scene changes";
  // Long enough for the loading popup to carry out the scene change, which must have happened
  // once.
  Run(3.0f);
  EXPECT_EQ(mainLoads, 1);
  EXPECT_EQ(gameLoads, 0);
}

// One way of leaving the clear popup: next or replay, whether the scene offers a stage info popup,
// and the stage that should be opened. All cases clear stage 4, so a replay gives 4 and next gives
// 5.
struct LeaveCase {
  const char* name;
  bool next;
  bool stageInfo;
  int stage;
};

class ClearLeaveTest : public ResultPopupsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ClearLeaveTest, ReplayAndNextOpenTheStageInfoOfTheirStageOrStartItWhenTheSceneHasNone) {
  const LeaveCase& c = GetParam();
  Build(4);
  // An empty template takes the stage info out of this scene's list, so the button has to start
  // the stage itself.
  if (!c.stageInfo) popups->GetComponent<PopupList>()->Set(EPopup::Popup_StageInfo, engine::Template{});
  MissionClearPopup* clear = OpenClear(3);
  ASSERT_NE(clear, nullptr);
  if (c.next)
    clear->OnClickNextStage();
  else
    clear->OnClickRePlay();
  world->Tick(kFrame);
  EXPECT_FALSE(IsOpen("Popup_MissionClear")) << "the clear popup goes";
  if (c.stageInfo) {
    ASSERT_EQ(Top(), "Popup_StageInfo");
    EXPECT_EQ(popups->TopPopup()->GetComponent<StageInfoPop>()->selectStageNumber, c.stage);
    // With a stage info popup the choice is only shown; no scene is loaded at this point.
    EXPECT_EQ(gameLoads, 0) << "the stage waits for Start";
    return;
  }
  EXPECT_TRUE(IsOpen("Popup_LoadingTutorial"));
  EXPECT_EQ(StageStatus::StageNumber, c.stage);
  // Without it the loading popup is already up, and the scene loads once while this time runs.
  Run(3.0f);
  EXPECT_EQ(gameLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ClearLeaveTest,
                         ::testing::Values(LeaveCase{"ReplayInfo", false, true, 4},
                                           LeaveCase{"NextInfo", true, true, 5},
                                           LeaveCase{"ReplayStarts", false, false, 4},
                                           LeaveCase{"NextStarts", true, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultPopupsTest, TheRatingRequestIsDueOnceADayFromLevelFifteen) {
  Build(1);
  struct Case {
    int level;
    bool rated;
    int y, m, d;
    bool due;
  };
  // Now is 15 March 2024. Level 14 is too low, a player who has rated is not asked again, and a
  // request stored for the same day blocks another. 31 December 2023 is due although its month and
  // day are larger than today's, so the date has to be compared as a whole. A stored day in the
  // future, 16 March, is not due.
  for (Case c :
       {Case{14, false, 0, 0, 0, false}, Case{15, false, 0, 0, 0, true}, Case{15, true, 0, 0, 0, false},
        Case{20, false, 2024, 3, 15, false}, Case{20, false, 2024, 3, 14, true},
        Case{20, false, 2023, 12, 31, true}, Case{20, false, 2024, 3, 16, false}}) {
    data->SetPresentLevel(c.level);
    data->SetIsRateUs(c.rated);
    data->SetRateUsYear(c.y);
    data->SetRateUsMonth(c.m);
    data->SetRateUsDay(c.d);
    EXPECT_EQ(MissionClearPopup::IsRateUsDue(data, now), c.due)
        << c.level << " " << c.rated << " " << c.y << "-" << c.m << "-" << c.d;
  }
  // Without player data the answer is no, so the check can be called before the data exists.
  EXPECT_FALSE(MissionClearPopup::IsRateUsDue(nullptr, now));
}

TEST_F(ResultPopupsTest, WithoutARatingPopupTheRequestIsSkippedAndNoDateStored) {
  Build(20);
  // Level 20 with no stored date makes the request due, so the missing popup is what keeps it from
  // being shown.
  data->SetPresentLevel(20);
  PopupList::GetInstance()->Set(EPopup::Popup_Rate_Us, {});
  MissionClearPopup* clear = OpenClear(3);
  ASSERT_NE(clear, nullptr);
  clear->OnClickGoMain();
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  // A year of 0 means that no request was recorded. The day is stored when the popup really opens,
  // so a skipped request stays due.
  EXPECT_EQ(data->RateUsYear(), 0);
}

TEST_F(ResultPopupsTest, ADueRatingRequestOpensTheRatingPopupAndStoresTheDay) {
  struct Case {
    int level;
    bool due;
  };
  for (Case c : {Case{20, true}, Case{14, false}}) {
    SCOPED_TRACE(c.level);
    // Each case gets a new world, and the clock has to be set again because it belongs to the
    // world.
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    Build(12);
    data->SetPresentLevel(c.level);
    MissionClearPopup* clear = OpenClear(3);
    ASSERT_NE(clear, nullptr);
    // The same button leads to two places: with a request due the rating popup comes first,
    // otherwise the stage info opens directly.
    clear->OnClickNextStage();
    world->Tick(kFrame);
    if (!c.due) {
      EXPECT_EQ(Top(), "Popup_StageInfo");
      EXPECT_EQ(data->RateUsYear(), 0);
      continue;
    }
    ASSERT_EQ(Top(), "Popup_Rate_Us");
    EXPECT_EQ(data->RateUsYear(), now.year);
    EXPECT_EQ(data->RateUsMonth(), now.month);
    EXPECT_EQ(data->RateUsDay(), now.day);
    // Closed, it leads to the next stage's popup.
    popups->TopPopup()->GetComponent<PopupSetting>()->OffPopupSetting();
    Run(0.5f);
    ASSERT_EQ(Top(), "Popup_StageInfo");
    // The step to the next stage is kept while the rating popup is open: 12 was cleared, so 13 is
    // offered once it closes.
    EXPECT_EQ(popups->TopPopup()->GetComponent<StageInfoPop>()->selectStageNumber, 13);
  }
}

TEST_F(ResultPopupsTest, TheClearPopupOpensTheStarChestAndAsksForTheShop) {
  Build(3);
  MissionClearPopup* clear = OpenClear(3);
  ASSERT_NE(clear, nullptr);
  engine::Object* root = &clear->GetObject();
  for (const char* button : {"StarChest", "Shop", "Developer"})
    ASSERT_NE(root->FindDescendant(button), nullptr) << button;
  log.clear();
  // Clicks the button component and not a handler, which also checks that the button is wired to
  // the popup it opens.
  root->FindDescendant("Shop")->GetComponent<engine::Button>()->Click();
  world->Tick(kFrame);
  EXPECT_EQ(Top(), "Popup_Shop_Play");
  root->FindDescendant("StarChest")->GetComponent<engine::Button>()->Click();
  world->Tick(kFrame);
  EXPECT_EQ(Top(), "Popup_StarChestOpen");
}

TEST_F(ResultPopupsTest, TheFailPopupShowsTheStageAndLeavesOnce) {
  Build(2);
  MissionFailPopup* fail = OpenFail(17, 1234);
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->score->GetText(), "1234");
  EXPECT_EQ(fail->gold->GetText(), "17");
  EXPECT_TRUE(fail->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_FALSE(fail->NoGoldSetObject->ActiveSelf());
  // On the fail popup the back key leaves for the map, and it takes the same lock as the buttons.
  // The replay right after it is therefore ignored.
  popups->OnBackKey();
  fail->OnClickRePlay();
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  int loading = 0;
  for (engine::Object* o : popups->Popups()) loading += o->Name() == "Popup_LoadingTutorial";
  // One loading popup for the two requests; a second one would mean that the scene change was
  // asked for twice.
  EXPECT_EQ(loading, 1);
  Run(3.0f);
  EXPECT_EQ(mainLoads, 1);
  EXPECT_EQ(gameLoads, 0) << "the replay within the lock did nothing";
}

TEST_F(ResultPopupsTest, TheMissionGuideTheClearAndTheFailEachSendTheirEventOnce) {
  using platform::analytics::Analytics;
  Analytics::Reset();
  // The answer may arrive on another thread, so the flag is atomic. The test waits for it before
  // the stage is built, so that analytics is ready when the first event is sent.
  std::atomic<bool> answered{false};
  Analytics::CheckAndFixDependencies([&](platform::analytics::DependencyStatus) { answered = true; });
  while (!answered) std::this_thread::yield();
  // The stage opens its mission guide.
  Build(3);
  ASSERT_NE(OpenClear(40), nullptr);
  Run(0.5f);
  ASSERT_NE(OpenFail(0, 100), nullptr);
  Run(0.5f);
  // Events are written out on Flush, so it has to come before the file is read.
  Analytics::Flush();
  std::vector<std::string> events;
  std::ifstream in(Analytics::FilePath());
  // The file holds one JSON object to a line. Each becomes a short text such as "Stage_Start 3",
  // so a single comparison checks the events, their stage, their order and that none was sent
  // twice.
  for (std::string line; std::getline(in, line);) {
    engine::Json j = engine::Json::parse(line);
    events.push_back(j["event"].get<std::string>() + " " + j["params"]["StageNumber"].get<std::string>());
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Stage_Start 3", "Stage_Clear 3", "Stage_Fail 3"}));
  // The world goes first, so that none of its objects can still report an event after analytics
  // has been reset.
  world.reset();
  Analytics::Reset();
  platform::kit::Answers::Reset();
}

// The fail popup's buttons lock each other for 0.5 s after a tap.
struct LockCase {
  float secondTapAfter;
  bool secondTapActs;
};

class FailButtonLockTest : public ResultPopupsTest, public ::testing::WithParamInterface<LockCase> {
 protected:
  // The popups are counted because a second tap that acts puts another stage info on the stack,
  // above the first.
  int StageInfos() const {
    int n = 0;
    for (engine::Object* o : popups->Popups()) n += o->Name() == "Popup_StageInfo";
    return n;
  }
};

TEST_P(FailButtonLockTest, ASecondTapWaitsForTheLock) {
  Build(2);
  MissionFailPopup* fail = OpenFail(5, 100);
  ASSERT_NE(fail, nullptr);
  fail->OnClickRePlay();
  ASSERT_EQ(StageInfos(), 1);
  EXPECT_TRUE(fail->getButton());
  Run(GetParam().secondTapAfter);
  // getButton is true while the lock holds, so it must be the opposite of whether the second tap
  // acts.
  EXPECT_EQ(fail->getButton(), !GetParam().secondTapActs);
  fail->OnClickRePlay();
  EXPECT_EQ(StageInfos(), GetParam().secondTapActs ? 2 : 1);
}

// The times lie on both sides of the 0.5 second lock: 0.1 and 0.45 fall inside it and 0.6 is past
// it.
INSTANTIATE_TEST_SUITE_P(
    Times, FailButtonLockTest,
    ::testing::Values(LockCase{0.1f, false}, LockCase{0.45f, false}, LockCase{0.6f, true}),
    [](const auto& info) {
      // A test name may not contain a decimal point, so the time is written in hundredths of a
      // second.
      return "After" + std::to_string(static_cast<int>(info.param.secondTapAfter * 100)) + "Hundredths";
    });

TEST_F(ResultPopupsTest, AFailWithoutCoinsShowsTheLayoutWithoutCoins) {
  Build(2);
  MissionFailPopup* fail = OpenFail(0, 50);
  ASSERT_NE(fail, nullptr);
  // The two layouts exclude each other: without coins the first set is hidden and the other one
  // carries the score in its own text.
  EXPECT_FALSE(fail->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_TRUE(fail->NoGoldSetObject->ActiveSelf());
  EXPECT_EQ(fail->NoGoldScoreText->GetText(), "50");
}

TEST_F(ResultPopupsTest, TheCoinContinueTakesExactlyItsPriceAndResumesPlay) {
  struct Case {
    int coins;
    bool bought;
    int left;
  };
  // The price is 500. With 499 nothing is bought and the coins stay, 500 leaves 0, and 620 leaves
  // 120.
  for (Case c : {Case{499, false, 499}, Case{500, true, 0}, Case{620, true, 120}}) {
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    Build(2);
    data->SetGold(c.coins);
    // A life count below zero means that the ball was lost with none in reserve, which brings up
    // the offer to continue.
    stage->SetLife(-1);
    world->Tick(kFrame);
    auto* offer = popups->TopPopup() ? popups->TopPopup()->GetComponent<BuyToRemainMovePopup>() : nullptr;
    ASSERT_NE(offer, nullptr) << c.coins;
    EXPECT_FALSE(stage->MoveAble()) << "play stands still under the offer";
    EXPECT_TRUE(offer->goldContinueButton->ActiveSelf());
    EXPECT_TRUE(offer->rewardContinueButton->ActiveSelf());
    offer->OnClickGoldContinueStage();
    // The second tap comes before another frame runs and must change nothing, neither the coins
    // nor the state of the offer.
    offer->OnClickGoldContinueStage();
    EXPECT_EQ(data->Gold(), c.left) << c.coins;
    EXPECT_EQ(stage->IsGoldLife(), c.bought);
    Run(0.5f);
    EXPECT_EQ(IsOpen("Popup_BuyToRemainMove"), !c.bought) << "without the price the offer stays";
    EXPECT_FALSE(IsOpen("Popup_MissionFail"));
    // In both outcomes the stage is not lost yet: either play has resumed or the offer is still
    // waiting for an answer.
    EXPECT_FALSE(stage->IsLost());
  }
}

TEST_F(ResultPopupsTest, AfterBothContinuesOrADeclineTheStageIsLost) {
  Build(2);
  // Enough for two continues, so that the rule of one coin continue per stage, and not a lack of
  // coins, is what stops the second.
  data->SetGold(1000);
  stage->SetLife(-1);
  world->Tick(kFrame);
  auto* offer = popups->TopPopup()->GetComponent<BuyToRemainMovePopup>();
  ASSERT_NE(offer, nullptr);
  offer->OnClickGoldContinueStage();
  Run(0.5f);
  ASSERT_FALSE(IsOpen("Popup_BuyToRemainMove"));

  // The second offer: only the video continue is left, in the middle of the two places.
  stage->SetLife(-1);
  world->Tick(kFrame);
  offer = popups->TopPopup()->GetComponent<BuyToRemainMovePopup>();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->goldContinueButton->ActiveSelf());
  EXPECT_TRUE(offer->rewardContinueButton->ActiveSelf());
  // With both offers shown the buttons stand at -80 and -200; the one that remains moves to the
  // middle, (-80 - 200) / 2 = -140.
  EXPECT_FLOAT_EQ(offer->rewardContinueButton->LocalPosition().y, -140);
  // The button is hidden, so its handler is called directly. The rule has to hold in the handler
  // too, and the coins stay at 500.
  offer->OnClickGoldContinueStage();
  EXPECT_EQ(data->Gold(), 500) << "the coin continue is once a stage";
  // A video watched to the end closes the offer as bought.
  stage->SetIsAdsLife(true);
  Run(0.5f);
  EXPECT_FALSE(IsOpen("Popup_BuyToRemainMove"));
  EXPECT_FALSE(stage->IsLost());

  // The third loss finds both continues spent, so no offer appears and the fail popup is up after
  // a single frame.
  stage->SetLife(-1);
  world->Tick(kFrame);
  EXPECT_FALSE(IsOpen("Popup_BuyToRemainMove"));
  EXPECT_EQ(Top(), "Popup_MissionFail") << "both continues used: the fail popup at once";
  EXPECT_TRUE(stage->IsLost());
}

TEST_F(ResultPopupsTest, DecliningTheOfferShowsTheFailPopupWithTheStagesCoins) {
  Build(2);
  stage->SetGold(9);
  stage->SetScore(700);
  stage->SetLife(-1);
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_BuyToRemainMove");
  // The back key counts as declining the offer. The fail popup takes over with the coins and score
  // gathered so far.
  popups->OnBackKey();
  Run(0.5f);
  ASSERT_EQ(Top(), "Popup_MissionFail");
  EXPECT_TRUE(stage->IsLost());
  EXPECT_FALSE(stage->IsGoldLife() || stage->IsAdsLife()) << "declining spends no continue";
  auto* fail = popups->TopPopup()->GetComponent<MissionFailPopup>();
  EXPECT_EQ(fail->gold->GetText(), "9");
  EXPECT_EQ(fail->score->GetText(), "700");
  // The offer has left the stack, so the fail popup is alone on it.
  EXPECT_EQ(popups->Popups().size(), 1u);
}

TEST_F(ResultPopupsTest, EscapePausesAndThePauseClosesOnlyAfterItsDelay) {
  Build(2);
  Run(0.55f);  // past the back key's 0.5 s guard
  // Play is held by a count and not by a flag, so the test remembers the starting value and
  // expects one more while paused and the same again afterwards.
  const int held = stage->popupCount();
  world->Events().QueueBackKey();
  world->Tick(kFrame);
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_GamePause");
  auto* pause = popups->TopPopup()->GetComponent<GamePausePopup>();
  EXPECT_EQ(stage->popupCount(), held + 1) << "play stands still while paused";
  EXPECT_FALSE(pause->isOffValue);
  ASSERT_NE(pause->animator, nullptr);
  EXPECT_TRUE(pause->animator->IsInState("Open")) << "its set-up's \"Pause\" grows the panel in";
  // This close comes too early and is dropped, not postponed: the popup is still there and has to
  // be closed again later.
  pause->OffPopupSetting();
  Run(0.1f);
  EXPECT_EQ(Top(), "Popup_GamePause") << "a close within the first moments is ignored";
  // About 0.25 seconds have now passed since opening, just short of the 0.3 second delay. The next
  // 0.1 brings it to about 0.35, and closing is allowed.
  Run(0.15f);
  EXPECT_FALSE(pause->isOffValue) << "still within the first 0.3 s";
  Run(0.1f);
  EXPECT_TRUE(pause->isOffValue);
  EXPECT_TRUE(pause->animator->IsInState("Idle"));
  pause->OffPopupSetting();
  // A second close while the first is under way must not release play again, or the count would
  // end one below where it started.
  pause->OffPopupSetting();
  Run(0.5f);
  EXPECT_FALSE(IsOpen("Popup_GamePause"));
  EXPECT_EQ(stage->popupCount(), held) << "the pause let go of play once";
}

TEST_F(ResultPopupsTest, AClearClosesTheFreshPauseAtOnce) {
  Build(2);
  popups->OnGamePause();
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_GamePause");
  // The pause is one frame old here, well within the 0.3 seconds in which its own close is
  // ignored. The clear has to get past that delay, or both popups would stay up.
  popups->OnCongratulationClear();
  Run(0.5f);
  EXPECT_FALSE(IsOpen("Popup_GamePause"));
  EXPECT_TRUE(IsOpen("Popup_CongratulationClear"));
}

// The pause's two switches show the stored settings when it opens; a tap
// flips the setting, the picture and the volume (music back at 0.8).
TEST_F(ResultPopupsTest, TheSoundSwitchesStoreThePlayersChoice) {
  struct Case {
    const char* name;
    bool music, effects;  // stored before the pause opens
    bool tapMusic;        // which switch the player then taps
    const char* musicAfter;
    const char* effectsAfter;
    float volume;  // of the tapped switch's players, at once
  };
  const Case cases[] = {
      {"music off", true, true, true, "art/ui/popup/switch_off.svg", "art/ui/popup/switch_on.svg", 0.0f},
      {"music back on", false, true, true, "art/ui/popup/switch_on.svg", "art/ui/popup/switch_on.svg", 0.8f},
      {"effects off", true, true, false, "art/ui/popup/switch_on.svg", "art/ui/popup/switch_off.svg", 0.0f},
      {"effects back on", true, false, false, "art/ui/popup/switch_on.svg", "art/ui/popup/switch_on.svg",
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    // Declared inside the loop, so it lives for one case. The world is reset and the backend unset
    // before the end of the body, while this object still exists.
    std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
    engine::Audio::SetBackend(audio.get());
    SoundManager* sound = SoundManager::Create(*world, 2);
    Build(2);
    data->SetIsPlayBGM(c.music);
    data->SetIsPlaySFX(c.effects);
    popups->OnGamePause();
    world->Tick(kFrame);
    auto* pause = popups->TopPopup()->GetComponent<GamePausePopup>();
    ASSERT_NE(pause, nullptr);
    // The picture sits on the switch's child object, and its path tells whether the switch is
    // drawn as on or off.
    auto icon = [](Toggle* t) {
      return t->GetObject().FindDescendant("IconToggle")->GetComponent<engine::Image>()->Picture();
    };
    EXPECT_EQ(pause->_soundBGM->IsOn(), c.music) << "the switches show the stored choice";
    EXPECT_EQ(pause->_soundSFX->IsOn(), c.effects);
    // On and off differ in shape (knob side, tick or cross), not only in colour.
    EXPECT_EQ(icon(pause->_soundBGM.get()),
              c.music ? "art/ui/popup/switch_on.svg" : "art/ui/popup/switch_off.svg");
    EXPECT_EQ(icon(pause->_soundSFX.get()),
              c.effects ? "art/ui/popup/switch_on.svg" : "art/ui/popup/switch_off.svg");

    Toggle* tapped = c.tapMusic ? pause->_soundBGM.get() : pause->_soundSFX.get();
    tapped->OnPointerClick({});
    // The tapped setting flips and the other keeps its stored value, which shows that the two
    // switches do not affect each other.
    EXPECT_EQ(data->IsPlayBGM(), c.tapMusic ? !c.music : c.music);
    EXPECT_EQ(data->IsPlaySFX(), c.tapMusic ? c.effects : !c.effects);
    EXPECT_EQ(icon(pause->_soundBGM.get()), c.musicAfter);
    EXPECT_EQ(icon(pause->_soundSFX.get()), c.effectsAfter);
    if (c.tapMusic) {
      EXPECT_FLOAT_EQ(sound->BGMSource->Volume(), c.volume);
    } else {
      // The effects use several players, and each of them has to follow the switch.
      for (auto& source : sound->SFXSource) EXPECT_FLOAT_EQ(source->Volume(), c.volume);
    }
    world.reset();
    engine::Audio::SetBackend(nullptr);
  }
}

TEST_F(ResultPopupsTest, LeavingThePauseChangesScene) {
  struct Case {
    bool replay;
    int main, game;
  };
  // Leaving for the map loads the main scene and a replay loads the game scene, each once. From
  // the pause a replay starts without a stage info popup in between.
  for (Case c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    // The counters belong to the fixture and not to the world, so they are cleared for each case.
    mainLoads = gameLoads = 0;
    Build(2);
    popups->OnGamePause();
    world->Tick(kFrame);
    auto* pause = popups->TopPopup()->GetComponent<GamePausePopup>();
    ASSERT_NE(pause, nullptr);
    if (c.replay)
      pause->OnClickRePlay();
    else
      pause->OnClickGoMain();
    Run(3.0f);
    EXPECT_EQ(mainLoads, c.main);
    EXPECT_EQ(gameLoads, c.game);
  }
}

// The stock of what a purchase of `item` adds to.
int Stock(const PlayerData& d, int item) {
  switch (item) {
    case 0:
      return d.ItemBigBall();
    case 1:
      return d.ItemFireBall();
    case 2:
      return d.ItemLightningBall();
    case 3:
      return d.ItemMissile();
    case 4:
      return d.BoosterLife();
    case 5:
      return d.BoosterLongBar();
    // The tests pass 0 to 6, so this branch stands for 6.
    default:
      return d.BoosterThreeBall();
  }
}

// Three of an item for its price in coins: the attack items by strength,
// the life dearest.
struct PriceCase {
  int item, price;
};

class BuyItemPriceTest : public ResultPopupsTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BuyItemPriceTest, BuyingWithExactlyThePriceAddsThree) {
  Build(2);
  const int item = GetParam().item;
  popups->OnClickBuyItem(item);
  world->Tick(kFrame);
  world->Tick(kFrame);
  auto* buy = popups->TopPopup() ? popups->TopPopup()->GetComponent<BuyItemPopup>() : nullptr;
  ASSERT_NE(buy, nullptr) << item;
  EXPECT_EQ(buy->ItemValues(), item);
  EXPECT_FALSE(stage->isMoveAble());
  const int price = GetParam().price;
  EXPECT_EQ(buy->_itemPayGold->GetText(), std::to_string(price));
  EXPECT_EQ(buy->_itemName->Term(), "Item_N_" + std::to_string(item));
  ASSERT_EQ(buy->_itemList.size(), 7u);
  ASSERT_EQ(buy->_itemShadow.size(), 7u);
  // There are seven pictures and seven shadows, and just the chosen item's are shown. Item 0 is
  // the exception: it shows its picture and no shadow.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(buy->_itemList[k]->ActiveSelf(), k == item) << item << " " << k;
    EXPECT_EQ(buy->_itemShadow[k]->ActiveSelf(), k == item && item != 0) << item << " " << k;
  }
  int before = Stock(*data, item);
  // One coin short is the closest failing case; both the coins and the stock must stay as they
  // were.
  data->SetGold(price - 1);
  buy->BuyItem();
  EXPECT_EQ(data->Gold(), price - 1) << "short of the price nothing is bought";
  EXPECT_EQ(Stock(*data, item), before);
  data->SetGold(price);
  buy->BuyItem();
  // The second call finds no coins left and the purchase done, so the stock grows by three and not
  // by six.
  buy->BuyItem();
  EXPECT_EQ(data->Gold(), 0);
  EXPECT_EQ(Stock(*data, item), before + 3);
  world->Tick(kFrame);
  EXPECT_FALSE(IsOpen("Popup_ItemBuy")) << item;
  // Opening the popup stopped movement, and the purchase has to release it again, or the paddle
  // would stay still after the popup has gone.
  EXPECT_TRUE(stage->isMoveAble()) << "play may move again";
}

// A price out of reach shows red on a dimmed button, and turns back as soon as the coins arrive.
TEST_F(ResultPopupsTest, PricesOutOfReachSayItBeforeTheTap) {
  struct Case {
    const char* name;
    int coins;
    // The long bar costs 300, so 299 and 300 stand on either side of the limit.
    bool affordable;
  } cases[] = {{"one short", 299, false}, {"exactly", 300, true}, {"none", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    Build(2);
    data->SetGold(c.coins);
    popups->OnClickBuyItem(5);  // the long bar: 300 coins
    world->Tick(kFrame);
    world->Tick(kFrame);
    auto* buy = popups->TopPopup() ? popups->TopPopup()->GetComponent<BuyItemPopup>() : nullptr;
    ASSERT_NE(buy, nullptr);
    // The dimming works through alpha, so alpha is set to 1 on the copy and the comparison is
    // about red or white.
    const engine::Color price = buy->_itemPayGold->GetColor().WithAlpha(1);
    EXPECT_EQ(price, c.affordable ? engine::Color::White() : engine::Color::Hex(0xff6f6f));
    // The coins arrive while the popup is open. One frame later the price must be white, so the
    // popup follows the balance and does not read it just once.
    data->SetGold(300);
    world->Tick(kFrame);
    EXPECT_EQ(buy->_itemPayGold->GetColor().WithAlpha(1), engine::Color::White());
  }
}

TEST_F(ResultPopupsTest, TheCoinContinueSaysWhenItsPriceIsOutOfReach) {
  Build(2);
  // One coin below the price of 500, the largest amount that still cannot pay.
  data->SetGold(499);
  stage->SetLife(-1);
  world->Tick(kFrame);
  auto* offer = popups->TopPopup() ? popups->TopPopup()->GetComponent<BuyToRemainMovePopup>() : nullptr;
  ASSERT_NE(offer, nullptr);
  auto* text = offer->goldContinueButton->Find("Text")->GetComponent<engine::Text>();
  EXPECT_EQ(text->GetColor().WithAlpha(1), engine::Color::Hex(0xff6f6f));
  // Being unaffordable changes the colour and not the layout: the button stays in place, unlike
  // after a spent coin continue, when the other moves to -140.
  EXPECT_FLOAT_EQ(offer->goldContinueButton->LocalPosition().y, -80) << "both offers keep their places";
  EXPECT_FLOAT_EQ(offer->rewardContinueButton->LocalPosition().y, -200);
  data->SetGold(500);
  world->Tick(kFrame);
  EXPECT_EQ(text->GetColor().WithAlpha(1), engine::Color::White());
}

// The video's button and its coin lie inside the panel, clear of its edge.
TEST_F(ResultPopupsTest, TheItemPopupsFreeCoinsButtonSitsInsideThePanel) {
  Build(2);
  popups->OnClickBuyItem(0);
  world->Tick(kFrame);
  world->Tick(kFrame);
  engine::Object* top = popups->TopPopup();
  ASSERT_NE(top, nullptr);
  engine::Object* panel = top->Find("Panel");
  engine::Object* button = panel ? panel->Find("AdsCoins") : nullptr;
  ASSERT_TRUE(button);
  engine::Object* coin = button->Find("AdsCoinsIcon");
  ASSERT_TRUE(coin);
  // Takes two opposite corners of an object's own rectangle through world space into the panel's.
  // The coin is a child of the button and the button of the panel, so their own coordinates cannot
  // be compared directly.
  auto box = [&](engine::Object& o) {
    const engine::Rect r = o.LocalRect();
    const engine::Vec2 a = panel->WorldToLocal(o.LocalToWorld({r.xMin(), r.yMin()}));
    const engine::Vec2 b = panel->WorldToLocal(o.LocalToWorld({r.xMax(), r.yMax()}));
    return engine::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  const engine::Rect p = panel->LocalRect(), bb = box(*button), cb = box(*coin);
  // The lower edge keeps at least 16 units from the panel's lower edge; the sides just have to
  // stay inside.
  EXPECT_GE(bb.yMin(), p.yMin() + 16) << "a margin under the button";
  EXPECT_GE(cb.xMin(), bb.xMin()) << "the coin within the button";
  EXPECT_LE(cb.xMax(), bb.xMax());
  EXPECT_GE(bb.xMin(), p.xMin());
  EXPECT_LE(bb.xMax(), p.xMax());
}

// The numbers 0 to 6 go through each branch of Stock, including its default.
INSTANTIATE_TEST_SUITE_P(Items, BuyItemPriceTest,
                         ::testing::Values(PriceCase{0, 300}, PriceCase{1, 400}, PriceCase{2, 400},
                                           PriceCase{3, 500}, PriceCase{4, 600}, PriceCase{5, 300},
                                           PriceCase{6, 500}),
                         [](const auto& info) { return "Item" + std::to_string(info.param.item); });

TEST_F(ResultPopupsTest, AnUnknownItemNumberChangesNothing) {
  Build(2);
  popups->OnClickBuyItem(3);
  world->Tick(kFrame);
  world->Tick(kFrame);
  auto* buy = popups->TopPopup()->GetComponent<BuyItemPopup>();
  ASSERT_NE(buy, nullptr);
  // The valid numbers are 0 to 6, so 7 and -1 are the first ones outside at either end. Both are
  // refused and the popup keeps showing item 3.
  EXPECT_FALSE(buy->ItemSetting(7));
  EXPECT_FALSE(buy->ItemSetting(-1));
  EXPECT_EQ(buy->ItemValues(), 3);
  EXPECT_TRUE(buy->_itemList[3]->ActiveSelf());
}

TEST_F(ResultPopupsTest, TheItemNoticeNamesTheHeldItemAndClosesAtOnce) {
  Build(2);
  data->SetItemFireBall(2);
  popups->OnClickUseItem(1);
  world->Tick(kFrame);
  world->Tick(kFrame);
  auto* use = popups->TopPopup() ? popups->TopPopup()->GetComponent<UseItemPopup>() : nullptr;
  ASSERT_NE(use, nullptr);
  // Number 1 is the item stored as ItemFireBall, but its notice uses the terms shown here. Go by
  // the number, not by the wording, when matching notices to items.
  EXPECT_EQ(use->_itemName->Term(), "Cross Bomb");
  EXPECT_EQ(use->_itemInfomation->Term(), "CrossBombInfo");
  EXPECT_TRUE(use->_itemList[1]->ActiveSelf());
  EXPECT_FALSE(use->_itemList[0]->ActiveSelf());
  use->ItemSetting(9);
  EXPECT_EQ(use->ItemValues(), 1) << "a number without a notice changes nothing";
  popups->OnBackKey();
  // One frame is enough: this notice closes without the delay that the pause has.
  world->Tick(kFrame);
  EXPECT_FALSE(IsOpen("Popup_ItemUse"));
  EXPECT_EQ(UseItemPopup::TermsOf(3).first, "Shuffle");

  popups->OnShufflePop();
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_Shuffle");
  popups->OnBackKey();
  world->Tick(kFrame);
  EXPECT_FALSE(IsOpen("Popup_Shuffle"));
  // Number 3 is the last with terms; 4 gives an empty name, which marks a number that has no
  // notice.
  EXPECT_TRUE(UseItemPopup::TermsOf(4).first.empty());
}

}  // namespace
}  // namespace game
