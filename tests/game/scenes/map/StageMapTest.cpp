// The stage map: opening at the next stage, button states, reward boxes,
// the recycled window, the scroll bar and the stage-info popup.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/util/Resources.h"
#include "game/popups/result/ItemPopups.h"
#include "game/popups/result/ResultPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/scenes/map/MapSectionBackdrop.h"
#include "game/scenes/map/StageMap.h"
#include "game/scenes/map/StageScrollBar.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// Builds a real stage map in an engine world and drives it by scroll offsets, direct clicks and
// queued pointer events, then reads back the list, the scroll view and the popups. Progress goes
// into PlayerData first, then Open builds the map and ticks one frame, after which the cached
// pointers can be used. Stages lie four to a row, and a window of nine rows is moved and
// renumbered as the list scrolls, so a test must bring a stage into the window before asking for
// its button. Total stage count, stage number and chosen boosters are process-wide statics, which
// the fixture resets around the tests.
constexpr float kFrame = 1.0f / 60;

class StageMapTest : public progress_test::ProgressFixture {
 protected:
  // Puts the shared statics into a known state before the world exists: stage totals are saved for
  // TearDown and the booster flags cleared, so a choice made in one test cannot reach the next.
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    savedTotal = StageStatus::TotalStage;
    savedStage = StageStatus::StageNumber;
    BoosterManager::isUseBoosterLife = BoosterManager::isUseBoosterLong = false;
    BoosterManager::isUseBoosterThree_Ball = false;
    SceneStates::NowSceneName = "MainScene";
    world = std::make_unique<engine::World>();
    // A game scene that just counts its loads, so starting a stage can be checked without running
    // the game itself.
    world->Scenes().Register("GameScene", [this](engine::World&) { ++gameLoads; });
    data = PlayerData::Create(*world);
  }
  // The world goes first, so its objects are destroyed while the statics and the base fixture's
  // store are still in place.
  void TearDown() override {
    world.reset();
    StageStatus::TotalStage = savedTotal;
    StageStatus::StageNumber = savedStage;
    BoosterManager::isUseBoosterLife = BoosterManager::isUseBoosterLong = false;
    BoosterManager::isUseBoosterThree_Ball = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
    ProgressFixture::TearDown();
  }
  // The map over `total` stages, the player having cleared `present`.
  void Open(int total, int present) {
    // Total and progress must be set before BuildStageMap, because the opening row, the button
    // states and the frames' places follow from them. The tick lets the new objects run their
    // first frame before anything is checked.
    StageStatus::TotalStage = total;
    data->SetPresentLevel(present);
    engine::Object* canvas = world->CreateObject("Canvas");
    engine::MakeScreenCanvas(*canvas, 0);
    list = BuildStageMap(*canvas);
    engine::Object* layer = popup_style::CreatePopupLayer(*world);
    FillMapPopups(*layer->AddComponent<PopupList>());
    popups = layer->AddComponent<PopupManager>();
    world->Tick(kFrame);
    scroll = list->scrollView.get();
  }
  // Steps in whole frames and rounds a part frame up: 0.5 s is about 30 ticks. Float rounding can
  // add a tick, so timing checks keep some distance from the exact limit.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // The parent is tested first because ActiveSelf reports an object's own flag: stars under a
  // hidden parent may still be flagged active, yet none is visible.
  int ShownStars(StageButton* b) const {
    engine::Object* stars = b->_childStars.get();
    if (!stars->ActiveSelf()) return 0;
    int n = 0;
    for (engine::Object* s : stars->Children()) n += s->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Every button of the window, with its number, once.
  std::set<int> WindowNumbers() const {
    // As a set it drops repeated numbers, so a size of 36 proves nine rows of four buttons with no
    // stage shown twice.
    std::set<int> numbers;
    for (const auto& row : list->Rows())
      for (StageButton* b : row) numbers.insert(b->_getStageNum());
    return numbers;
  }
  // Null means either that no popup is open or that the top one is of another kind.
  StageInfoPop* TopInfo() const {
    engine::Object* top = popups->TopPopup();
    return top ? top->GetComponent<StageInfoPop>() : nullptr;
  }

  std::unique_ptr<engine::World> world;
  // This and the pointers below are borrowed from objects the world owns, so they are valid until
  // TearDown resets it. The list, scroll and popup pointers stay null until Open.
  PlayerData* data = nullptr;
  DynamicScrollList* list = nullptr;
  engine::ScrollView* scroll = nullptr;
  PopupManager* popups = nullptr;
  int gameLoads = 0;
  int savedTotal = 0, savedStage = 0;
};

// lowLevel is the expected zero-based row of the next stage, (next - 1) / 4. With 7 cleared the
// next is 8, in row 7 / 4 = 1; with 12 cleared it is 13, in row 3.
struct OpenCase {
  int present, lowLevel;
};

class StageMapOpenTest : public StageMapTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(StageMapOpenTest, OpensAtTheRowOfTheNextStageWithTheFramesBelowIt) {
  const OpenCase& c = GetParam();
  SCOPED_TRACE(c.present);
  Open(500, c.present);
  EXPECT_EQ(list->MyLevel, c.present + 1);
  EXPECT_EQ(list->_LowLevel, c.lowLevel);
  EXPECT_EQ(list->_BannerLevel, c.lowLevel + 1);
  // The next stage's row sits at the very top of the view. No frame rows lie above it at opening,
  // so the offset is simply row times pitch.
  EXPECT_FLOAT_EQ(scroll->Offset(), list->RowPitch() * static_cast<float>(c.lowLevel));
  StageButton* next = list->NextStageButton();
  ASSERT_NE(next, nullptr);
  // The tint is a child of the next stage's button, so it travels with that button when its row
  // moves.
  EXPECT_EQ(list->_stageButton_Tint->Parent(), &next->GetObject());
  EXPECT_TRUE(list->_stageButton_Tint->ActiveSelf());
  // The banner row comes right after the next stage's row, the package row after it.
  float banner = list->_imageFrame->LocalPosition().y;
  float package = list->packageFrame->LocalPosition().y;
  // Local y falls going down the list, so a smaller y means further down.
  EXPECT_LT(banner, next->GetObject().LocalPosition().y);
  EXPECT_NEAR(banner - package, list->RowPitch(), 0.01f);
  // The first stage of the row after the next stage's: for row 3 (stages 13-16) it is 4 * 3 + 5 =
  // 17. One pitch between banner, package and this row proves that the two frames take up exactly
  // two rows.
  StageButton* below = list->ButtonOfStage(4 * c.lowLevel + 5);
  ASSERT_NE(below, nullptr);
  EXPECT_NEAR(package - below->GetObject().LocalPosition().y, list->RowPitch(), 0.01f);
  EXPECT_EQ(WindowNumbers().size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(Rows, StageMapOpenTest,
                         ::testing::Values(OpenCase{0, 0}, OpenCase{7, 1}, OpenCase{12, 3}),
                         [](const auto& info) { return "Cleared" + std::to_string(info.param.present); });

TEST_F(StageMapTest, ButtonsShowClearedNextAndLockedStages) {
  // The second value is the number of stars the button shows. Both are stored before Open so that
  // the buttons are built from them.
  data->SetLevelStartCount(5, 3);
  data->SetLevelStartCount(6, 0);
  Open(500, 7);
  // Up to the first row, where the cleared stages are.
  scroll->SetOffset(0);
  StageButton* five = list->ButtonOfStage(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(ShownStars(five), 3);
  // A cleared stage with no stars recorded still shows one.
  EXPECT_EQ(ShownStars(list->ButtonOfStage(6)), 1);
  StageButton* next = list->ButtonOfStage(8);
  EXPECT_EQ(ShownStars(next), 0);
  EXPECT_TRUE(next->GetObject().GetComponent<engine::Button>()->Interactable());
  StageButton* locked = list->ButtonOfStage(9);
  EXPECT_EQ(ShownStars(locked), 0);
  EXPECT_FALSE(locked->GetObject().GetComponent<engine::Button>()->Interactable());
  // Only a stage still shut shows its padlock.
  ASSERT_TRUE(locked->_childLock && next->_childLock && five->_childLock);
  EXPECT_TRUE(locked->_childLock->ActiveSelf());
  EXPECT_FALSE(next->_childLock->ActiveSelf());
  EXPECT_FALSE(five->_childLock->ActiveSelf());
  EXPECT_EQ(next->GetText()->GetText(), "8");
  // The next stage's number takes its colour from the "now" list and a locked one from the
  // "future" list; one channel is compared for each.
  EXPECT_EQ(next->GetText()->GetColor().r, next->nowTextColorList.MainColorText.r);
  EXPECT_EQ(locked->GetText()->GetColor().b, locked->futureTextColorList.MainColorText.b);
}

// The section is (stage - 1) / 50 held within 0 to 9: 50 gives 49 / 50 = 0, 51 gives 1, and 501
// would give 10 but stays at 9. Stage 0 falls into the first section.
TEST(MapSectionBackdropTest, ChangesEveryFiftyStages) {
  struct Case {
    int stage, section;
  } cases[] = {{1, 0}, {50, 0}, {51, 1}, {250, 4}, {251, 5}, {500, 9}, {0, 0}, {501, 9}};
  for (const Case& c : cases) EXPECT_EQ(MapSectionBackdrop::SectionOf(c.stage), c.section) << c.stage;
  EXPECT_EQ(MapSectionBackdrop::PictureOf(3), "art/ui/map/section_3.svg");
  // PictureOf limits the section as well, so a number past the last one still names the last
  // picture.
  EXPECT_EQ(MapSectionBackdrop::PictureOf(12), "art/ui/map/section_9.svg");
}

// With 8 of 8 cleared the next stage would be 9, which does not exist, so there is no button for
// the tint to mark. Two rows of stages also make a map shorter than the nine-row window.
TEST_F(StageMapTest, AllStagesClearedLeavesNoNextStage) {
  Open(8, 8);
  EXPECT_EQ(list->NextStageButton(), nullptr);
  EXPECT_FALSE(list->_stageButton_Tint->ActiveSelf());
  EXPECT_FALSE(list->ButtonOfStage(9));
}

// Whether a box is expected at three stages. Stage 14 is the control: it is no multiple of 15, so
// it has no box whatever the progress.
struct RewardBoxCase {
  int present;
  bool at14, at15, at30;
};

class StageMapRewardBoxTest : public StageMapTest, public ::testing::WithParamInterface<RewardBoxCase> {};

TEST_P(StageMapRewardBoxTest, RewardBoxesMarkEveryFifteenthStageUntilCleared) {
  const RewardBoxCase& c = GetParam();
  SCOPED_TRACE(c.present);
  Open(500, c.present);
  // Brings stages 1-36 into the window. With 30 cleared the map opens at row 7 (stages 29-32),
  // where stages 14 and 15 would have no button.
  scroll->SetOffset(0);
  for (int stage : {14, 15, 30}) {
    StageButton* b = list->ButtonOfStage(stage);
    ASSERT_NE(b, nullptr) << stage;
    bool wanted = stage == 14 ? c.at14 : (stage == 15 ? c.at15 : c.at30);
    // A stage without a reward returns a null box, not a hidden one.
    EXPECT_EQ(b->RewardBox() != nullptr, wanted) << stage;
    if (wanted) {
      EXPECT_EQ(b->RewardBox()->Parent(), &b->GetObject());
      EXPECT_TRUE(b->RewardBox()->ActiveSelf());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StageMapRewardBoxTest,
                         ::testing::Values(RewardBoxCase{0, false, true, true},
                                           RewardBoxCase{15, false, false, true},
                                           RewardBoxCase{30, false, false, false}),
                         [](const auto& info) { return "Cleared" + std::to_string(info.param.present); });

// Going down 22 pitches passes 20 stage rows plus the banner and package rows, which lie under row
// 0 while stage 1 is next. The top row is then 20 and the window starts at 19, holding stages 77
// to 112.
TEST_F(StageMapTest, ScrollingMovesWholeRowsAndRenumbersThem) {
  Open(500, 0);
  float p = list->RowPitch();
  // Down to row 20 (past the two frame rows): the window starts one row above it.
  scroll->SetOffset(p * 22);
  EXPECT_EQ(list->_LowLevel, 19);
  std::set<int> numbers = WindowNumbers();
  EXPECT_EQ(numbers.size(), 36u);
  EXPECT_EQ(*numbers.begin(), 4 * 19 + 1);
  EXPECT_EQ(*numbers.rbegin(), 4 * 19 + 36);
  // Stage 81 opens row 20, since (81 - 1) / 4 = 20.
  StageButton* b = list->ButtonOfStage(81);
  ASSERT_NE(b, nullptr);
  // Its place: row 20, first column, below the two frame rows.
  float expectedTop = -(p * 22) - list->Layout.top;
  // Half the button's height is taken off because its position is its centre, while expectedTop is
  // the upper edge of the row.
  EXPECT_NEAR(b->GetObject().LocalPosition().y, expectedTop - list->StageButtonRect.y / 2, 0.01f);
  // And back up to the top.
  int before = list->RecycledRows();
  scroll->SetOffset(0);
  EXPECT_EQ(list->_LowLevel, 0);
  // One recycle is counted for each row the window moves, so going from row 19 back to 0 adds 19.
  EXPECT_EQ(list->RecycledRows() - before, 19);
  EXPECT_EQ(*WindowNumbers().begin(), 1);
  // Still 36 buttons after both trips: the rows were reused, none added or lost.
  EXPECT_EQ(list->_myViewPort->ChildCount() - 3, 36);  // the three frames besides
}

TEST_F(StageMapTest, NearTheEndTheWindowStopsMoving) {
  Open(120, 110);
  // The view cannot scroll down to stage 111's row; its top row (105-108)
  // is half in view and belongs to the window too.
  EXPECT_EQ(scroll->Offset(), scroll->MaxOffset());
  // Stage 105 is in row 26, the top row in view, and the window starts one row above it.
  EXPECT_EQ(list->_LowLevel, 25);
  EXPECT_NE(list->ButtonOfStage(105), nullptr);
  int before = list->RecycledRows();
  scroll->SetOffset(scroll->MaxOffset());
  // Setting the offset it already has must not move a row.
  EXPECT_EQ(list->RecycledRows(), before);
  EXPECT_EQ(list->_LowLevel, 25);
  // From the top down to the end the window stops at nine rows before the end.
  scroll->SetOffset(0);
  EXPECT_EQ(list->_LowLevel, 0);
  scroll->SetOffset(scroll->MaxOffset());
  // Reached by scrolling, the window starts at row 30 - 8 = 22 and not at 25 as after opening, so
  // the start depends on the way there. Its nine rows reach one past row 29, the last; stage 121
  // still has no button.
  EXPECT_EQ(list->_LowLevel, 120 / 4 - 8);
  EXPECT_NE(list->ButtonOfStage(120), nullptr);
  EXPECT_EQ(list->ButtonOfStage(121), nullptr);
}

// There is no next stage to open at, so the view rests on the last four rows, 105 to 120. Their
// one star is what a cleared stage shows with none recorded.
TEST_F(StageMapTest, WithEveryStageClearedTheMapOpensOnTheLastStages) {
  Open(120, 120);
  EXPECT_EQ(list->NextStageButton(), nullptr);
  for (int stage = 105; stage <= 120; ++stage) {
    StageButton* b = list->ButtonOfStage(stage);
    ASSERT_NE(b, nullptr) << stage << " is in view";
    EXPECT_EQ(ShownStars(b), 1) << stage;
  }
  // The frames follow the last row and stay clear of the closing frame.
  float package = list->packageFrame->LocalPosition().y;
  float end = list->_tobeContinue->LocalPosition().y;
  // The centres must be at least half of both heights apart, less one unit of tolerance, or the
  // two frames would overlap.
  EXPECT_GE(package - end, list->_tobeContinue->Size().y / 2 + list->packageFrame->Size().y / 2 - 1);
}

// The checks at 3.9 s and 4.1 s lie on both sides of the four-second limit, leaving room for frame
// rounding. The scroll must restart the timer, since the opening one has already run out.
TEST_F(StageMapTest, TheScrollBarShowsBrieflyAtOpeningAndForFourSecondsAfterAScroll) {
  Open(500, 0);
  engine::Object& bar = list->_scrollBar->GetObject();
  EXPECT_TRUE(bar.ActiveSelf());
  Run(0.15f);
  EXPECT_FALSE(bar.ActiveSelf());
  scroll->SetOffset(list->RowPitch());
  EXPECT_TRUE(bar.ActiveSelf());
  Run(3.9f);
  EXPECT_TRUE(bar.ActiveSelf());
  Run(0.2f);
  EXPECT_FALSE(bar.ActiveSelf());
}

TEST_F(StageMapTest, TheScrollBarKnobFollowsTheListAndScrollsIt) {
  Open(500, 0);
  StageScrollBar* bar = list->_scrollBar.get();
  // The knob can move by the bar's height less its own. KnobY counts up from the bottom while the
  // list's position counts from its top, so the list's start puts the knob at full travel and its
  // end puts it at 0.
  float travel = bar->GetObject().Size().y - bar->ScrollButton->Size().y;
  EXPECT_NEAR(bar->KnobY(), travel, 0.01f);  // at the top
  scroll->SetNormalizedPosition(1);
  EXPECT_NEAR(bar->KnobY(), 0, 0.01f);
  list->ScrollBarValueChange(0.5f);
  EXPECT_NEAR(scroll->NormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_NEAR(bar->KnobY(), travel / 2, 0.01f);
}

TEST_F(StageMapTest, PressingTheScrollBarScrollsTheListThere) {
  Open(500, 0);
  engine::Object& bar = list->_scrollBar->GetObject();
  scroll->SetOffset(list->RowPitch());  // shows the bar
  struct Case {
    float fromBottom, fraction;
  } cases[] = {{0, 1}, {1000, 0}, {500, 0.5f}};
  for (const Case& c : cases) {
    // The bar's local origin is its centre, so a height counted from the bottom is shifted by half
    // the bar. The point then goes from local to world to viewport, the space the pointer queue
    // takes.
    engine::Vec2 local{0, c.fromBottom - bar.Size().y / 2};
    engine::Vec2 at = world->Events().WorldToViewport(bar.LocalToWorld(local));
    world->Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
    world->Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
    world->Tick(kFrame);
    EXPECT_NEAR(scroll->NormalizedPosition(), c.fraction, 1e-3f) << c.fromBottom;
    EXPECT_TRUE(bar.ActiveSelf());
  }
}

// Progress changes under an open map. ResettingButton reads it again: with 2 cleared the level
// becomes 3, the next-stage button moves there and stage 1 turns into a cleared one.
TEST_F(StageMapTest, ResettingFollowsNewProgress) {
  Open(500, 0);
  data->SetPresentLevel(2);
  list->ResettingButton();
  EXPECT_EQ(list->MyLevel, 3);
  EXPECT_EQ(list->NextStageButton(), list->ButtonOfStage(3));
  EXPECT_EQ(ShownStars(list->ButtonOfStage(1)), 1);
}

TEST_F(StageMapTest, TappingAStageOpensItsInfoWithStarsAndBoosterCounts) {
  data->SetLevelStartCount(2, 2);
  data->SetBoosterLife(0);
  data->SetBoosterLongBar(2);
  Open(500, 2);
  StageButton* two = list->ButtonOfStage(2);
  ASSERT_NE(two, nullptr);
  two->GetObject().GetComponent<engine::Button>()->Click();
  StageInfoPop* info = TopInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->selectStageNumber, 2);
  EXPECT_NE(info->stageText->GetText().find("2"), std::string::npos);
  // The star images count from 0, so two stars light index 1 and leave index 2 dark.
  EXPECT_TRUE(info->starImages[1]->ActiveSelf());
  EXPECT_FALSE(info->starImages[2]->ActiveSelf());
  // A count of 0 is shown as a plus sign, the offer to buy; a booster that is owned shows its
  // number.
  EXPECT_EQ(info->boosterLifeText->GetText(), "+");
  EXPECT_EQ(info->boosterLongText->GetText(), "2");
  // Three bought while it is open.
  data->SetBoosterLife(3);
  // The open popup picks up the new count during a frame, so the text is read after a tick.
  world->Tick(kFrame);
  EXPECT_EQ(info->boosterLifeText->GetText(), "3");
}

TEST_F(StageMapTest, BoostersToggleOnlyWhenOwned) {
  data->SetBoosterLife(0);
  data->SetBoosterThreeBall(1);
  Open(500, 0);
  popups->OnStageInfo(1);
  StageInfoPop* info = TopInfo();
  ASSERT_NE(info, nullptr);
  info->BoosterSelect(0);  // none owned: the buy popup (not in this registry)
  EXPECT_FALSE(info->isUseBoosterLife);
  // Purchases number the items differently from BoosterSelect: the life is index 0 there and item
  // 4 here.
  EXPECT_EQ(popups->BuyItemNumber(), 4);
  info->BoosterSelect(2);
  EXPECT_TRUE(info->isUseBoosterThree);
  EXPECT_TRUE(info->boosterThreeChecker->ActiveSelf());
  // While a booster is chosen, the check mark takes the place of its count and the button wears
  // its second sprite.
  EXPECT_FALSE(info->boosterThreeText->GetObject().ActiveSelf());
  EXPECT_EQ(info->boosterThreeImage->Picture(), info->buttonSprites[1]);
  info->BoosterSelect(2);
  EXPECT_FALSE(info->isUseBoosterThree);
  EXPECT_FALSE(info->boosterThreeChecker->ActiveSelf());
  // An unknown index must be ignored. Had it touched the third booster, the next call would switch
  // that off again and the check after GameStart would fail.
  info->BoosterSelect(7);  // no such booster
  info->BoosterSelect(2);
  // GameStart carries the popup's choices into the BoosterManager statics, where they outlive the
  // map.
  info->GameStart();
  EXPECT_TRUE(BoosterManager::isUseBoosterThree_Ball);
  EXPECT_FALSE(BoosterManager::isUseBoosterLife);
}

TEST_F(StageMapTest, ABoosterPlusOnTheMapBuysThreeForExactlyItsPrice) {
  data->SetBoosterLife(0);
  Open(500, 0);
  // The purchase popup is added to the registry here, on the same object as the manager, because
  // the map's own set lacks it.
  popups->GetComponent<PopupList>()->Set(EPopup::Popup_ItemBuy, BuyItemTemplate());
  popups->OnStageInfo(1);
  StageInfoPop* info = TopInfo();
  ASSERT_NE(info, nullptr);
  const int price = 600;  // three lives
  // Exactly the price: a balance of 0 afterwards proves that the full sum was taken, and once.
  data->SetGold(price);
  info->BoosterSelect(0);
  world->Tick(kFrame);
  engine::Object* top = popups->TopPopup();
  auto* buy = top ? top->GetComponent<BuyItemPopup>() : nullptr;
  ASSERT_NE(buy, nullptr) << "a count of 0 offers the purchase";
  EXPECT_EQ(buy->ItemValues(), 4);  // the life
  buy->BuyItem();
  // Half a second gives the purchase popup time to close, so that the stage info is on top again.
  // It must be the same object, not a newly opened one.
  Run(0.5f);
  EXPECT_EQ(data->Gold(), 0);
  EXPECT_EQ(data->BoosterLife(), 3);
  EXPECT_EQ(TopInfo(), info) << "back on the stage-info popup";
  EXPECT_EQ(info->boosterLifeText->GetText(), "3");
  info->BoosterSelect(0);
  EXPECT_TRUE(info->isUseBoosterLife) << "now owned, the booster is chosen";
}

// Both clicks arrive before the tick, so the second finds the start already asked for. Afterwards
// a static and the fixture's counter are read, so nothing depends on the popup outliving the scene
// change.
TEST_F(StageMapTest, StartPressedTwiceChangesSceneOnce) {
  Open(500, 5);
  popups->OnStageInfo(6);
  StageInfoPop* info = TopInfo();
  ASSERT_NE(info, nullptr);
  engine::Button* start = info->GetObject().FindDescendant("Start")->GetComponent<engine::Button>();
  start->Click();
  start->Click();
  world->Tick(kFrame);
  EXPECT_EQ(StageStatus::StageNumber, 6);
  EXPECT_EQ(gameLoads, 1);
}

TEST_F(StageMapTest, ATapThatEndsADragOpensNothing) {
  Open(500, 0);
  StageButton* one = list->ButtonOfStage(1);
  engine::Vec2 at = world->Events().WorldToViewport(one->GetObject().WorldPosition().xy());
  world->Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
  world->Tick(kFrame);
  // The pointer moves away by 30 and comes back to where it went down. Press and release are at
  // the same point, so only the path between them tells the drag from a tap.
  world->Events().QueueViewportPointer(engine::PointerAction::Move, at + engine::Vec2{0, 30}, 0);
  world->Events().QueueViewportPointer(engine::PointerAction::Move, at, 0);
  world->Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
  world->Tick(kFrame);
  EXPECT_EQ(TopInfo(), nullptr);
  // A plain tap opens it.
  scroll->StopMovement();
  scroll->SetOffset(0);
  at = world->Events().WorldToViewport(one->GetObject().WorldPosition().xy());
  world->Events().QueueViewportPointer(engine::PointerAction::Down, at, 0);
  world->Events().QueueViewportPointer(engine::PointerAction::Up, at, 0);
  world->Tick(kFrame);
  ASSERT_NE(TopInfo(), nullptr);
  EXPECT_EQ(TopInfo()->selectStageNumber, 1);
}

// The button stands alone here, without a map. It takes the stage after the last cleared one,
// limited to the total: 3 cleared gives 4, while 10 of 10 stays at 10.
TEST_F(StageMapTest, APlainPlayButtonStartsTheNextStage) {
  StageStatus::TotalStage = 10;
  engine::Localization::SetLanguage("en");
  struct Case {
    int present, stage;
  } cases[] = {{3, 4}, {10, 10}};
  for (const Case& c : cases) {
    data->SetPresentLevel(c.present);
    engine::Object* o = world->Instantiate(StageButtonTemplate(), nullptr);
    StageButton* b = o->GetComponent<StageButton>();
    // Must be cleared before the first tick, in which the button settles what kind it is.
    b->_childMission = nullptr;  // no mission picture: a play button
    world->Tick(kFrame);
    EXPECT_TRUE(b->IsPlayButton());
    EXPECT_EQ(b->_getStageNum(), c.stage);
    EXPECT_EQ(b->GetText()->GetText(), "PLAY");
    EXPECT_EQ(b->languageNumber, StageButton::LanguageIndex());
  }
}

TEST_F(StageMapTest, ThePackageFrameOpensTheOffer) {
  Open(500, 0);
  int opened = 0;
  // Puts a counting callback in the package popup's slot, so the click is seen without building
  // the real popup.
  popups->RegisterPopup(PopupList::SlotName(EPopup::Popup_Packages),
                        {"Popup_Packages", [&](engine::Object&) { ++opened; }});
  list->packageFrame->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(opened, 1);
}

// The world has just GameScene registered, so the editor scene cannot load. The stage number is
// set all the same, the log names the scene and the map is not torn down.
TEST_F(StageMapTest, TheEditorStartNamesAMissingEditorScene) {
  Open(500, 0);
  StageButton* three = list->ButtonOfStage(3);
  ASSERT_NE(three, nullptr);
  three->EditorSceneStart();
  world->Tick(kFrame);
  EXPECT_EQ(StageStatus::StageNumber, 3);
  EXPECT_NE(log.find(StageButton::kEditorSceneName), std::string::npos);
  EXPECT_NE(world->FindObjectOfType<DynamicScrollList>(), nullptr);  // the map stays
}

}  // namespace
}  // namespace game
