/*
 * Drives a PopupManager in a bare world and checks how it stacks, closes and addresses popups, and
 * what it hands to them. The popups are stand-alone fakes that log their calls into a journal
 * shared by the fixture, so a test compares the order of calls with the names on the stack. The
 * fixture fills a few slots of the PopupList, and a test that needs another slot sets it before
 * calling the opener. Time comes from a fixed clock and hand-run frames. Static scene records are
 * reset around the tests, since they outlive the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/popups/result/PopupLoadingTutorial.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/CoinCounter.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupSetting.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

using Events = std::vector<std::string>;

// A popup that writes what happens to it into a shared journal.
class JournalPopup : public PopupSetting {
 public:
  // Not owned. The template's builder sets it, and it has to be set before any of the hooks run,
  // as they write through it unchecked.
  Events* journal = nullptr;
  bool closeAtOnce = false;
  void PressedBackKey() override { journal->push_back(GetObject().Name() + ".back"); }
  void OnPopupSetting() override { journal->push_back(GetObject().Name() + ".on"); }
  // Logs the request and nothing more: the popup does not remove itself, so it stays on the stack
  // after being closed. Several expected stacks and journals below depend on that.
  void OffPopupSetting() override {
    journal->push_back(GetObject().Name() + (closeAtOnce ? ".off-at-once" : ".off"));
  }
  // Kept so that a later close shows in the journal as ".off-at-once", which tells a manager that
  // set the flag first from one that merely closed the popup.
  void SetIsOffValue(bool v) override { closeAtOnce = v; }
};

// Counts the calls instead of touching any display, so a test can see whether the manager reached
// a counter and how often.
class FakeCounter : public CoinCounter {
 public:
  int synced = 0, fixed = 0;
  void Goldsynchronization() override { ++synced; }
  void GoldFixed() override { ++fixed; }
};

class PopupManagerTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    world = std::make_unique<engine::World>();
    // Reads the member at every call, so the world sees 10 March 2026 until a test changes now.
    // The weekly bonus cases count their days back from that date.
    world->GetTime().SetClock([this] { return now; });
    engine::Object* layer = world->CreateObject("PopupManager");
    list = layer->AddComponent<PopupList>();
    manager = layer->AddComponent<PopupManager>();
    // Slots outside this list stay empty, and openers for them do nothing until a test fills them.
    for (EPopup slot : {EPopup::Popup_GamePause, EPopup::Popup_CongratulationClear, EPopup::Popup_Shop_Main,
                        EPopup::Popup_ItemUse, EPopup::Popup_ItemBuy, EPopup::Popup_WeeklyBonus})
      list->Set(slot, Journal(PopupList::SlotName(slot)));
    // These names are static and would carry over from an earlier test.
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
  }
  void TearDown() override {
    // Destroys the world by hand because journal is declared after it and would otherwise be
    // destroyed first, while popups in the world still point to it. It also goes before the base
    // fixture cleans up.
    world.reset();
    ProgressFixture::TearDown();
  }

  engine::Template Journal(const std::string& name) {
    // The builder captures the fixture, so the template must not be used after the fixture is
    // gone.
    return {name, [this](engine::Object& root) { root.AddComponent<JournalPopup>()->journal = &journal; }};
  }
  // Lists the manager's children from the bottom of the stack to the top, so back() is the popup
  // on top.
  std::vector<std::string> StackNames() const {
    std::vector<std::string> names;
    for (engine::Object* o : manager->Popups()) names.push_back(o->Name());
    return names;
  }
  void Frame(float dt = 1.0f / 60) { world->Tick(dt); }

  engine::LocalDateTime now{2026, 3, 10, 12, 0, 0};
  std::unique_ptr<engine::World> world;
  PopupList* list = nullptr;
  PopupManager* manager = nullptr;
  Events journal;
};

// Checks the count, one position and names at several places, so an inserted or moved slot shows
// up. A name that matches no slot gives LAST.
TEST_F(PopupManagerTest, TheRegistryHasFortyFourSlotsInTheirFixedOrder) {
  EXPECT_EQ(kPopupSlotCount, 44);
  EXPECT_STREQ(PopupList::SlotName(EPopup::Popup_Shop_Main), "Popup_Shop_Main");
  EXPECT_STREQ(PopupList::SlotName(EPopup::Popup_GamePause), "Popup_GamePause");
  EXPECT_STREQ(PopupList::SlotName(EPopup::GetCoin), "GetCoin");
  EXPECT_STREQ(PopupList::SlotName(EPopup::Popup_NotRewardedAds), "Popup_NotRewardedAds");
  EXPECT_EQ(static_cast<int>(EPopup::Popup_LoadingTutorial), 38);
  EXPECT_EQ(PopupList::SlotOf("Popup_TextLog"), EPopup::Popup_TextLog);
  EXPECT_EQ(PopupList::SlotOf("Popup_Nothing"), EPopup::LAST);
}

TEST_F(PopupManagerTest, AnEmptySlotOpensNothing) {
  manager->OnClickSetup();
  manager->OnClickStarChest();
  EXPECT_TRUE(StackNames().empty());
  EXPECT_FALSE(manager->HasPopup("Popup_Setup_AOS"));
  // Shows that the manager itself works, so the empty stack before it was due to the empty slots.
  manager->OnClickShopMainButton();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_Shop_Main"});
}

TEST_F(PopupManagerTest, OpenedPopupsStackInOrderAndTheLastIsOnTop) {
  manager->OnClickShopMainButton();
  // This asks the shop popup to close, but the fake stays, which is why three entries are
  // expected. It also shows that the same popup may be on the stack twice.
  manager->OnGamePause();
  journal.clear();
  manager->OnClickShopMainButton();
  EXPECT_EQ(StackNames(),
            (std::vector<std::string>{"Popup_Shop_Main", "Popup_GamePause", "Popup_Shop_Main"}));
  EXPECT_EQ(manager->TopPopup(), manager->Popups().back());
  EXPECT_EQ(manager->TopPopup()->GetComponent<PopupSetting>()->Manager(), manager);
}

TEST_F(PopupManagerTest, TheBackKeyAddressesTheTopPopupOrOpensTheBackKeyPopup) {
  manager->OnBackKey();
  EXPECT_TRUE(StackNames().empty()) << "no back-key popup set: nothing";
  manager->BackKeyPop = Journal("Pop_GameExit");
  manager->OnBackKey();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Pop_GameExit"});
  manager->OnClickShopMainButton();
  manager->OnBackKey();
  // The exit popup lies underneath and hears nothing. No ".on" appears either: these two ways of
  // opening do not run OnPopupSetting.
  EXPECT_EQ(journal, (Events{"Popup_Shop_Main.back"}));
}

struct BlockCase {
  const char* name;
  bool stageClear;
  bool itemAnimation;
};

class BackKeyBlockTest : public PopupManagerTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(BackKeyBlockTest, IsBlockedDuringTheClearCeremonyAndItemAnimations) {
  // With an exit popup set and a shop popup open, either possible effect of the key would show, in
  // the journal or on the stack.
  manager->BackKeyPop = Journal("Pop_GameExit");
  manager->OnClickShopMainButton();
  manager->SetIsStageClear(GetParam().stageClear);
  manager->SetisItemAnimation(GetParam().itemAnimation);
  manager->OnBackKey();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_Shop_Main"});
}

INSTANTIATE_TEST_SUITE_P(Flags, BackKeyBlockTest,
                         testing::Values(BlockCase{"StageClear", true, false},
                                         BlockCase{"ItemAnimation", false, true},
                                         BlockCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sends the key through the event queue and the manager's frame update, where the delay applies.
// In 1.2 s there is room for two half-second waits; a third press would need 1.5 s.
TEST_F(PopupManagerTest, AHeldBackKeyActsAtMostEveryHalfSecond) {
  manager->OnClickShopMainButton();
  // 1.2 s of frames, every one reporting the key (the desktop's key repeat).
  for (int i = 0; i < 72; ++i) {
    world->Events().QueueBackKey();
    Frame();
  }
  // The delay starts full, so the presses land at 0.5 s and 1.0 s.
  EXPECT_EQ(journal, (Events{"Popup_Shop_Main.back", "Popup_Shop_Main.back"}));
}

TEST_F(PopupManagerTest, TheClearCeremonyBlocksTheKeyPollSoStrayChildrenStay) {
  world->CreateObject("Notice", &manager->GetObject());
  manager->SetIsStageClear(true);
  // 40 frames are about 0.67 s, longer than the half-second delay, so an unblocked key would have
  // acted once and removed the notice.
  for (int i = 0; i < 40; ++i) {
    world->Events().QueueBackKey();
    Frame();
  }
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Notice"});
}

// Objects placed directly under the manager count as part of the stack even without popup logic.
// The key removes such strays, spares the one named GetCoin, and then turns to whatever is on top.
TEST_F(PopupManagerTest, TheBackKeyFirstRemovesStrayChildrenButKeepsCoinGains) {
  manager->OnClickShopMainButton();
  world->CreateObject("Pop_RewardExcption", &manager->GetObject());
  world->CreateObject("GetCoin", &manager->GetObject());
  world->CreateObject("Stray", &manager->GetObject());
  manager->OnBackKey();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Popup_Shop_Main", "GetCoin"}));
  EXPECT_TRUE(journal.empty()) << "the coin-gain popup on top has no popup logic: left alone";
}

// The journal shows closing from the top down: the rating popup first, then the shop. Effect has
// no popup logic and so leaves no entry.
TEST_F(PopupManagerTest, GamePauseClosesEveryPopupFromTheLastThenOpensThePause) {
  list->Set(EPopup::Popup_Rate_Us, Journal("Popup_Rate_Us"));
  manager->OnClickShopMainButton();
  manager->OnClickRateUs(1);
  world->CreateObject("Effect", &manager->GetObject());
  manager->OnGamePause();
  EXPECT_EQ(journal, (Events{"Popup_Rate_Us.off", "Popup_Shop_Main.off"}));
  EXPECT_EQ(StackNames().back(), "Popup_GamePause");
}

// The stage controller without its stage start.
class IdleStage : public StageManager {
 protected:
  // Leaves out the stage's own start, so whether play has begun depends on SetMoveAble alone.
  void Start() override {}
};

TEST_F(PopupManagerTest, LeavingTheAppPausesOnlyOncePlayHasBegun) {
  // The pause on leaving needs the back-key popup to be the pause popup, so all four rows share
  // this setting.
  manager->BackKeyPop = list->Get(EPopup::Popup_GamePause);
  struct Case {
    const char* name;
    bool stage, playing, popupOpen;
    bool pauses;
  } cases[] = {{"before the first frame of play", true, false, false, false},
               {"in play", true, true, false, true},
               {"in play under a popup", true, true, true, false},
               {"outside a stage", false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (engine::Object* o : manager->Popups()) world->Destroy(o);
    // Lets the destroyed popups go before the next row sets up its own stage and stack.
    Frame();
    engine::Object* holder = c.stage ? world->CreateObject("Stage") : nullptr;
    if (holder) holder->AddComponent<IdleStage>()->SetMoveAble(c.playing);
    if (c.popupOpen) manager->OnClickShopMainButton();
    Frame();
    world->NotifyApplicationPause(true);
    const auto names = StackNames();
    // Counts by name because the row with an open popup has the shop on the stack, so the size
    // alone would not tell.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Popup_GamePause"), c.pauses ? 1 : 0);
    if (holder) world->Destroy(holder);
    Frame();
  }
}

// Neither closes the shop nor opens the pause: the flag stops the whole call, not just its last
// step.
TEST_F(PopupManagerTest, GamePauseIsIgnoredDuringAnItemAnimation) {
  manager->OnClickShopMainButton();
  manager->SetisItemAnimation(true);
  manager->OnGamePause();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_Shop_Main"});
}

TEST_F(PopupManagerTest, CongratulationClearClosesThePauseAtOnceAndSparesTheLoadingPicture) {
  manager->OnClickShopMainButton();
  manager->OnGamePause();
  engine::Object* loading = world->CreateObject("Popup_LoadingTutorial", &manager->GetObject());
  loading->AddComponent<PopupLoadingTutorial>();
  // Drops the entry from OnGamePause, which had already asked the first shop popup to close.
  journal.clear();
  manager->OnClickShopMainButton();
  manager->OnCongratulationClear();
  // Read from the top down: the second shop, then the pause with its close-at-once flag set, then
  // the first shop. The loading picture sits between the second shop and the pause and is skipped.
  EXPECT_EQ(journal, (Events{"Popup_Shop_Main.off", "Popup_GamePause.off-at-once", "Popup_Shop_Main.off"}))
      << "the loading picture was not asked to close";
  EXPECT_FALSE(loading->IsDestroyed());
  EXPECT_EQ(StackNames().back(), "Popup_CongratulationClear");
}

TEST_F(PopupManagerTest, UnLockTouchClosesTheCongratulationAndFreesTheBackKey) {
  manager->OnClickShopMainButton();
  manager->OnCongratulationClear();
  manager->SetIsStageClear(true);
  // Opening the congratulation asked the shop to close, and that entry would hide what UnLockTouch
  // does by itself.
  journal.clear();
  manager->UnLockTouch();
  // The shop lies under the congratulation and is not asked to close.
  EXPECT_EQ(journal, (Events{"Popup_CongratulationClear.off"}));
  EXPECT_FALSE(manager->IsStageClear());
}

struct WeeklyCase {
  const char* name;
  int storedDaysAgo;  // -1: never shown
  bool opens;
  bool streakReset;
};

class WeeklyBonusTest : public PopupManagerTest, public testing::WithParamInterface<WeeklyCase> {};

TEST_P(WeeklyBonusTest, OpensOncePerDayAndRestartsTheWeekAfterASkippedDay) {
  PlayerData* data = PlayerData::Create(*world);
  // Any value but zero would do: it makes a restart to 0 distinct from a week that is kept at 4.
  data->SetWeeklyXDay(4);
  const WeeklyCase& c = GetParam();
  if (c.storedDaysAgo >= 0) {
    data->SetDailyYear(2026);
    data->SetDailyMonth(3);
    // Gives days 10, 9 and 8, all in the same month, so no row crosses a month boundary.
    data->SetDailyDay(10 - c.storedDaysAgo);
  }
  engine::Object* popup = manager->CallWeeklyBonus();
  EXPECT_EQ(popup != nullptr, c.opens);
  // A bonus never shown before opens without restarting the week. Of the four rows, just the gap
  // of two days brings the count to 0.
  EXPECT_EQ(data->WeeklyXDay(), c.streakReset ? 0 : 4);
  if (c.opens) {
    EXPECT_EQ(data->DailyDay(), 10) << "today is stored";
    // Opening has stored today's date, so the second call sees the same day and returns null.
    EXPECT_EQ(manager->CallWeeklyBonus(), nullptr) << "a second call the same day";
  }
}

INSTANTIATE_TEST_SUITE_P(Days, WeeklyBonusTest,
                         testing::Values(WeeklyCase{"NeverShown", -1, true, false},
                                         WeeklyCase{"ShownToday", 0, false, false},
                                         WeeklyCase{"ShownYesterday", 1, true, false},
                                         WeeklyCase{"TwoDaysAgo", 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupManagerTest, WeeklyBonusWithoutPlayerDataIsNothing) {
  EXPECT_EQ(manager->CallWeeklyBonus(), nullptr);
}

// Follows one item number through the states: without player data nothing opens, with none held
// the buy popup opens, with one held the use popup opens. Each popup has its own number on the
// manager.
TEST_F(PopupManagerTest, UseItemOpensTheUsePopupWhenHeldAndTheBuyPopupOtherwise) {
  manager->OnClickUseItem(2);
  EXPECT_TRUE(StackNames().empty()) << "no player data: nothing";
  PlayerData* data = PlayerData::Create(*world);
  manager->OnClickUseItem(2);
  EXPECT_EQ(StackNames().back(), "Popup_ItemBuy");
  EXPECT_EQ(manager->BuyItemNumber(), 2);
  // Item 2 is the one backed by this count, so raising it to 1 switches the same call from buying
  // to using.
  data->SetItemLightningBall(1);
  manager->OnClickUseItem(2);
  EXPECT_EQ(StackNames().back(), "Popup_ItemUse");
  EXPECT_EQ(manager->UseItemNumber(), 2);
  size_t before = StackNames().size();
  manager->OnClickUseItem(7);
  EXPECT_EQ(StackNames().size(), before) << "not a use-item";
}

TEST_F(PopupManagerTest, CombosFromSixCreateEffectsOutsideTheStack) {
  engine::Object* parent = world->CreateObject("Canvas");
  // The effects are created under the manager's parent, beside the manager, so it needs a parent
  // here. The manager itself is child 0.
  manager->GetObject().SetParent(parent);
  for (EPopup slot : {EPopup::Popup_Combo_Nice, EPopup::Popup_Combo_Perfect, EPopup::Popup_Combo_Fantastic})
    list->Set(slot, {PopupList::SlotName(slot), [](engine::Object&) {}});
  // Below six nothing is created, so the manager stays the only child. After that 6 gives Nice, 7
  // gives Perfect and 12 gives Fantastic.
  manager->OnComboPop(5);
  EXPECT_EQ(parent->ChildCount(), 1);
  manager->OnComboPop(6);
  manager->OnComboPop(7);
  manager->OnComboPop(12);
  // Stops the test if an effect is missing, as the lines below index children 1 to 3.
  ASSERT_EQ(parent->ChildCount(), 4);
  EXPECT_EQ(parent->Child(1)->Name(), "Popup_Combo_Nice");
  EXPECT_EQ(parent->Child(2)->Name(), "Popup_Combo_Perfect");
  EXPECT_EQ(parent->Child(3)->Name(), "Popup_Combo_Fantastic");
  EXPECT_TRUE(StackNames().empty());
}

// The count runs 0, 1, 2, 1, 0: an extra release at zero is ignored, and the shade stays on until
// as many releases as requests have come.
TEST_F(PopupManagerTest, NotchCountFollowsTheCallsAndNeverGoesBelowZero) {
  auto* shade = world->CreateObject("Notch")->AddComponent<NotchHighlight>();
  manager->notchHighlights.emplace_back(shade);
  manager->SetNotchHighlight(false);
  EXPECT_EQ(manager->notchCount, 0);
  manager->SetNotchHighlight(true);
  manager->SetNotchHighlight(true);
  EXPECT_TRUE(shade->isPopupActive);
  manager->SetNotchHighlight(false);
  EXPECT_TRUE(shade->isPopupActive);
  manager->SetNotchHighlight(false);
  EXPECT_FALSE(shade->isPopupActive);
}

TEST_F(PopupManagerTest, CoinCountersAreListedOnceAndTheHighestActiveOtherIsChosen) {
  auto* own = world->CreateObject("Own")->AddComponent<FakeCounter>();
  auto* low = world->CreateObject("Low")->AddComponent<FakeCounter>();
  auto* high = world->CreateObject("High")->AddComponent<FakeCounter>();
  low->GetObject().SetLocalPosition(engine::Vec2{0, 1});
  high->GetObject().SetLocalPosition(engine::Vec2{0, 5});
  // Passes own a second time at the end; the list still has three entries, and own is later
  // refreshed and fixed once, not twice.
  for (CoinCounter* c : {static_cast<CoinCounter*>(own), static_cast<CoinCounter*>(low),
                         static_cast<CoinCounter*>(high), static_cast<CoinCounter*>(own)})
    manager->GoldAdd(c);
  EXPECT_EQ(manager->Golds().size(), 3u);
  // The counter passed in is left out of the search. Of the other two, High at height 5 wins over
  // Low at 1.
  EXPECT_EQ(manager->GetGold(own), high);
  // An inactive counter is passed over in the search but stays on the list.
  high->GetObject().SetActive(false);
  EXPECT_EQ(manager->GetGold(own), low);
  low->GetObject().SetActive(false);
  EXPECT_EQ(manager->GetGold(own), own) << "only inactive others: the one passed in";
  manager->GoldRefresh();
  manager->GoldFix();
  EXPECT_EQ(own->synced, 1);
  EXPECT_EQ(own->fixed, 1);
  manager->GoldRemove(low);
  EXPECT_EQ(manager->Golds().size(), 2u);
}

TEST_F(PopupManagerTest, TheSupportMailSendsSpacesAsPercentTwentyAndEncodesLineBreaks) {
  // A real plus becomes %2B, so it can't be mistaken for a space, and the accented letter is
  // encoded as its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(PopupManager::EscapeURL("a b+c\n\u00e9"), "a%20b%2Bc%0A%C3%A9");
  std::string url = PopupManager::ServiceCenterURL();
  // rfind from position 0 tests for a prefix. The text after it depends on the device, so the test
  // checks the start, one heading and the end rather than the whole address.
  EXPECT_EQ(url.rfind("mailto:" + OutsideLinks::SupportMail +
                          "?subject=Paddlenova%20Cs%20Report&body=_____%0A%0ADevice%20Model%20%3A%20",
                      0),
            0u)
      << url;
  EXPECT_EQ(url.find('+'), std::string::npos);
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_NE(url.find("%0A%0ADevice%20OS%20%3A%20"), std::string::npos);
  // Two line breaks of three characters each and five underscores make the 11 characters compared.
  EXPECT_EQ(url.substr(url.size() - 11), "%0A%0A_____");
}

class SceneChangeTest : public PopupManagerTest {
 protected:
  void SetUp() override {
    PopupManagerTest::SetUp();
    // Scene changes need registered names; the empty loaders keep the tests to the records and the
    // picture number.
    world->Scenes().Register("GameScene", [](engine::World&) {});
    world->Scenes().Register("MainScene", [](engine::World&) {});
    LoadingImageManager::CallLoadingPopup = false;
  }
  void TearDown() override {
    // Both loading values are static, so they are set again here and do not carry over into a
    // later test.
    LoadingImageManager::CallLoadingPopup = false;
    LoadingImageManager::LoadingImageNumber = 100;
    PopupManagerTest::TearDown();
  }
};

// After the second call the records read GameScene now and MainScene before. If the third call
// wrote them again, the scene before would become GameScene as well.
TEST_F(SceneChangeTest, AChangeToTheSameSceneKeepsTheRecords) {
  manager->CallLoadingTutorialPop("MainScene", 3);
  manager->CallLoadingTutorialPop("GameScene", 3);
  EXPECT_EQ(SceneStates::NowSceneName, "GameScene");
  EXPECT_EQ(SceneStates::BeforeSceneName, "MainScene");
  manager->CallLoadingTutorialPop("GameScene", 3);
  EXPECT_EQ(SceneStates::NowSceneName, "GameScene");
  EXPECT_EQ(SceneStates::BeforeSceneName, "MainScene");
}

TEST_F(SceneChangeTest, PictureZeroAsksForARandomPictureFromZeroToNine) {
  std::vector<bool> seen(10, false);
  // With even draws, one given picture is missed in 200 tries with a chance of 0.9 to the power
  // 200, below one in a billion, so the demand that all ten appear is steady.
  for (int i = 0; i < 200; ++i) {
    manager->CallLoadingTutorialPop("GameScene", 0);
    int n = LoadingImageManager::LoadingImageNumber;
    // The two range checks stop the test before n is used as an index into seen.
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 9);
    seen[static_cast<size_t>(n)] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
  // A number other than zero is taken as it is. Zero can still come out of the random choice, but
  // can't be asked for directly.
  manager->CallLoadingTutorialPop("GameScene", 4);
  EXPECT_EQ(LoadingImageManager::LoadingImageNumber, 4);
  manager->OnClickStageSelectScene("");
  EXPECT_EQ(LoadingImageManager::LoadingImageNumber, 4) << "an empty name changes nothing";
}

// Reads what its opener handed over the moment it wakes, as the real popups do.
class ArgumentReader : public engine::Component {
 public:
  std::function<std::string(const PopupManager&)> read;
  std::string* seen = nullptr;
  // Finds the manager through the parent, so the popup has to be created under it. The builder
  // fills read and seen after adding the component, so Awake must not run before the builder has
  // returned: an empty read would throw.
  void Awake() override { *seen = read(*GetObject().Parent()->GetComponent<PopupManager>()); }
};

TEST_F(PopupManagerTest, OpenersHandTheirArgumentsToThePopupsBeforeTheyWake) {
  struct Case {
    EPopup slot;
    std::function<void(PopupManager&)> open;
    std::function<std::string(const PopupManager&)> read;
    std::string expected;
  };
  const Case cases[] = {
      {EPopup::Popup_StageInfo, [](PopupManager& m) { m.OnStageInfo(12); },
       [](const PopupManager& m) { return std::to_string(m.StageInfoNumber()); }, "12"},
      {EPopup::Popup_Roulette, [](PopupManager& m) { m.OnClickRoulette(true); },
       [](const PopupManager& m) { return std::string(m.RouletteDailySpin() ? "daily" : "paid"); }, "daily"},
      {EPopup::GetCoin, [](PopupManager& m) { m.GetCoin(250); },
       [](const PopupManager& m) { return std::to_string(m.CoinGainValue()); }, "250"},
      // The stars come from the stage controller (none here), not the argument.
      {EPopup::Popup_MissionClear, [](PopupManager& m) { m.OnMissionClear(1, 40); },
       [](const PopupManager& m) { return std::to_string(m.ClearCoins()) + "/" + std::to_string(m.ClearStars()); },
       "40/0"},
      {EPopup::Popup_ItemBuy, [](PopupManager& m) { m.OnClickBuyItem(3); },
       [](const PopupManager& m) { return std::to_string(m.BuyItemNumber()); }, "3"},
  };
  for (const Case& c : cases) {
    // Stays in place if the opener creates nothing, which then fails with a readable value.
    std::string seen = "not opened";
    // Holds c and seen by reference, so the slot may be opened only within this pass of the loop.
    // Popup_StageInfo gets a new template before it is opened again below.
    list->Set(c.slot, {PopupList::SlotName(c.slot), [&](engine::Object& root) {
                         auto* reader = root.AddComponent<ArgumentReader>();
                         reader->read = c.read;
                         reader->seen = &seen;
                       }});
    c.open(*manager);
    EXPECT_EQ(seen, c.expected) << PopupList::SlotName(c.slot);
  }
  list->Set(EPopup::Popup_StageInfo, Journal("Popup_StageInfo"));
  // Unlike the shop opener, this one runs OnPopupSetting itself, as the ".on" entry shows.
  manager->OnStageInfo(7);
  EXPECT_EQ(journal, (Events{"Popup_StageInfo.on"})) << "set up by the manager once it has its number";
}

TEST_F(PopupManagerTest, MovePlusFiresTheTriggerOfItsType) {
  // The animator has no states or transitions and no frame is run, so a trigger that was set stays
  // set until the test reads it.
  list->Set(EPopup::Popup_RemainMovePlus,
            {"Popup_RemainMovePlus", [](engine::Object& root) { root.AddComponent<engine::Animator>(); }});
  struct Case {
    int type;
    bool reward, cont;
  };
  // Type 1 sets Reward, type 0 sets Continue and type 3 sets neither. Every pass opens a new
  // popup, so triggers of the one before do not show on the top one.
  for (Case c : {Case{1, true, false}, Case{0, false, true}, Case{3, false, false}}) {
    manager->OnClickMovePlus(c.type);
    auto* a = manager->TopPopup()->GetComponent<engine::Animator>();
    EXPECT_EQ(a->IsTriggerSet("Reward"), c.reward) << c.type;
    EXPECT_EQ(a->IsTriggerSet("Continue"), c.cont) << c.type;
  }
}

TEST_F(PopupManagerTest, TheRewardExceptionOpensOnlyOverAnEmptyStack) {
  list->Set(EPopup::Pop_RewardExcption, {"Pop_RewardExcption", [](engine::Object&) {}});
  manager->OnClickShopMainButton();
  manager->ExceptionPopup();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Popup_Shop_Main"});
  // No frame runs before the next call, so a destroyed popup stops counting as part of the stack
  // at once.
  world->Destroy(manager->TopPopup());
  manager->ExceptionPopup();
  EXPECT_EQ(StackNames(), std::vector<std::string>{"Pop_RewardExcption"});
}

TEST_F(PopupManagerTest, StageNumberInputIsStored) {
  manager->InputStageNumber(37);
  // The number is kept in a static and is read here without going through the manager.
  EXPECT_EQ(StageStatus::StageNumber, 37);
}

}  // namespace
}  // namespace game
