/*
 * Drives a stage controller through its setters and reads back score, star gauge, lives, gold,
 * popups and the drop timer. Tests with the idle stage supply the values themselves; those with a
 * started stage write a stage file, set the stage number and tick the world once. MakeStageHeader
 * connects text and image objects, so a setter's effect on the display can be checked as well.
 */
#include <gtest/gtest.h>

#include "game/stage/StageManager.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {
namespace {

class StageManagerTest : public StageFixture {
 protected:
  // Header objects as the scene builder gives them.
  void MakeStageHeader(StageManager* stage) {
    // Call this once per test: the lists are only appended to, so a second call would hand over
    // six stars.
    for (int i = 0; i < 3; ++i) {
      auto* segment = world->CreateObject("Star" + std::to_string(i))->AddComponent<engine::Image>();
      segment->SetFillMethod(engine::FillMethod::Horizontal);
      stars.push_back(segment);
    }
    stage->SetScoreStarImages(stars);
    for (int i = 0; i < 3; ++i) lives.push_back(world->CreateObject("Life" + std::to_string(i)));
    stage->SetLifeImages(lives);
    scoreText = world->CreateObject("Score")->AddComponent<engine::Text>();
    goldText = world->CreateObject("Gold")->AddComponent<engine::Text>();
    stageText = world->CreateObject("StageNumber")->AddComponent<engine::Text>();
    stage->SetScoreText(scoreText);
    stage->SetGoldText(goldText);
    stage->SetStageText(stageText);
    for (int i = 0; i < 4; ++i) items.push_back(world->CreateObject("Item")->AddComponent<engine::Text>());
    stage->SetItemTexts(items);
  }

  std::vector<float> Fill() const {
    return {stars[0]->FillAmount(), stars[1]->FillAmount(), stars[2]->FillAmount()};
  }
  int LivesShown() const {
    int n = 0;
    for (engine::Object* icon : lives) n += icon->ActiveSelf() ? 1 : 0;
    return n;
  }

  std::vector<engine::Image*> stars;
  std::vector<engine::Object*> lives;
  std::vector<engine::Text*> items;
  engine::Text* scoreText = nullptr;
  engine::Text* goldText = nullptr;
  engine::Text* stageText = nullptr;
};

// The thresholds are 50, 100 and 150 percent of the stage score. The count is 1 even at score 0,
// and only the second and third thresholds raise it. For 333, 166.5 is cut to 166 and 499.5 to
// 499.
TEST_F(StageManagerTest, StarThresholdsAndCounts) {
  auto* stage = AddStage();
  stage->SetStageScore(5000);
  EXPECT_EQ(stage->Star1_Score(), 2500);
  EXPECT_EQ(stage->Star2_Score(), 5000);
  EXPECT_EQ(stage->Star3_Score(), 7500);
  struct Case {
    int score, stars;
  } cases[] = {{0, 1}, {2400, 1}, {4999, 1}, {5000, 2}, {7499, 2}, {7500, 3}, {20000, 3}};
  for (const Case& c : cases) {
    stage->SetScore(c.score);
    EXPECT_EQ(stage->GetStarCount(), c.stars) << c.score;
  }
  // Thresholds are truncated toward zero; the score starts again at 0.
  stage->SetScore(10);
  stage->SetStageScore(333);
  EXPECT_EQ(stage->Star1_Score(), 166);
  EXPECT_EQ(stage->Star3_Score(), 499);
  EXPECT_EQ(stage->Score(), 0);
}

// Each segment fills over its own stretch between thresholds: at 3750 the first is full and the
// second holds (3750 - 2500) / 2500 = 0.5. Above 7500 all stay at 1. The values 0, 0.5 and 1 are
// exact in binary, so the floats can be compared for equality.
TEST_F(StageManagerTest, TheStarGaugeFillsSegmentBySegment) {
  auto* stage = AddStage();
  MakeStageHeader(stage);
  stage->SetStageScore(5000);
  struct Case {
    int score;
    float one, two, three;
  } cases[] = {{0, 0, 0, 0},    {1250, 0.5f, 0, 0}, {2500, 1, 0, 0}, {3750, 1, 0.5f, 0},
               {5000, 1, 1, 0}, {6250, 1, 1, 0.5f}, {7500, 1, 1, 1}, {9000, 1, 1, 1}};
  for (const Case& c : cases) {
    stage->SetScore(c.score);
    EXPECT_EQ(Fill(), (std::vector<float>{c.one, c.two, c.three})) << c.score;
    EXPECT_EQ(scoreText->GetText(), std::to_string(c.score));
  }
  // One write from 2000 to 8000 fills all three.
  stage->SetScore(2000);
  stage->SetScore(8000);
  EXPECT_EQ(Fill(), (std::vector<float>{1, 1, 1}));
}

// With a stage score of 0 all thresholds are 0, and the segments have no width to divide by. The
// gauge must still be empty at score 0 and full from the first point. A stage score of 1 leaves
// only the second segment with a width.
TEST_F(StageManagerTest, AStageWorthNothingFillsTheGaugeAtTheFirstPoint) {
  auto* stage = AddStage();
  MakeStageHeader(stage);
  stage->SetStageScore(0);
  EXPECT_EQ(Fill(), (std::vector<float>{0, 0, 0}));
  stage->SetScore(100);
  EXPECT_EQ(Fill(), (std::vector<float>{1, 1, 1}));
  stage->SetStageScore(1);  // thresholds 0, 1, 1
  stage->SetScore(1);
  EXPECT_EQ(Fill(), (std::vector<float>{1, 1, 1}));
}

// isMoveAble gives the plain switch, while MoveAble also requires that no popup is open. Popups
// are counted, so two OnPopup calls need two OffPopup calls before motion resumes.
TEST_F(StageManagerTest, MotionGates) {
  auto* stage = AddStage();
  EXPECT_FALSE(stage->MoveAble());
  stage->SetMoveAble(true);
  EXPECT_TRUE(stage->MoveAble());
  stage->OnPopup();
  stage->OnPopup();
  EXPECT_FALSE(stage->MoveAble());
  EXPECT_TRUE(stage->isMoveAble());
  stage->OffPopup();
  EXPECT_FALSE(stage->MoveAble());
  stage->OffPopup();
  EXPECT_TRUE(stage->MoveAble());
  EXPECT_EQ(stage->popupCount(), 0);

  engine::Object* bar = world->CreateObject("ItemList");
  stage->SetItemList(bar);
  stage->SetItemable(true);
  EXPECT_FLOAT_EQ(stage->ItemableSpeed(), 0.1f);
  EXPECT_TRUE(bar->ActiveSelf());
  stage->StageClear();  // leaves item mode
  EXPECT_FALSE(stage->Itemable());
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_FLOAT_EQ(stage->ItemableSpeed(), 1.0f);
}

// A started stage: its drop timer sequence runs.
class StartedStageTest : public StageManagerTest {
 protected:
  void SetUp() override {
    // Must come first, as it creates the content folder that WriteStage needs.
    StageManagerTest::SetUp();
    WriteStage(4,
               "{\"MapSize\":1,\"MissionData\":[1002],\"ObjectXY\":[0,1],\"ObjectID\":[1,1],"
               "\"ObjectHP\":[3,1],\"ObjectColor\":[1,14]}");
    StageStatus::StageNumber = 4;
  }
};

TEST_F(StartedStageTest, StartBuildsTheBoardAndResetsTheHeader) {
  BoosterManager::isUseBoosterLife = true;
  BoosterManager::isUseBoosterThree_Ball = true;
  auto* stage = AddStage<RecordingStage>();
  MakeStageHeader(stage);
  MakeHeader(2);
  // Start runs in this tick, which is why the headers can still be connected after AddStage.
  world->Tick(0.1f);

  EXPECT_FALSE(stage->LoadFailed());
  EXPECT_EQ(blockManager->Blocks().size(), 2u);
  EXPECT_EQ(Label(0), "0/2");
  // Star2_Score equals the stage score, so the first block alone accounts for the 300.
  EXPECT_EQ(stage->Star2_Score(), 300);  // the barricade is worth nothing
  EXPECT_EQ(stage->LoadData().MissionData, std::vector<int>{1002});
  EXPECT_EQ(stage->Life(), 1);
  EXPECT_EQ(LivesShown(), 1);
  EXPECT_EQ(goldText->GetText(), "0");
  EXPECT_EQ(stageText->GetText(), "4");
  for (engine::Text* item : items) EXPECT_EQ(item->GetText(), "0");  // no player data: owns none
  EXPECT_FALSE(stage->MoveAble());                                   // until the mission guide ends
  EXPECT_TRUE(stage->IsBoosterLife());
  EXPECT_TRUE(stage->IsBoosterThree_Ball());
  EXPECT_FALSE(stage->IsBoosterLong());
  // The stage takes over the static flags and clears them, so an armed booster serves one started
  // stage.
  EXPECT_FALSE(BoosterManager::isUseBoosterLife);
  EXPECT_FALSE(BoosterManager::isUseBoosterThree_Ball);
}

// The timer counts down from 5: two seconds of play leave 3, a popup holds it there, and two
// seconds in item mode take off only 2 * 0.1 = 0.2.
TEST_F(StartedStageTest, TheDropTimerRunsOnlyWhilePlayMoves) {
  auto* stage = AddStage<RecordingStage>();
  world->Tick(0.1f);
  Run(3.0f);
  EXPECT_FLOAT_EQ(stage->DropItemTime(), 5.0f);  // the mission guide is still up
  stage->SetMoveAble(true);
  Run(2.0f);
  // Frames last 0.1 seconds, so a tolerance of 0.11 lets the timer be one frame off.
  EXPECT_NEAR(stage->DropItemTime(), 3.0f, 0.11f);
  stage->OnPopup();
  Run(2.0f);
  EXPECT_NEAR(stage->DropItemTime(), 3.0f, 0.11f);
  stage->OffPopup();
  stage->SetItemable(true);
  Run(2.0f);
  EXPECT_NEAR(stage->DropItemTime(), 2.8f, 0.11f);  // a tenth of the speed
  stage->SetItemable(false);
  EXPECT_FALSE(stage->dropItem());
  Run(3.0f);
  // About 2.8 seconds were left, so three at full speed run the timer out.
  EXPECT_LE(stage->DropItemTime(), 0.0f);
  EXPECT_TRUE(stage->dropItem());  // the read restarts the timer
  EXPECT_FLOAT_EQ(stage->DropItemTime(), 5.0f);
  EXPECT_FALSE(stage->dropItem());
  Run(1.0f);
  stage->SetDropItem(false);  // does nothing
  EXPECT_NEAR(stage->DropItemTime(), 4.0f, 0.11f);
  stage->SetDropItem(true);
  EXPECT_FLOAT_EQ(stage->DropItemTime(), 5.0f);
}

// A life count of 0 shows no icon but is still in play; only a value below 0 loses the stage.
TEST_F(StageManagerTest, LifeIconsAndTheLastLife) {
  auto* stage = AddStage();
  MakeStageHeader(stage);
  stage->SetLife(2);
  EXPECT_EQ(LivesShown(), 2);
  stage->SetLife(0);
  EXPECT_EQ(LivesShown(), 0);
  EXPECT_FALSE(stage->IsLost());
  // Without a popup manager nobody can offer a continue: the stage is lost.
  stage->SetLife(-1);
  EXPECT_TRUE(stage->IsLost());
  EXPECT_EQ(stage->Life(), -1);
}

// While the gold or the advertisement continue is unused, going below 0 leaves the stage open.
// Setting -1 again repeats the decision even though the value does not change.
TEST_F(StageManagerTest, BelowZeroOffersAContinueUntilBothAreUsed) {
  AddPopups({"Popup_BuyToRemainMove", "Popup_MissionFail"});
  auto* stage = AddStage();
  stage->SetLife(-1);
  EXPECT_TRUE(PopupOpen("Popup_BuyToRemainMove"));
  EXPECT_FALSE(PopupOpen("Popup_MissionFail"));
  EXPECT_FALSE(stage->IsLost());
  stage->SetIsGoldLife(true);
  stage->SetLife(-1);
  EXPECT_FALSE(PopupOpen("Popup_MissionFail"));  // the advertisement continue is left
  stage->SetIsAdsLife(true);
  stage->SetLife(-1);
  EXPECT_TRUE(PopupOpen("Popup_MissionFail"));
  EXPECT_TRUE(stage->IsLost());
}

TEST_F(StageManagerTest, PopupsOpenedByTheController) {
  AddPopups({"Popup_CongratulationClear", "Popup_MissionGuid", "Popup_BuyItem"});
  WriteStage(4, "{\"MissionData\":[1002,3001]}");
  StageStatus::StageNumber = 4;
  // An idle stage would not do here, because the guide's missions come from the stage file that
  // Start loads.
  auto* stage = AddStage<RecordingStage>();
  world->Tick(0.1f);
  stage->ShowMissionGuid();
  EXPECT_TRUE(PopupOpen("Popup_MissionGuid"));
  EXPECT_EQ(PopupManager::GetInstance()->GuideMissions(), (std::vector<int>{1002, 3001}));
  stage->ShowItemBuy(3);
  EXPECT_EQ(PopupManager::GetInstance()->BuyItemNumber(), 3);
  stage->StageClear();
  EXPECT_TRUE(PopupOpen("Popup_CongratulationClear"));
}

TEST_F(StageManagerTest, ALifeIsAddedOnlyBelowTwo) {
  auto* stage = AddStage();
  MakeStageHeader(stage);
  stage->SetLife(1);
  stage->Item_Life();
  EXPECT_EQ(stage->Life(), 2);
  EXPECT_EQ(LivesShown(), 2);
  stage->Item_Life();  // two lives at most
  stage->GetLifeAnimation();
  EXPECT_EQ(stage->Life(), 2);

  stage->SetLife(0);
  stage->SetIsBoosterLife(true);
  // Turns the booster flag set above into one life, from 0 to 1.
  stage->BoosterLifeCheck();
  EXPECT_EQ(stage->Life(), 1);
}

TEST_F(StageManagerTest, GoldIsShown) {
  auto* stage = AddStage();
  MakeStageHeader(stage);
  // The label follows at once, without a tick.
  stage->SetGold(35);
  EXPECT_EQ(stage->Gold(), 35);
  EXPECT_EQ(goldText->GetText(), "35");
}

}  // namespace
}  // namespace game::stage_test
