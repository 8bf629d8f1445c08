/*
 * Checks the coin strip of the lobby, first built alone by BuildCoinStrip and then as part of the
 * whole main scene. The tests put gold in PlayerData, run frames so that the new components start,
 * and read the result from the counter text or the manager's list. Payments reach the counter
 * through PopupManager, which holds the scene's own counter in gold and the listed ones in
 * Golds().
 */
#include <gtest/gtest.h>

#include "game/economy/CoinWidgets.h"
#include "game/economy/LinkGiftCoin.h"
#include "game/economy/UserGold.h"
#include "game/scenes/boot/BootScenes.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

class CoinStripTest : public EconomyFixture {
 protected:
  // Compares addresses only and never reads through the pointer it is given.
  bool Listed(const CoinCounter* counter) const {
    for (auto& g : manager->Golds())
      if (g.get() == counter) return true;
    return false;
  }
};

TEST_F(CoinStripTest, TheStripCounterIsTheScenesOwnAndShowsTheTotal) {
  MakeManager();
  MakeData(2500);
  engine::Object* canvas = world->CreateObject("Canvas");
  coin_widgets::CoinStrip strip = coin_widgets::BuildCoinStrip(*canvas, manager);
  Frame();
  EXPECT_EQ(manager->gold.get(), strip.counter);
  EXPECT_TRUE(Listed(strip.counter));
  EXPECT_EQ(strip.counter->UserGoldText->GetText(), "2500");
  // A payment elsewhere reaches it through the manager.
  data->SetGold(2400);
  manager->GoldRefresh();
  // The counter moves towards a new total over several frames, so a second passes before the exact
  // text is compared.
  Run(1.0f);
  EXPECT_EQ(strip.counter->UserGoldText->GetText(), "2400");
}

TEST_F(CoinStripTest, TheTwoGiftsKeepTheirOwnDays) {
  MakeManager();
  coin_widgets::FillCoinPopups(*list);
  MakeData(0);
  engine::Object* canvas = world->CreateObject("Canvas");
  coin_widgets::CoinStrip strip = coin_widgets::BuildCoinStrip(*canvas, manager);
  Frame();
  EXPECT_TRUE(strip.videoChannel->IsGiftShown());
  EXPECT_TRUE(strip.moreGames->IsGiftShown());
  strip.videoChannel->OnClickFaceBookButton();
  // A gift is paid a moment after the press, not within the call, and half a second covers that
  // delay.
  Run(0.5f);
  EXPECT_EQ(data->Gold(), 100);  // the video channel's gift
  EXPECT_FALSE(strip.videoChannel->IsGiftShown());
  EXPECT_TRUE(strip.moreGames->IsGiftShown());
  strip.moreGames->OnClickMoreGameButton();
  Run(0.5f);
  EXPECT_EQ(data->Gold(), 200);  // and the other games' gift
}

// The lobby as the game builds it: the strip above the map, the coin-gain
// popup in its registry.
TEST_F(CoinStripTest, TheMainSceneShowsTheCoinsAndOffersTheCoinGainPopup) {
  MakeData(320);
  BuildMainScene(*world);
  Frame();
  // MakeManager is not called here: the scene builds its own manager, and the fixture's field is
  // pointed at it so that Listed works.
  manager = PopupManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->gold);
  EXPECT_TRUE(Listed(manager->gold.get()));
  EXPECT_TRUE(manager->HasPopup("GetCoin"));
  engine::Object* strip = world->FindObject("CoinStrip");
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip->GetComponentInChildren<FaceBookCoin>(), nullptr);
  EXPECT_NE(strip->GetComponentInChildren<MoreGameCoin>(), nullptr);
  auto* counter = static_cast<UserGold*>(manager->gold.get());
  EXPECT_EQ(counter->UserGoldText->GetText(), "320");
}

}  // namespace
}  // namespace game
