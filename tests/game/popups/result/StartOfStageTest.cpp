// The popups at the start of a stage: loading picture, mission guide and
// tutorial pages, and how they hand play over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/play/TouchBoard.h"
#include "game/popups/result/PopupLoadingTutorial.h"
#include "game/popups/result/PopupMissionGuid.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/popups/result/TutorialPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/ScenePopups.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/BoosterManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/support/FrameTime.h"

namespace game {
namespace {

using test_support::kFrame;

// Drives the popups that open a stage by ticking a world by hand, with no window and no real time.
// The fixture builds the game scene for a chosen stage; the tests then call the popups' own click
// and close methods, tick some frames and look at the top of the popup stack, at whether play may
// move and at the life count. The stage number, the booster switch and the loading switch are
// statics that outlive the world, so they are put back after each test. Tests without the fixture
// check plain lookup functions and need no scene.
class StartOfStageTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetCapture(&log);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    saved = StageStatus::StageNumber;
    LoadingImageManager::CallLoadingPopup = false;
  }
  // The world is cleared first, while the log capture and the preference store are still in place.
  // The capture is detached last, because it points at a member string that dies with the fixture.
  void TearDown() override {
    world.Clear();
    engine::PreferenceStore::Close();
    StageStatus::StageNumber = saved;
    BoosterManager::isUseBoosterLife = false;
    LoadingImageManager::CallLoadingPopup = false;
    engine::Log::SetCapture(nullptr);
  }
  // The stage number has to be set before the scene is built. The managers are fetched after one
  // tick, and building again after a clear replaces both pointers. A failed ASSERT returns from
  // this helper, not from the calling test.
  void Build(int stageNumber) {
    StageStatus::StageNumber = stageNumber;
    BuildGameScene(world);
    world.Tick(kFrame);
    stage = StageManager::GetInstance();
    popups = PopupManager::GetInstance();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(popups, nullptr);
  }
  // Ticks whole frames until the sum reaches the given time, so a wait that is no multiple of the
  // frame is rounded up.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Tick(kFrame);
  }
  // An empty stack gives "", which is how the tests express that no popup is open.
  std::string Top() const {
    engine::Object* top = popups->TopPopup();
    return top ? top->Name() : "";
  }
  template <typename T>
  T* TopAs() const {
    engine::Object* top = popups->TopPopup();
    return top ? top->GetComponent<T>() : nullptr;
  }

  std::string log;
  engine::World world;
  StageManager* stage = nullptr;
  PopupManager* popups = nullptr;
  int saved = 0;
};

TEST_F(StartOfStageTest, TheGuideListsTheMissionsAndHidesUnusedSlots) {
  Build(2);
  ASSERT_EQ(Top(), "Popup_MissionGuid");
  EXPECT_FALSE(stage->MoveAble());
  auto* guide = TopAs<PopupMissionGuid>();
  // Two missions for three slots: 1005 gives Mission_0, 6001 gives Mission_4, and the third slot
  // must disappear. A picture is switched through its parent object, a text through its own.
  guide->SettingMission({1005, 6001});
  ASSERT_EQ(guide->mImages.size(), 3u);
  EXPECT_TRUE(guide->mImages[0]->GetObject().Parent()->ActiveSelf());
  EXPECT_EQ(guide->mTexts[0]->Term(), "Mission_0");
  EXPECT_EQ(guide->mTexts[1]->Term(), "Mission_4");
  EXPECT_FALSE(guide->mImages[2]->GetObject().Parent()->ActiveSelf());
  EXPECT_FALSE(guide->mTexts[2]->GetObject().ActiveSelf());
  EXPECT_FALSE(guide->mImages[0]->Picture().empty());
}

TEST(MissionGuideTerms, FollowTheMissionsBlockKind) {
  struct Case {
    int entry;
    const char* term;
  };
  // The thousands of an entry choose the term: 1010 and 2003 share Mission_0, while 6001 gives
  // Mission_4 and 7004 gives Mission_3, so the terms don't follow numeric order. Kinds without a
  // term, such as 5001, give "".
  for (Case c :
       {Case{1010, "Mission_0"}, Case{2003, "Mission_0"}, Case{3001, "Mission_1"}, Case{4002, "Mission_2"},
        Case{7004, "Mission_3"}, Case{6001, "Mission_4"}, Case{5001, ""}, Case{9001, ""}})
    EXPECT_EQ(PopupMissionGuid::MissionTerm(c.entry), c.term) << c.entry;
}

TEST_F(StartOfStageTest, TheGuideOpensTheTutorialThenLetsPlayMoveAndTheTutorialAppliesTheBoosters) {
  BoosterManager::isUseBoosterLife = true;
  Build(2);
  // Read after the scene is built with the booster switched on, so a later lives + 1 means that
  // the booster was applied after this point, and once.
  int lives = stage->Life();
  auto* guide = TopAs<PopupMissionGuid>();
  ASSERT_NE(guide, nullptr);
  guide->OnClickScreen();
  // The second click lands while the guide is already closing and must not open a second tutorial;
  // the stack size of 1 below checks this.
  guide->OnClickScreen();
  Run(0.4f);
  ASSERT_EQ(Top(), "Popup_Tutorial") << "the guide closed once and opened the tutorial";
  EXPECT_EQ(popups->Popups().size(), 1u);
  EXPECT_TRUE(stage->isMoveAble()) << "the guide's end event ran";
  EXPECT_FALSE(stage->MoveAble()) << "the tutorial page still holds play";
  EXPECT_EQ(stage->Life(), lives) << "boosters wait for the tutorial";

  auto* tutorial = TopAs<TutorialPopup>();
  tutorial->OffPopupSetting();
  EXPECT_EQ(Top(), "Popup_Tutorial") << "not closable in its first half second";
  // Together with the time already passed, this takes the page beyond its first half second, so
  // the same close call now works.
  Run(0.5f);
  tutorial->OffPopupSetting();
  world.Tick(kFrame);
  EXPECT_EQ(Top(), "");
  EXPECT_TRUE(stage->MoveAble());
  EXPECT_EQ(stage->Life(), lives + 1);
}

TEST_F(StartOfStageTest, AStageWithoutAPageAppliesTheBoostersAsTheGuideOpensTheTutorial) {
  BoosterManager::isUseBoosterLife = true;
  Build(2);
  int lives = stage->Life();
  // Changed after the guide has opened for stage 2: the tutorial looks up its page by the current
  // number, and stage 7 has none.
  StageStatus::StageNumber = 7;
  TopAs<PopupMissionGuid>()->OnClickScreen();
  // The life is already there after 0.1 s; the stack is checked only after 0.3 s more, when the
  // guide has gone.
  Run(0.1f);
  EXPECT_EQ(stage->Life(), lives + 1);
  Run(0.3f);
  EXPECT_EQ(Top(), "");
  EXPECT_TRUE(stage->MoveAble());
}

TEST_F(StartOfStageTest, StageOneShowsItsSecondPageOnlyAfterTheFirstLaunch) {
  BoosterManager::isUseBoosterLife = true;
  Build(1);
  int lives = stage->Life();
  TopAs<PopupMissionGuid>()->OnClickScreen();
  Run(0.4f);
  auto* tutorial = TopAs<TutorialPopup>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->HandImage->ActiveSelf());
  EXPECT_TRUE(tutorial->ballObject->ActiveSelf());
  EXPECT_EQ(tutorial->specialText->Term(), "Tutorial_Game_0");
  // The first page also refuses to close in its first half second.
  Run(0.5f);
  tutorial->OffPopupSetting();
  world.Tick(kFrame);
  // Closing the first page leaves the popup waiting with its pictures hidden, and play is free
  // meanwhile.
  EXPECT_TRUE(tutorial->IsNext());
  EXPECT_TRUE(stage->MoveAble()) << "between the pages the player may launch";
  EXPECT_FALSE(tutorial->blackImage->ActiveSelf());
  EXPECT_FALSE(tutorial->HandImage->ActiveSelf());
  Run(1.0f);
  EXPECT_TRUE(stage->MoveAble()) << "no second page before the launch";

  // Stands for the launch, which the waiting popup watches for. The second page appears between
  // 0.1 s and about 0.3 s later and holds play again.
  TouchBoard::GetInstance()->SetIsStart(true);
  Run(0.1f);
  EXPECT_TRUE(stage->MoveAble());
  Run(0.2f);
  EXPECT_FALSE(stage->MoveAble());
  EXPECT_EQ(tutorial->specialText->Term(), "Tutorial_Game_1");
  EXPECT_TRUE(tutorial->playerBarObject->ActiveSelf());
  // Boosters wait for the last page, not the first.
  EXPECT_EQ(stage->Life(), lives);
  tutorial->OffPopupSetting();
  world.Tick(kFrame);
  EXPECT_EQ(Top(), "");
  EXPECT_TRUE(stage->MoveAble());
  EXPECT_EQ(stage->Life(), lives + 1);
}

TEST(TutorialPages, FollowTheStageTable) {
  using K = TutorialPage::Kind;
  struct Case {
    int stage;
    K kind;
    int entries, first;
    float reduction;
    const char* special;
  };
  // Item pages take consecutive runs of one list: stage 4 starts at 8 with 5 entries, so stage 5
  // starts at 13. Obstacle pages count in a list of their own, not in stage order: stage 35 has
  // entry 2, stage 49 entry 1.
  for (Case c : {Case{1, K::Controls, 0, 0, 0, "Tutorial_Game_0"}, Case{2, K::Items, 4, 0, 150, ""},
                 Case{3, K::Items, 4, 4, 150, ""}, Case{4, K::Items, 5, 8, 0, ""},
                 Case{5, K::Items, 3, 13, 300, "Tutorial_Game_2"},
                 Case{6, K::Items, 4, 16, 150, "Tutorial_Game_3"}, Case{16, K::Obstacle, 1, 0, 600, ""},
                 Case{35, K::Obstacle, 1, 2, 600, ""}, Case{49, K::Obstacle, 1, 1, 600, ""},
                 Case{7, K::None, 0, 0, 0, ""}, Case{500, K::None, 0, 0, 0, ""}}) {
    TutorialPage p = TutorialPopup::PageOf(c.stage);
    EXPECT_EQ(p.kind, c.kind) << c.stage;
    EXPECT_EQ(p.entries, c.entries) << c.stage;
    EXPECT_EQ(p.first, c.first) << c.stage;
    EXPECT_EQ(p.heightReduction, c.reduction) << c.stage;
    EXPECT_EQ(p.specialText, c.special) << c.stage;
  }
  for (int k = 0; k < kItemTutorialCount; ++k) EXPECT_STRNE(ItemTutorialPicture(k), "") << k;
}

TEST_F(StartOfStageTest, AnItemPageFillsItsSlotsAndShortensThePanel) {
  Build(3);
  StageStatus::StageNumber = 5;
  // Opens the page directly, without the guide. Stage 5 has 3 entries from 13, so slots 0 to 2
  // show 13, 14 and 15 and slot 3 is hidden.
  popups->OnTutorial();
  world.Tick(kFrame);
  auto* tutorial = TopAs<TutorialPopup>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->tutorialItems[2]->ActiveSelf());
  EXPECT_FALSE(tutorial->tutorialItems[3]->ActiveSelf());
  EXPECT_EQ(tutorial->obstacle_Name[0]->Term(), "Tutorial_Item_N_13");
  EXPECT_EQ(tutorial->obstacle_Info[2]->Term(), "Tutorial_Item_I_15");
  EXPECT_EQ(tutorial->tutorialImage[1]->Picture(), ItemTutorialPicture(14));
  // Shortened by its 300, but never so far that the note under the three
  // entries would leave the panel: 120 + 2 x 150 + 73 + 30, and 16 + 130 for the note.
  EXPECT_EQ(tutorial->popupRect->Size().y, 669);
  EXPECT_EQ(tutorial->specialText->Term(), "Tutorial_Game_2");
}

TEST(TutorialArrow, PointsTowardTheHandWithinTheAimLimits) {
  struct Case {
    engine::Vec2 ball, hand;
    float expected;
  };
  // The angle is 0 straight up, positive to the left and held within 75 degrees. A hand at (100,
  // -10) lies about 96 degrees to the right, so it gives -75.
  for (Case c : {Case{{0, 0}, {0, 100}, 0.0f},      // straight above (a = 180)
                 Case{{0, 0}, {100, 100}, -45.0f},  // up and right
                 Case{{0, 0}, {-100, 100}, 45.0f},  // up and left
                 Case{{0, 0}, {100, -10}, -75.0f},  // almost level: the limit
                 Case{{0, 0}, {-100, -10}, 75.0f}}) {
    EXPECT_NEAR(TutorialPopup::ArrowRotation(c.ball, c.hand, 12.0f), c.expected, 0.01f)
        << c.hand.x << "," << c.hand.y;
  }
  // With the hand straight below the ball there is no side to lean to, so the rotation passed in,
  // 12, comes back.
  EXPECT_EQ(TutorialPopup::ArrowRotation({0, 100}, {0, 0}, 12.0f), 12.0f) << "a = 0 keeps the rotation";
}

TEST_F(StartOfStageTest, TheLoadingPictureCoversTheChangeAndHandsTheNewSceneToTheGuide) {
  world.Scenes().Register(kGameSceneName, BuildGameScene);
  // The starting scene needs only the popups, enough to open the cover.
  world.Scenes().Register("MainScene", [](engine::World& w) { CreateGameScenePopups(w); });
  world.Scenes().LoadSceneNow("MainScene");
  world.Tick(kFrame);
  StageStatus::StageNumber = 2;
  PopupManager::GetInstance()->CallLoadingTutorialPop(kGameSceneName, 3);
  auto* cover = PopupManager::GetInstance()->TopPopup()->GetComponent<PopupLoadingTutorial>();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->TutorialImage->Picture(), cover->LoadingImageList[3]);
  EXPECT_TRUE(LoadingImageManager::CallLoadingPopup);
  Run(0.2f);
  EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainScene") << "held back until the picture covers the screen";
  // The change falls between 0.2 s and about 0.7 s after the call.
  Run(0.5f);
  ASSERT_EQ(world.Scenes().ActiveSceneName(), kGameSceneName);
  world.Tick(kFrame);
  // Fetched only now, since this test doesn't use Build and the game scene has its own managers.
  popups = PopupManager::GetInstance();
  stage = StageManager::GetInstance();
  // Raised by the call in the old scene and lowered by the new one, the switch carries the request
  // across the change.
  EXPECT_FALSE(LoadingImageManager::CallLoadingPopup);
  EXPECT_EQ(Top(), "Popup_LoadingTutorial") << "uncovering, the guide not yet open";
  EXPECT_EQ(popups->Popups().size(), 1u);
  Run(0.6f);
  EXPECT_EQ(Top(), "Popup_MissionGuid");
  EXPECT_EQ(popups->Popups().size(), 1u);
  EXPECT_EQ(SceneStates::NowSceneName, kGameSceneName);
}

TEST_F(StartOfStageTest, AnInvalidPictureGivesThePlainBlackCover) {
  // 100 is what the boot leaves before any stage was chosen; 10 is one past the last picture.
  for (int picture : {10, 12, 100, -1}) {
    // Each round starts from a fresh scene, so no cover from the round before is left on the
    // stack.
    world.Clear();
    Build(2);
    popups->OnClickMissionGuid({});  // a second guide, only to have a stack
    // The call without arguments takes its picture from this static number.
    LoadingImageManager::LoadingImageNumber = picture;
    popups->CallLoadingTutorialPop();
    auto* loading = TopAs<PopupLoadingTutorial>();
    ASSERT_NE(loading, nullptr) << picture;
    EXPECT_TRUE(loading->TutorialImage->Picture().empty()) << picture;
    world.Tick(kFrame);
    EXPECT_EQ(loading->animator->CurrentState(), "BlackOut") << picture;
  }
}

TEST_F(StartOfStageTest, TheTextNoticeShowsItsTermAndClosesOnTheBackKey) {
  Build(2);
  popups->CallTextLog(5);
  auto* notice = TopAs<TextLogPopup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->_localization->Term(), "NotConnectNetwork");
  notice->SetString(9);
  EXPECT_EQ(notice->_localization->Term(), "NotConnectNetwork") << "another number changes nothing";
  popups->OnBackKey();
  world.Tick(kFrame);
  // Build has opened the guide below the notice, so the stack needn't be empty; only the notice
  // must be gone.
  EXPECT_NE(Top(), "Popup_TextLog");
}

}  // namespace
}  // namespace game
