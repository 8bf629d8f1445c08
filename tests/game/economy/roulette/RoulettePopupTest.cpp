// The prize wheel: the day gate of its spins, the draw, where the wheel
// stops and what it pays, the video spin and closing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/economy/roulette/RoulettePopup.h"
#include "game/economy/roulette/RouletteWidgets.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::kFrame;
using platform::ads::AdKit;
using platform::ads::AdScreen;
using platform::ads::RewardedVideo;

class RoulettePopupTest : public economy_test::EconomyFixture {
 protected:
  // Network state and ad kit are shared by the whole process, so each test sets them here and
  // TearDown puts them back. A test may therefore go offline without restoring the network itself.
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    engine::Device::SetNetworkReachable(true);
    AdKit::Reset();
    MakeData(0);
    MakeManager();
    FillRoulettePopups(*list);
    FillStartOfStagePopups(*list);
    list->Set(EPopup::Popup_NotRewardedAds, NotRewardedAdsTemplate());
    Frame();
  }
  void TearDown() override {
    // The world goes first, so that no popup or ads manager is still alive when the ad kit under
    // it is reset.
    world.reset();
    AdKit::Reset();
    engine::Device::SetNetworkReachable(true);
    EconomyFixture::TearDown();
  }
  // The argument tells the popup whether the free spin is used, which decides between the spin
  // button and the video offer. Returns null when the top popup is not the wheel.
  RoulettePopup* Open(bool dailyUsed) {
    manager->OnClickRoulette(dailyUsed);
    Frame();
    engine::Object* top = manager->TopPopup();
    return top ? top->GetComponent<RoulettePopup>() : nullptr;
  }
  // Compares the pointer with the popups that are open and never follows it, so it may be asked
  // about a popup that has already been destroyed.
  bool IsOpen(RoulettePopup* popup) const {
    for (engine::Object* o : manager->Popups())
      if (o->GetComponent<RoulettePopup>() == popup) return true;
    return false;
  }
  // Every stock the wheel pays, coins first.
  std::vector<int> Stocks() const {
    // The order is that of the slots: slot k pays the entry k - 1. Lightning ball comes before
    // fire ball, and the rows of paid below rely on it.
    return {data->Gold(),          data->ItemBigBall(),    data->ItemLightningBall(), data->ItemFireBall(),
            data->ItemMissile(),   data->BoosterLongBar(), data->BoosterLife(),       data->BoosterThreeBall()};
  }
  // Clicks the real button, then gives the popup half a second to react. The assertion ends this
  // helper and not the test that called it.
  void Collect(RoulettePopup* popup) {
    ASSERT_TRUE(popup->GetItemButton->ActiveSelf());
    popup->GetItemButton->GetComponent<engine::Button>()->Click();
    Run(0.5f);
  }
};

struct GateCase {
  const char* name;
  int y, m, d;  // stored stamp (0: never)
  bool dailyUsed, adsUsed;
  engine::LocalDateTime now;
  bool dailyAfter, adsAfter;
  bool buttonShown;
};

// A later calendar day clears both flags, however little time has passed: 23:59 and 0:01 lie on
// different days. An earlier date clears nothing, so setting the clock back gives no new spin. New
// Year shows that the year counts before month and day, since January 1 is smaller than December
// 31 in both. The button hides when both spins are used.
TEST_F(RoulettePopupTest, TheLobbyButtonResetsTheSpinsOnANewCalendarDayOnly) {
  const GateCase cases[] = {
      {"never", 0, 0, 0, false, false, {2026, 3, 10, 12, 0, 0}, false, false, true},
      {"same day, both used", 2026, 3, 10, true, true, {2026, 3, 10, 23, 59, 0}, true, true, false},
      {"same day, free used", 2026, 3, 10, true, false, {2026, 3, 10, 8, 0, 0}, true, false, true},
      {"just after midnight", 2026, 3, 10, true, true, {2026, 3, 11, 0, 1, 0}, false, false, true},
      {"video used yesterday", 2026, 3, 9, false, true, {2026, 3, 10, 9, 0, 0}, false, false, true},
      {"new year", 2025, 12, 31, true, true, {2026, 1, 1, 0, 0, 30}, false, false, true},
      {"clock set back a day", 2026, 3, 11, true, true, {2026, 3, 10, 12, 0, 0}, true, true, false},
      {"clock set back a year", 2027, 1, 1, true, false, {2026, 3, 10, 12, 0, 0}, true, false, true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    data->SetRouletteYear(c.y), data->SetRouletteMonth(c.m), data->SetRouletteDay(c.d);
    data->SetIsDailyRoulette(c.dailyUsed);
    data->SetIsAdsRoulette(c.adsUsed);
    // The date is set before the button is built, because the button's first frame compares it
    // with the stored stamp.
    now = c.now;
    RouletteStatus* status = roulette_widgets::BuildRouletteButton(*world->CreateObject("Lobby"), {0, 0});
    Frame();
    EXPECT_EQ(data->IsDailyRoulette(), c.dailyAfter);
    EXPECT_EQ(data->IsAdsRoulette(), c.adsAfter);
    EXPECT_EQ(status->_isDailayRoulette, c.dailyAfter);
    EXPECT_EQ(status->GetObject().ActiveSelf(), c.buttonShown);
    // Unchanged flags with a stored stamp mean that the gate stayed closed. The "never" case
    // changes no flag either but has year 0, so it belongs to the other branch and must get
    // today's stamp.
    if (c.dailyAfter == c.dailyUsed && c.adsAfter == c.adsUsed && c.y != 0) {
      EXPECT_EQ(data->RouletteDay(), c.d) << "a closed gate keeps its stamp";
    } else {
      EXPECT_EQ(data->RouletteYear(), c.now.year);
      EXPECT_EQ(data->RouletteMonth(), c.now.month);
      EXPECT_EQ(data->RouletteDay(), c.now.day);
    }
    // The old button is removed before the next case changes the store, so that a single button
    // reacts to it.
    world->Destroy(&status->GetObject());
    Frame();
  }
}

TEST_F(RoulettePopupTest, OfflineTheButtonGoesOnceTheFreeSpinIsUsed) {
  engine::Device::SetNetworkReachable(false);
  RouletteStatus* status = roulette_widgets::BuildRouletteButton(*world->CreateObject("Lobby"), {0, 0});
  Frame();
  EXPECT_TRUE(status->GetObject().ActiveSelf());
  // The video spin needs the network, so offline nothing is left to offer once the free spin is
  // gone.
  data->SetIsDailyRoulette(true);
  Frame();
  EXPECT_FALSE(status->GetObject().ActiveSelf());
}

// The draw s runs from 0 to the sum of the weights. Slots count from 1, and 0 means that no slot
// has any weight.
struct DrawCase {
  std::vector<float> weights;
  float s;
  int slot;
};

TEST_F(RoulettePopupTest, TheDrawWalksTheWeightsAndSkipsEmptySlots) {
  // The winner is the first slot whose running sum exceeds s. With eight weights of 1, a draw of
  // 2.5 passes 1 and 2 and stops at 3, slot 3, while 3.0 is not below that sum and goes on to slot
  // 4. With 5, 0, 5 a draw of 5.0 passes the empty slot 2 as well, since its sum is still 5.
  const DrawCase cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 0}, 0.0f, 1},
      {{1, 0, 0, 0, 0, 0, 0, 0}, 0.999f, 1},
      {{1, 0, 0, 0, 0, 0, 0, 0}, 1.0f, 1},  // the whole sum: last slot with weight
      {{0, 0, 2, 0, 0, 0, 0, 0}, 0.0f, 3},  // a zero weight never wins, even at 0
      {{1, 1, 1, 1, 1, 1, 1, 1}, 2.5f, 3},
      {{1, 1, 1, 1, 1, 1, 1, 1}, 3.0f, 4},
      {{1, 1, 1, 1, 1, 1, 1, 0}, 7.0f, 7},
      {{5, 0, 5, 0, 0, 0, 0, 0}, 5.0f, 3},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0f, 0},
  };
  for (const DrawCase& c : cases)
    EXPECT_EQ(roulette_rules::SlotOfDraw(c.weights, c.s), c.slot) << "draw " << c.s;
}

// The slot under the pointer, as the wheel's art lays them out: slot k
// while the rotation lies between 45 k and 45 (k + 1) degrees.
int SlotShown(float rotation) {
  float a = std::fmod(rotation, 360.0f);
  // The remainder keeps the sign of the rotation, so a negative one is brought into the range from
  // 0 to 360.
  if (a < 0) a += 360;
  int k = static_cast<int>(a / 45.0f);
  // The first 45 degrees belong to slot 8: a rotation of 20 gives k = 0 and so slot 8, and 50
  // gives slot 1.
  return k == 0 ? 8 : k;
}

TEST_F(RoulettePopupTest, TheWheelStopsInsideTheSlotItPaysAndPaysWhatTheSlotShows) {
  // What each slot pays, by the stocks of Stocks().
  const int paid[8][8] = {
      {1000, 0, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 0, 0, 0, 0, 0},
      {0, 0, 0, 1, 0, 0, 0, 0},    {0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 3, 0, 0},
      {0, 0, 0, 0, 0, 0, 2, 0},    {0, 0, 0, 0, 0, 0, 0, 1},
  };
  const char* pictures[8] = {"art/coin.svg",
                             "art/items/item_bigball.svg",
                             "art/items/item_lightningball.svg",
                             "art/items/item_fireball.svg",
                             "art/items/item_missile.svg",
                             "art/drops/drop_longbar.svg",
                             "art/drops/drop_life.svg",
                             "art/drops/drop_threeball.svg"};
  const int amounts[8] = {1000, 2, 2, 1, 1, 3, 2, 1};
  std::vector<bool> seen(8, false);
  // Fixed seeds make every run alike; the check after the loop proves that these forty reach all
  // eight slots.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    // The spin of the round before has set the flag; it is cleared so that finding it set below
    // proves this spin did it.
    data->SetIsDailyRoulette(false);
    RoulettePopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->deg, 45.0f);
    std::vector<int> before = Stocks();
    // The prize is booked on the press, before the wheel has moved. The stocks are therefore
    // compared without a frame in between, and the turning merely shows a result that is already
    // fixed.
    popup->OnClickButtonSpin();
    const int slot = popup->LastSlot();
    // The slot is used as an index into the tables, so a value outside 1 to 8 has to end the test.
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, 8);
    seen[static_cast<size_t>(slot - 1)] = true;
    std::vector<int> after = Stocks();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(after[i] - before[i], paid[slot - 1][i]) << "paid at once, stock " << i;
    EXPECT_TRUE(data->IsDailyRoulette());
    // After 4.6 seconds the wheel has stopped and the button that Collect presses is up.
    Run(4.6f);
    const float rotation = popup->RouletteBase->LocalRotation();
    EXPECT_EQ(SlotShown(rotation), slot) << rotation;
    // The stop keeps 5 degrees away from both borders of its 45 degree slot.
    const float inside = std::fmod(rotation, 45.0f);
    EXPECT_GE(inside, 5.0f) << "off the border";
    EXPECT_LE(inside, 40.0f) << "off the border";
    EXPECT_GE(rotation, 720.0f);
    // The largest stop is slot 8 after three turns: 3 x 360 + 8 x 45 + 40 = 1480.
    EXPECT_LE(rotation, 1480.0f);
    // The face under the pointer is the prize that was paid.
    RouletteItemStatus* face = popup->RouletteItems_Info[static_cast<size_t>(slot - 1)].get();
    EXPECT_EQ(face->GetImage(), pictures[slot - 1]);
    EXPECT_EQ(face->GetIntValue(), amounts[slot - 1]);
    EXPECT_EQ(popup->animationGetItem->mImage->Picture(), pictures[slot - 1]);
    EXPECT_EQ(popup->animationGetItem->mText->GetText(), "x" + std::to_string(amounts[slot - 1]));
    Collect(popup);
    EXPECT_FALSE(popup->isSpining);
    ASSERT_TRUE(IsOpen(popup)) << "the video offer follows the free spin";
    EXPECT_TRUE(popup->MoreAdsButton->ActiveSelf());
    popup->OffPopupSetting();
    Run(0.5f);
    EXPECT_FALSE(IsOpen(popup));
  }
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(seen[static_cast<size_t>(i)]) << "slot " << i + 1 << " never won";
}

TEST_F(RoulettePopupTest, WithOnlyTheFirstSlotWeightedEverySpinPaysItsCoins) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    RoulettePopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    // The weights belong to the opened popup, so they are replaced after each opening. With one
    // weighted slot the seeds vary nothing but the turns and the place inside the slot.
    popup->ItemList = {1, 0, 0, 0, 0, 0, 0, 0};
    const int gold = data->Gold();
    popup->OnClickButtonSpin();
    EXPECT_EQ(popup->LastSlot(), 1);
    EXPECT_EQ(data->Gold(), gold + 1000);
    const float target = popup->TargetAngle();
    // Slot 1 covers 45 to 90 degrees, 50 to 85 without its borders. Two turns add 720, which gives
    // 770 to 805, and three add 1080, which gives 1130 to 1165.
    const bool twoTurns = target >= 770.0f && target <= 805.0f;
    const bool threeTurns = target >= 1130.0f && target <= 1165.0f;
    EXPECT_TRUE(twoTurns || threeTurns) << target;
    Run(4.6f);
    EXPECT_FLOAT_EQ(popup->RouletteBase->LocalRotation(), target);
    Collect(popup);
    popup->OffPopupSetting();
    Run(0.5f);
  }
}

TEST_F(RoulettePopupTest, ThePopupCannotCloseWhileTheWheelTurns) {
  RoulettePopup* popup = Open(false);
  ASSERT_NE(popup, nullptr);
  popup->OnClickButtonSpin();
  EXPECT_FALSE(popup->X_Button->ActiveSelf());
  Run(1.0f);
  // The back key and a direct close are tried, since hiding the X button stops neither of them.
  manager->OnBackKey();
  popup->OffPopupSetting();
  Run(0.5f);
  EXPECT_TRUE(IsOpen(popup));
  EXPECT_TRUE(popup->isSpining);
  // Read after the first press has paid, so any difference would come from the second one.
  const int gold = data->Gold();
  popup->OnClickButtonSpin();
  EXPECT_EQ(data->Gold(), gold) << "a second press during the spin pays nothing";
  Run(3.6f);
  Collect(popup);
  EXPECT_TRUE(popup->X_Button->ActiveSelf());
  manager->OnBackKey();
  Run(0.5f);
  EXPECT_FALSE(IsOpen(popup)) << "idle again: the back key closes";
}

TEST_F(RoulettePopupTest, OpenedAfterTheFreeSpinItOffersTheVideoOrTheOfflineNote) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online);
    engine::Device::SetNetworkReachable(online);
    RoulettePopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->SpinButton->ActiveSelf());
    EXPECT_EQ(popup->MoreAdsButton->ActiveSelf(), online);
    EXPECT_EQ(popup->MoreNoAdsButton->ActiveSelf(), !online);
    popup->OffPopupSetting();
    Run(0.5f);
  }
  // The network is still off from the last pass, which shows that the free spin doesn't depend on
  // it.
  RoulettePopup* fresh = Open(false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->SpinButton->ActiveSelf());
  EXPECT_FALSE(fresh->MoreAdsButton->ActiveSelf());
}

TEST_F(RoulettePopupTest, TheVideoSpinWaitsForAVideoSpinsOnceWatchedAndThenCloses) {
  // The manager exists, but InitAds comes later, so the first request finds no video and has to
  // wait.
  AdsManager* ads = AdsManager::Create(*world);
  Frame();
  RoulettePopup* popup = Open(true);
  ASSERT_NE(popup, nullptr);
  // No video yet: the waiting popup, then the video as soon as it has loaded.
  popup->OnClickAdsOneMore();
  Frame();
  ASSERT_NE(manager->TopPopup(), nullptr);
  auto* waiting = manager->TopPopup()->GetComponent<NotRewardedAdsPopup>();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->requestRouletteButton.get(), popup);
  EXPECT_TRUE(popup->IsWaitingForVideo());
  ads->InitAds();
  // Loading takes LoadDelay; the extra 0.2 seconds let the waiting popup notice the video and show
  // it.
  Run(AdKit::LoadDelay() + 0.2f);
  auto* video = dynamic_cast<RewardedVideo*>(AdScreen::InFront());
  ASSERT_NE(video, nullptr) << "shown once loaded";
  EXPECT_FALSE(popup->isSpining) << "no spin before the video is watched";
  // Covers the whole video and one interval of the manager's reward check, with 0.1 seconds to
  // spare, before the video is closed.
  Run(RewardedVideo::kLength + AdsManager::kRewardCheckInterval + 0.1f);
  video->Close();
  Run(0.2f);
  EXPECT_TRUE(popup->isSpining);
  EXPECT_TRUE(popup->_ShowAdsSpin);
  EXPECT_TRUE(data->IsAdsRoulette());
  EXPECT_FALSE(popup->MoreAdsButton->ActiveSelf());
  Run(4.6f);
  Collect(popup);
  Run(0.5f);
  // Unlike the free spin, which leaves the popup open with the video offer, this one has no
  // further spin to follow it.
  EXPECT_FALSE(IsOpen(popup)) << "after the video spin the popup closes itself";
}

TEST_F(RoulettePopupTest, WithoutAVideoInFiveSecondsTheWaitFailsAndNoSpinIsGiven) {
  RoulettePopup* popup = Open(true);
  ASSERT_NE(popup, nullptr);
  popup->OnClickAdsOneMore();
  Frame();
  auto* waiting = manager->TopPopup()->GetComponent<NotRewardedAdsPopup>();
  ASSERT_NE(waiting, nullptr);
  // Stops 0.3 seconds short of the limit; the next half second carries the wait 0.2 seconds past
  // it. No ads manager exists in this test, so no video can arrive.
  Run(RoulettePopup::kVideoWaitTime - 0.3f);
  EXPECT_FALSE(waiting->isLoaded);
  Run(0.5f);
  // Here isLoaded says that the wait is over, not that a video is there: it turns true on failure
  // too.
  EXPECT_TRUE(waiting->isLoaded) << "told that loading failed";
  EXPECT_FALSE(popup->isSpining);
  EXPECT_FALSE(data->IsAdsRoulette());

  // Cancelling a second wait stops it: nothing is told later.
  waiting->OffPopupSetting();
  Frame();
  popup->OnClickAdsOneMore();
  Frame();
  // Looked up again, because the first waiting popup was closed and this request opened a new one.
  waiting = manager->TopPopup()->GetComponent<NotRewardedAdsPopup>();
  ASSERT_NE(waiting, nullptr);
  waiting->CancelShowReward();
  EXPECT_FALSE(popup->IsWaitingForVideo());

  // Offline: the notice instead of a wait.
  engine::Device::SetNetworkReachable(false);
  Run(0.2f);
  popup->OnClickAdsOneMore();
  Frame();
  ASSERT_NE(manager->TopPopup(), nullptr);
  auto* notice = manager->TopPopup()->GetComponent<TextLogPopup>();
  ASSERT_NE(notice, nullptr);
}

TEST_F(RoulettePopupTest, WithoutPlayerDataASpinPaysNothingAndTheButtonStaysPut) {
  world->Destroy(&data->GetObject());
  Frame();
  data = nullptr;
  RouletteStatus* status = roulette_widgets::BuildRouletteButton(*world->CreateObject("Lobby"), {0, 0});
  Frame();
  EXPECT_TRUE(status->GetObject().ActiveSelf());
  RoulettePopup* popup = Open(false);
  ASSERT_NE(popup, nullptr);
  popup->OnClickButtonSpin();
  EXPECT_TRUE(popup->isSpining) << "the wheel still turns";
  Run(4.6f);
  // Without a store the prize button still has to appear and take the click.
  Collect(popup);
}

TEST_F(RoulettePopupTest, SlotFacesParseTheirAmounts) {
  struct Case {
    const char* text;
    int value;
  };
  engine::Object* o = world->CreateObject("Face");
  auto* face = o->AddComponent<RouletteItemStatus>();
  face->mText = MakeText(*o);
  // The whole text must be a number that fits an int. Letters before or after the digits, an empty
  // text and 99999999999, which is above 2147483647, all give 0, so a face carries the bare amount
  // and not the "x2" form of the prize animation.
  for (Case c : {Case{"1000", 1000}, Case{"2", 2}, Case{"", 0}, Case{"x2", 0}, Case{"2x", 0},
                 Case{"99999999999", 0}}) {
    face->mText->SetText(c.text);
    EXPECT_EQ(face->GetIntValue(), c.value) << c.text;
  }
}

}  // namespace
}  // namespace game
