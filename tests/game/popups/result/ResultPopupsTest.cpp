// The popups that end a stage: the clear ceremony and result (what they
// record, their layouts and buttons) and the fail result.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Resources.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class ResultPopupsTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    savedStage = StageStatus::StageNumber;
    savedTotal = StageStatus::TotalStage;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName = "GameScene";
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
  }
  void TearDown() override {
    world.reset();
    StageStatus::StageNumber = savedStage;
    StageStatus::TotalStage = savedTotal;
    LoadingImageManager::CallLoadingPopup = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
    ProgressFixture::TearDown();
  }
  void Build(int stageNumber) {
    data = PlayerData::Create(*world);
    StageStatus::StageNumber = stageNumber;
    BuildGameScene(*world);
    world->Tick(kFrame);
    stage = StageManager::GetInstance();
    popups = PopupManager::GetInstance();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(popups, nullptr);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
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
};

TEST_F(ResultPopupsTest, TheCeremonyHandsOverToTheClearPopupWhichRecordsTheStars) {
  Build(1);
  stage->SetScore(stage->Star3_Score());
  stage->StageClear();
  world->Tick(kFrame);
  ASSERT_EQ(Top(), "Popup_CongratulationClear");
  EXPECT_TRUE(popups->IsStageClear());
  popups->OnBackKey();
  EXPECT_EQ(Top(), "Popup_CongratulationClear") << "the back key does nothing during the ceremony";
  Run(2.5f);
  EXPECT_FALSE(IsOpen("Popup_CongratulationClear"));
  ASSERT_EQ(Top(), "Popup_MissionClear");
  EXPECT_FALSE(popups->IsStageClear());
  EXPECT_EQ(data->GetLevelStartCount(1), 3);
  EXPECT_EQ(data->PresentLevel(), 1);
  auto* clear = popups->TopPopup()->GetComponent<MissionClearPopup>();
  EXPECT_EQ(clear->StageText->GetText(), engine::Localization::GetTerm("Result_Stage") + " 1");
  EXPECT_EQ(clear->ScoreText->GetText(), std::to_string(stage->Star3_Score()));
  EXPECT_TRUE(clear->starAnimator->IsInState("Star_3"));
  Run(2.0f);
  EXPECT_TRUE(clear->buttonListAnimator->IsInState("Show")) << "the buttons follow the stars";
}

TEST_F(ResultPopupsTest, StarsKeepTheBestClearAndTheReachedLevelNeverDrops) {
  struct Case {
    int before, earned, kept;
  };
  Build(7);
  data->SetPresentLevel(12);
  for (Case c : {Case{3, 2, 3}, Case{2, 3, 3}, Case{0, 1, 1}, Case{1, 1, 1}}) {
    data->SetLevelStartCount(7, 0);
    if (c.before > 0) data->SetLevelStartCount(7, c.before);
    MissionClearPopup* clear = OpenClear(5);
    ASSERT_NE(clear, nullptr);
    clear->GetStars(c.earned, 5);
    EXPECT_EQ(data->GetLevelStartCount(7), c.kept) << c.before << " then " << c.earned;
    EXPECT_EQ(data->PresentLevel(), 12) << "an old stage never lowers the reached level";
    world->Destroy(&clear->GetObject());
    world->Tick(kFrame);
  }
  StageStatus::StageNumber = 13;
  MissionClearPopup* clear = OpenClear(5);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(data->PresentLevel(), 13);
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
  world->Destroy(&withCoins->GetObject());
  world->Tick(kFrame);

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
  EXPECT_TRUE(clear->getButton());
  clear->OnClickGoMain();
  clear->OnClickRePlay();
  int loading = 0;
  for (engine::Object* o : popups->Popups()) loading += o->Name() == "Popup_LoadingTutorial";
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  EXPECT_EQ(StageStatus::StageNumber, 2) << "the locked replay did nothing";
  EXPECT_TRUE(IsOpen("Popup_MissionClear")) << "the clear popup stays until the scene changes";
  Run(MissionClearPopup::kButtonLockTime + 0.05f);
  EXPECT_FALSE(clear->getButton());
}

TEST_F(ResultPopupsTest, ReplayAndNextStartTheirStageWhenTheSceneHasNoStageInfo) {
  struct Case {
    bool next;
    int stage;
  };
  for (Case c : {Case{false, 4}, Case{true, 5}}) {
    world = std::make_unique<engine::World>();
    Build(4);
    MissionClearPopup* clear = OpenClear(3);
    ASSERT_NE(clear, nullptr);
    if (c.next)
      clear->OnClickNextStage();
    else
      clear->OnClickRePlay();
    world->Tick(kFrame);
    EXPECT_FALSE(IsOpen("Popup_MissionClear")) << "the clear popup goes";
    EXPECT_TRUE(IsOpen("Popup_LoadingTutorial"));
    EXPECT_EQ(StageStatus::StageNumber, c.stage);
    EXPECT_EQ(SceneStates::NowSceneName, "GameScene");
  }
}

TEST_F(ResultPopupsTest, TheRatingRequestIsDueOnceADayFromLevelFifteen) {
  Build(1);
  struct Case {
    int level;
    bool rated;
    int y, m, d;
    bool due;
  };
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
  EXPECT_FALSE(MissionClearPopup::IsRateUsDue(nullptr, now));
}

TEST_F(ResultPopupsTest, WithoutARatingPopupTheRequestIsSkippedAndNoDateStored) {
  Build(20);
  data->SetPresentLevel(20);
  MissionClearPopup* clear = OpenClear(3);
  ASSERT_NE(clear, nullptr);
  clear->OnClickGoMain();
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  EXPECT_EQ(data->RateUsYear(), 0);
}

TEST_F(ResultPopupsTest, TheFailPopupShowsTheStageAndLeavesOnce) {
  Build(2);
  MissionFailPopup* fail = OpenFail(17, 1234);
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->score->GetText(), "1234");
  EXPECT_EQ(fail->gold->GetText(), "17");
  EXPECT_TRUE(fail->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_FALSE(fail->NoGoldSetObject->ActiveSelf());
  popups->OnBackKey();
  fail->OnClickRePlay();
  EXPECT_EQ(SceneStates::NowSceneName, "MainScene");
  int loading = 0;
  for (engine::Object* o : popups->Popups()) loading += o->Name() == "Popup_LoadingTutorial";
  EXPECT_EQ(loading, 1);
}

TEST_F(ResultPopupsTest, AFailWithoutCoinsShowsTheLayoutWithoutCoins) {
  Build(2);
  MissionFailPopup* fail = OpenFail(0, 50);
  ASSERT_NE(fail, nullptr);
  EXPECT_FALSE(fail->NoGoldNotObject[0]->ActiveSelf());
  EXPECT_TRUE(fail->NoGoldSetObject->ActiveSelf());
  EXPECT_EQ(fail->NoGoldScoreText->GetText(), "50");
}

}  // namespace
}  // namespace game
