/*
 * Runs one set of cases against both daily link gifts, FaceBookCoin and MoreGameCoin, through
 * their common base LinkGiftCoin. A press opens the link at once and, if the gift's day stamp is
 * still open, pays the coins shortly after, hides the badge and opens the coin-gain popup.
 * GiftKind holds what differs between the two: how to add the component, how to press it, its link
 * and its stamp. The date comes from the fixture's now, which the tests move by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game/economy/CoinWidgets.h"
#include "game/economy/GetCoinPopup.h"
#include "game/economy/LinkGiftCoin.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

// The two link gifts behave alike; each case runs for both.
struct GiftKind {
  const char* name;
  std::function<LinkGiftCoin*(engine::Object&)> add;
  std::function<void(LinkGiftCoin&)> press;
  const char* link;  // what the press opens (refused in tests, so logged)
  EDayStamp stamp;
};
// GoogleTest finds this by argument lookup when it prints a parameter, so it must stay in the same
// namespace as GiftKind.
void PrintTo(const GiftKind& c, std::ostream* os) { *os << c.name; }

class LinkGiftCoinTest : public EconomyFixture, public testing::WithParamInterface<GiftKind> {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    MakeManager();
    coin_widgets::FillCoinPopups(*list);
  }
  // A lobby button as a scene start builds it.
  LinkGiftCoin* MakeGift() {
    // Each call builds a new button and points badge at the new button's badge. The gift's fields
    // are filled before the next frame, when it starts and decides whether the badge shows.
    engine::Object* button = world->CreateObject("GiftButton");
    badge = world->CreateObject("Badge", button);
    LinkGiftCoin* gift = GetParam().add(*button);
    gift->PopupManager = &manager->GetObject();
    gift->CoinImage = badge;
    gift->rewardCoin = 100;
    return gift;
  }
  int CoinGainPopups() const {
    int n = 0;
    for (engine::Object* o : manager->Popups()) n += o->GetComponent<GetCoinPopup>() ? 1 : 0;
    return n;
  }
  int LinksOpened() const {
    // The opener refuses the test addresses; the manager says so once a press.
    const std::string line = std::string("could not open the link ") + GetParam().link;
    int n = 0;
    // Counts over the whole log of the test, so the number is a running total: two presses give 2,
    // not 1 after each.
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  }

  engine::Object* badge = nullptr;
};

TEST_P(LinkGiftCoinTest, TheFirstPressOfTheDayPaysAfterAShortDelay) {
  MakeData(30);
  LinkGiftCoin* gift = MakeGift();
  Frame();
  EXPECT_TRUE(badge->ActiveSelf()) << "never collected: the gift waits";
  GetParam().press(*gift);
  EXPECT_EQ(LinksOpened(), 1);
  EXPECT_EQ(data->Gold(), 30) << "paid only once the page is opening";
  Run(0.05f);
  EXPECT_EQ(data->Gold(), 30);
  // Nothing was paid after 0.05 seconds and the gift is paid by 0.15, so the delay must lie
  // between these two.
  Run(0.1f);
  EXPECT_EQ(data->Gold(), 130);
  EXPECT_FALSE(badge->ActiveSelf());
  EXPECT_FALSE(data->IsDayGateOpen(GetParam().stamp));
  EXPECT_EQ(CoinGainPopups(), 1);
  EXPECT_EQ(manager->CoinGainValue(), 100);
}

TEST_P(LinkGiftCoinTest, ASecondPressTheSameDayOpensTheLinkButPaysNothing) {
  MakeData(0);
  LinkGiftCoin* gift = MakeGift();
  Frame();
  GetParam().press(*gift);
  // Three seconds also let the first coin-gain popup end, so a count of zero below means that the
  // second press opened none.
  Run(3.0f);
  ASSERT_EQ(data->Gold(), 100);
  // Eleven hours later but still the same date, so the gift must stay closed.
  now.hour = 23;
  GetParam().press(*gift);
  Run(3.0f);
  EXPECT_EQ(LinksOpened(), 2);
  EXPECT_EQ(data->Gold(), 100);
  EXPECT_EQ(CoinGainPopups(), 0);
}

TEST_P(LinkGiftCoinTest, PressingTwiceBeforeThePaymentPaysOnce) {
  MakeData(0);
  LinkGiftCoin* gift = MakeGift();
  Frame();
  GetParam().press(*gift);
  // The second press comes before any frame, while the first payment is still pending. Paying for
  // each press would give 200.
  GetParam().press(*gift);
  Run(0.5f);
  EXPECT_EQ(data->Gold(), 100);
  EXPECT_EQ(CoinGainPopups(), 1);
}

TEST_P(LinkGiftCoinTest, TheNextDayTheBadgeReturnsAtTheNextSceneStart) {
  MakeData(0);
  LinkGiftCoin* gift = MakeGift();
  Frame();
  GetParam().press(*gift);
  Run(3.0f);
  EXPECT_FALSE(badge->ActiveSelf());
  // Only 12 hours and 5 minutes after the first press: the gift reopens with the date, not after a
  // full day has passed.
  now = {2026, 3, 11, 0, 5, 0};
  // The scene starts again: a new button checks the date.
  world->Destroy(&gift->GetObject());
  // A frame passes so that the old button is gone before the new one is made.
  Frame();
  LinkGiftCoin* next = MakeGift();
  Frame();
  EXPECT_TRUE(badge->ActiveSelf());
  GetParam().press(*next);
  Run(0.5f);
  EXPECT_EQ(data->Gold(), 200);
}

TEST_P(LinkGiftCoinTest, WithoutPlayerDataTheBadgeStaysHiddenAndNothingIsPaid) {
  LinkGiftCoin* gift = MakeGift();
  // Switched on by hand, so that finding it hidden shows the gift's start did it.
  badge->SetActive(true);
  Frame();
  EXPECT_FALSE(badge->ActiveSelf());
  GetParam().press(*gift);
  Run(0.5f);
  EXPECT_EQ(LinksOpened(), 1) << "the page still opens";
  EXPECT_EQ(CoinGainPopups(), 0);
}

// The downcasts in the press functions hold because the same entry's add function made the
// component. The names at the end become part of the test names, so they may contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Gifts, LinkGiftCoinTest,
    testing::Values(
        GiftKind{"VideoChannel",
                 [](engine::Object& o) -> LinkGiftCoin* { return o.AddComponent<FaceBookCoin>(); },
                 [](LinkGiftCoin& g) { static_cast<FaceBookCoin&>(g).OnClickFaceBookButton(); },
                 "test-link:video-channel", EDayStamp::FACEBOOK},
        GiftKind{"MoreGames",
                 [](engine::Object& o) -> LinkGiftCoin* { return o.AddComponent<MoreGameCoin>(); },
                 [](LinkGiftCoin& g) { static_cast<MoreGameCoin&>(g).OnClickMoreGameButton(); },
                 "test-link:developer-page", EDayStamp::MOREGAME}),
    [](const testing::TestParamInfo<GiftKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
