/*
 * Follows a coin gain from PopupManager::GetCoin to the end of the popup it opens. The popup
 * carries its own counter, listed in the manager next to the lobby's, and both start from the
 * total before the gift and count up to the total in PlayerData. The popup then removes itself and
 * its counter without any input. Time passes only through Frame and Run, so the checks between
 * them pin down the order of these steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ParticleBurst.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/GetCoinPopup.h"
#include "game/economy/UserGold.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

// The coin-gain popup in a scene with its own counter (the lobby's): a gift
// of 100 on a total of 500.
class GetCoinPopupTest : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    scene = world->CreateObject("Canvas");
    MakeManager();
    coin_widgets::FillCoinPopups(*list);
    lobby = coin_widgets::AddCoinCounter(*scene, "Coins", {0, 0});
  }
  bool Listed(const UserGold* counter) const {
    for (auto& g : manager->Golds())
      if (g.get() == counter) return true;
    return false;
  }
  std::string Shown(const UserGold* counter) const { return counter->UserGoldText->GetText(); }
  int CoinGainPopups() const {
    int n = 0;
    // Counts by component, so other kinds of popup in the stack do not matter.
    for (engine::Object* o : manager->Popups()) n += o->GetComponent<GetCoinPopup>() ? 1 : 0;
    return n;
  }

  engine::Object* scene = nullptr;
  UserGold* lobby = nullptr;
};

TEST_F(GetCoinPopupTest, ShowsTheTotalBeforeTheGiftThenCountsUpThenEnds) {
  MakeData(500);
  Frame();
  EXPECT_EQ(Shown(lobby), "500");
  // The data already holds 600 when the popup opens, so the 500 expected below is the total less
  // the gift: 600 - 100.
  data->SetGold(600);
  engine::Object* o = manager->GetCoin(100);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Name(), "GetCoin");
  auto* popup = o->GetComponent<GetCoinPopup>();
  ASSERT_NE(popup, nullptr);
  Frame();
  ASSERT_TRUE(popup->IsStarted());
  EXPECT_EQ(popup->RewardCoinValue, 100);
  EXPECT_EQ(popup->goldText->GetText(), "+100");
  EXPECT_FALSE(popup->moveObject->ActiveSelf());
  UserGold* own = popup->gold.get();
  EXPECT_TRUE(Listed(own));
  EXPECT_EQ(Shown(own), "500") << "the total before the gift";
  EXPECT_EQ(Shown(lobby), "500");

  // Before the count starts nothing moves; then every counter counts up.
  Run(0.3f);
  EXPECT_EQ(own->MyGold, 500);
  int last = own->MyGold;
  bool rose = false;
  // Ninety frames are 1.5 seconds, enough for the count to start and finish. The check against
  // last would also pass on a counter that stood still, so rose records that it really went up.
  for (int i = 0; i < 90; ++i) {
    Frame();
    EXPECT_GE(own->MyGold, last);
    rose = rose || own->MyGold > last;
    last = own->MyGold;
  }
  EXPECT_TRUE(rose);
  EXPECT_EQ(Shown(own), "600");
  EXPECT_EQ(Shown(lobby), "600");

  // The popup ends itself: its counter unlisted, the object gone.
  auto keep = o->Token();
  Run(2.0f);
  // The token can still be read after its object is destroyed, which o itself can not.
  EXPECT_TRUE(keep->gone);
  EXPECT_EQ(CoinGainPopups(), 0);
  // The popup's counter is gone by now; own serves only as an address to look for.
  EXPECT_FALSE(Listed(own));
  EXPECT_TRUE(Listed(lobby));
}

TEST_F(GetCoinPopupTest, AGiftCreditedAfterTheCallShowsTheSame) {
  MakeData(500);
  Frame();
  engine::Object* o = manager->GetCoin(100);
  // The credit comes after GetCoin but before the next frame. By the popup's first frame the data
  // holds 600 in either order, and 600 - 100 gives the same 500.
  data->SetGold(600);
  Frame();
  auto* popup = o->GetComponent<GetCoinPopup>();
  EXPECT_EQ(Shown(popup->gold.get()), "500");
  Run(1.5f);
  EXPECT_EQ(Shown(popup->gold.get()), "600");
}

TEST_F(GetCoinPopupTest, TheBurstStartsBesideThePopupAndEndsItself) {
  MakeData(0);
  Frame();
  data->SetGold(100);
  manager->GetCoin(100);
  Frame();
  // Under the manager's parent (here the scene root), not in the stack.
  engine::Object* burst = world->FindObject("GetCoin_BeforePopup");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->Parent(), manager->GetObject().Parent());
  // The one entry is the popup itself, which shows that the burst was not pushed as a second one.
  EXPECT_EQ(static_cast<int>(manager->Popups().size()), 1);
  auto* coins = burst->GetComponentInChildren<engine::ParticleBurst>();
  ASSERT_NE(coins, nullptr);
  EXPECT_TRUE(coins->HasEmitted()) << "its animation throws the coins";
  Run(3.0f);
  EXPECT_EQ(world->FindObject("GetCoin_BeforePopup"), nullptr);
}

TEST_F(GetCoinPopupTest, TheBackKeyCleanUpKeepsTheCoinGainPopup) {
  MakeData(0);
  Frame();
  data->SetGold(50);
  manager->GetCoin(50);
  Frame();
  manager->OnBackKey();
  Frame();
  EXPECT_EQ(CoinGainPopups(), 1);
}

TEST_F(GetCoinPopupTest, TwoGiftsInARowEachEndAndTheCountersSettleOnTheTotal) {
  MakeData(0);
  Frame();
  data->SetGold(100);
  manager->GetCoin(100);
  // After 0.2 seconds the first popup has not begun to count, so the second gift arrives while the
  // first is still open.
  Run(0.2f);
  data->SetGold(300);
  manager->GetCoin(200);
  Run(4.0f);
  EXPECT_EQ(CoinGainPopups(), 0);
  EXPECT_EQ(Shown(lobby), "300");
  // Only the lobby's counter is left, so both popups took theirs off the list.
  EXPECT_EQ(static_cast<int>(manager->Golds().size()), 1);
}

TEST_F(GetCoinPopupTest, WithoutPlayerDataThePopupStillEnds) {
  Frame();
  engine::Object* o = manager->GetCoin(100);
  ASSERT_NE(o, nullptr);
  auto keep = o->Token();
  Run(3.0f);
  EXPECT_TRUE(keep->gone);
  // Without data there is no total, and the counter stays blank instead of showing 0.
  EXPECT_EQ(lobby->UserGoldText->GetText(), "");
}

}  // namespace
}  // namespace game
