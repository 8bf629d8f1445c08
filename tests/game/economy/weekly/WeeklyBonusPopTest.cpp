#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/GetCoinPopup.h"
#include "game/economy/weekly/WeeklyBonusPop.h"
#include "game/economy/weekly/WeeklyBonusWidgets.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

namespace ww = weekly_widgets;
using economy_test::kFrame;

// The real calendar popup on a bare popup manager.
class WeeklyBonusPopTest : public economy_test::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    MakeManager();
    FillWeeklyBonusPopups(*list);
    coin_widgets::FillCoinPopups(*list);
  }

  // Opens the calendar and, unless told otherwise, taps Collect half a
  // second later as a player would.
  WeeklyBonusPop* Open(int streak, bool tap = true) {
    if (data) data->SetWeeklyXDay(streak);
    engine::Object* o = manager->CallWeeklyBonus();
    if (!data) o = manager->Open(EPopup::Popup_WeeklyBonus);
    if (!o) return nullptr;
    popupObject = o;
    Frame();
    auto* pop = o->GetComponent<WeeklyBonusPop>();
    if (pop && tap) {
      Run(0.5f);
      TapCollect(*pop);
    }
    return pop;
  }
  static void TapCollect(WeeklyBonusPop& pop) {
    ASSERT_NE(pop.ConfirmButton, nullptr);
    auto* button = pop.ConfirmButton->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->Click();
  }
  static std::string Collected(const WeeklyBonusPop& pop) {
    std::string shown;
    for (const auto& amount : pop.CollectedAmounts)
      if (amount && amount->GetObject().ActiveSelf()) shown += (shown.empty() ? "" : " ") + amount->GetText();
    return shown;
  }
  bool PopupGone() const { return !popupObject || popupObject->IsDestroyed(); }
  int CoinPopups() const {
    int n = 0;
    for (engine::Object* o : manager->Popups())
      if (o->GetComponent<GetCoinPopup>()) ++n;
    return n;
  }
  // Seconds from the tap until the tile has finished turning over.
  static constexpr float kRevealed = 0.55f + 0.1f;

  engine::Ref<engine::Object> popupObject;
};

struct DayCase {
  int streak;
  int storedAfter;
  int gold;  // coins gained
  int bigBalls, lightningBalls, missiles, lives, longBars;
  bool flies;
};

// Opens on each kind of day, lets the whole show run and checks what was
// paid, what was stored and that the popup went away by itself.
TEST_F(WeeklyBonusPopTest, EachDayPaysItsRewardAndCloses) {
  const DayCase cases[] = {
      {0, 1, 100, 0, 0, 0, 0, 0, false},  // coins: no flight
      {1, 2, 0, 1, 0, 0, 0, 0, true},     // a use-item flies out
      {4, 5, 0, 0, 0, 0, 0, 1, true},     // a booster
      {6, 0, 500, 0, 1, 1, 1, 0, true},   // last day: the whole list, then day 1 again
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.streak);
    data = nullptr;
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    MakeData(1000);
    MakeManager();
    FillWeeklyBonusPopups(*list);
    coin_widgets::FillCoinPopups(*list);
    WeeklyBonusPop* pop = Open(c.streak);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(data->WeeklyXDay(), c.storedAfter) << "advanced as soon as it opens";
    EXPECT_EQ(pop->_xDay, c.streak);
    for (int i = 0; i < pop->DayCount(); ++i) {
      const std::string state = pop->DailyBonusItem_Cover[i]->CurrentState();
      const char* expected = i < c.streak ? "On" : i > c.streak ? "Off" : "Idle";
      EXPECT_EQ(state, expected) << i;
    }
    Run(kRevealed);
    EXPECT_EQ(pop->getItem->GetObject().ActiveSelf(), c.flies && c.streak != 6);
    if (c.streak == 6) {
      for (auto& item : pop->LastGetItem) EXPECT_TRUE(item->IsMoving());
    }
    Run(4.0f);
    EXPECT_EQ(data->Gold(), 1000 + c.gold);
    EXPECT_EQ(data->ItemBigBall(), c.bigBalls);
    EXPECT_EQ(data->ItemLightningBall(), c.lightningBalls);
    EXPECT_EQ(data->ItemMissile(), c.missiles);
    EXPECT_EQ(data->BoosterLife(), c.lives);
    EXPECT_EQ(data->BoosterLongBar(), c.longBars);
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(data->WeeklyXDay(), c.storedAfter);
  }
}

TEST_F(WeeklyBonusPopTest, ACoinDayPaysAtTheRevealAndClosesOnePointThreeSecondsLater) {
  MakeData(0);
  WeeklyBonusPop* pop = Open(2);  // 200 coins
  ASSERT_NE(pop, nullptr);
  Run(kRevealed);
  EXPECT_EQ(data->Gold(), 200);
  EXPECT_TRUE(pop->_isGetCoin);
  EXPECT_FALSE(pop->getItem->GetObject().ActiveSelf());
  EXPECT_EQ(CoinPopups(), 1);
  EXPECT_FALSE(pop->ConfirmButton->ActiveSelf());
  Run(1.1f);
  EXPECT_FALSE(PopupGone()) << "not before 1.3 s";
  Run(1.5f);
  EXPECT_TRUE(PopupGone());
  EXPECT_EQ(data->Gold(), 200);
}

TEST_F(WeeklyBonusPopTest, TheBackKeyWaitsForTheShowAndNeverPaysTwice) {
  MakeData(0);
  WeeklyBonusPop* pop = Open(1);  // one big ball
  ASSERT_NE(pop, nullptr);
  pop->PressedBackKey();  // before the reveal
  Run(kRevealed + 0.3f);
  ASSERT_TRUE(pop->getItem->IsMoving());
  pop->PressedBackKey();  // during the flight
  Frame();
  EXPECT_FALSE(PopupGone());
  EXPECT_EQ(data->ItemBigBall(), 0);
  Run(1.5f);  // landed, settled, paid
  EXPECT_EQ(data->ItemBigBall(), 1);
  ASSERT_FALSE(PopupGone());
  pop->PressedBackKey();  // after collecting
  pop->GetCoinButton();
  Run(3.0f);
  EXPECT_TRUE(PopupGone());
  EXPECT_EQ(data->ItemBigBall(), 1);
}

TEST_F(WeeklyBonusPopTest, CollectDuringTheFlightSkipsItAndPaysOnce) {
  MakeData(0);
  WeeklyBonusPop* pop = Open(3);  // one fire ball
  ASSERT_NE(pop, nullptr);
  Run(kRevealed + 0.2f);
  ASSERT_TRUE(pop->getItem->IsMoving());
  pop->GetCoinButton();
  EXPECT_TRUE(pop->_backKeyable);
  EXPECT_FALSE(pop->getItem->IsMoving()) << "the flight stops";
  EXPECT_EQ(data->ItemFireBall(), 1);
  pop->GetCoinButton();
  Run(3.0f);
  EXPECT_EQ(data->ItemFireBall(), 1);
  EXPECT_TRUE(PopupGone());
}

TEST_F(WeeklyBonusPopTest, CollectBeforeTheRevealOpensTheTileAtOnce) {
  MakeData(0);
  WeeklyBonusPop* pop = Open(6);
  ASSERT_NE(pop, nullptr);
  pop->GetCoinButton();
  EXPECT_EQ(data->Gold(), 500);
  EXPECT_EQ(data->BoosterLife(), 1);
  for (engine::Graphic* g :
       pop->DailyBonusItem_Cover[6]->GetObject().GetComponentsInChildren<engine::Graphic>(true))
    EXPECT_EQ(g->GetColor().a, 0);
  // Watched through references: the popup is freed once it has gone.
  const auto lastItems = pop->LastGetItem;
  Run(3.0f);
  EXPECT_TRUE(PopupGone());
  for (const auto& item : lastItems) EXPECT_FALSE(item) << "gone with the popup";
  EXPECT_EQ(data->Gold(), 500);
  EXPECT_EQ(data->ItemMissile(), 1);
}

TEST_F(WeeklyBonusPopTest, ClosingAfterTheRewardIsOfferedPaysIt) {
  MakeData(0);
  WeeklyBonusPop* pop = Open(1);
  ASSERT_NE(pop, nullptr);
  pop->GetReward();
  EXPECT_TRUE(pop->ConfirmButton->ActiveSelf());
  pop->PressedBackKey();
  EXPECT_EQ(data->ItemBigBall(), 1);
  Run(3.0f);
  EXPECT_TRUE(PopupGone());
  EXPECT_EQ(data->ItemBigBall(), 1);
}

TEST_F(WeeklyBonusPopTest, AStreakOutsideTheCalendarStartsAtDayOne) {
  const int streaks[] = {7, 40, -3};
  for (int streak : streaks) {
    SCOPED_TRACE(streak);
    data = nullptr;
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    MakeData(0);
    MakeManager();
    FillWeeklyBonusPopups(*list);
    WeeklyBonusPop* pop = Open(streak);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->_xDay, 0);
    EXPECT_EQ(data->WeeklyXDay(), 1);
  }
}

TEST_F(WeeklyBonusPopTest, WithoutPlayerDataNothingIsSetOrPaidAndItStillCloses) {
  WeeklyBonusPop* pop = Open(0);
  ASSERT_NE(pop, nullptr);
  for (auto& cover : pop->DailyBonusItem_Cover) EXPECT_EQ(cover->CurrentState(), "Idle");
  Run(kRevealed + 3.0f);
  EXPECT_TRUE(PopupGone());
  EXPECT_EQ(CoinPopups(), 0);
}

struct TapCase {
  int streak;
  int goldAfter;
  const char* collected;  // amounts shown once paid
  float paidAfter;        // seconds from the tap until paid
};

// Nothing moves until the player taps Collect; after the tap the tile turns
// over, the reward is paid, the popup says what was paid and closes.
TEST_F(WeeklyBonusPopTest, TheCalendarWaitsForTheTapThenSaysWhatWasCollected) {
  const TapCase cases[] = {
      {0, 100, "+100", 0.7f},              // coins: paid at the reveal
      {1, 0, "x1", 2.3f},                  // a big ball after its flight
      {6, 500, "+500 x1 x1 x1", 2.3f},     // the last day's whole list
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.streak);
    data = nullptr;
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    MakeData(0);
    MakeManager();
    FillWeeklyBonusPopups(*list);
    coin_widgets::FillCoinPopups(*list);
    WeeklyBonusPop* pop = Open(c.streak, false);
    ASSERT_NE(pop, nullptr);
    Run(5.0f);
    // Before the tap: waiting, nothing paid, nothing said.
    EXPECT_FALSE(pop->RevealStarted());
    EXPECT_EQ(pop->DailyBonusItem_Cover[c.streak]->CurrentState(), "Idle");
    EXPECT_FALSE(pop->_isGetCoin);
    EXPECT_TRUE(pop->ConfirmButton->ActiveSelf());
    EXPECT_FALSE(pop->CollectedPanel->ActiveSelf());
    EXPECT_EQ(data->Gold(), 0);
    pop->PressedBackKey();
    Frame();
    EXPECT_FALSE(PopupGone()) << "the back key waits for the tap too";
    TapCollect(*pop);
    EXPECT_TRUE(pop->RevealStarted());
    Run(c.paidAfter);
    // After the tap: paid, said, the button gone, closing on its own.
    EXPECT_TRUE(pop->_isGetCoin);
    EXPECT_EQ(data->Gold(), c.goldAfter);
    EXPECT_FALSE(pop->ConfirmButton->ActiveSelf());
    EXPECT_TRUE(pop->CollectedPanel->ActiveSelf());
    EXPECT_EQ(Collected(*pop), c.collected);
    Run(2.5f);
    EXPECT_TRUE(PopupGone());
  }
}

// The flight on its own: the curves' shape, the picture's fit and the end.
struct FlightCase {
  engine::Vec2 start;
  float outTangent, inTangent;
};

TEST_F(WeeklyBonusPopTest, TheFlightCurvesBendTowardsTheStartSide) {
  const FlightCase cases[] = {{{300, -200}, -6, 2}, {{-300, -200}, 6, -2}, {{40, 100}, 6, -2}};
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.start.x);
    engine::Object* holder = world->CreateObject("Holder");
    engine::Object* o = world->CreateObject("Item", holder);
    o->SetLocalPosition(engine::Vec2{40, 100});
    auto* item = o->AddComponent<WeeklyGetItem>();
    auto* picture = world->CreateObject("Picture", o)->AddComponent<engine::Image>();
    picture->GetObject().SetLocalRotation(30);
    item->_mImage = picture;
    item->_mText = MakeText(*o);
    item->StartMove(ww::kRewardPictures[1], 3, c.start, 0.6f);
    EXPECT_EQ(item->_mText->GetText(), "3");
    engine::Vec2 size = picture->GetObject().Size();
    EXPECT_NEAR(std::max(size.x, size.y), 120, 0.01f) << "fitted into 200 x 0.6";
    EXPECT_EQ(picture->GetObject().LocalRotation(), 0);
    const auto& kx = item->Curve_X.Keys();
    ASSERT_EQ(kx.size(), 2u);
    EXPECT_EQ(kx[0].outTangent, c.outTangent);
    EXPECT_EQ(kx[1].inTangent, c.inTangent);
    EXPECT_EQ(item->Curve_Y.Keys()[0].outTangent, 5);
    EXPECT_EQ(o->LocalPosition().x, c.start.x);
    Run(0.08f);
    EXPECT_EQ(o->LocalPosition().x, c.start.x) << "still for the first 0.1 s";
    Run(0.9f);
    EXPECT_FALSE(item->IsMoving());
    EXPECT_EQ(o->LocalPosition().x, 40);
    EXPECT_EQ(o->LocalPosition().y, 100);
  }
}

}  // namespace
}  // namespace game
