/*
 * Credits single rewards to player data and reads the stocks back, first for each valid kind and
 * then for rewards that must be refused. A valid reward may change its own stock only; a refused
 * one returns false with a reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/economy/weekly/RewardItem.h"
#include "game/progress/PlayerData.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

class RewardItemTest : public economy_test::EconomyFixture {};

// Pairs a kind with the getter for its stock; NONE stands for coins.
struct KindCase {
  EUseItem kind;
  std::function<int(const PlayerData&)> stock;
};

TEST_F(RewardItemTest, EachKindGoesToItsOwnStock) {
  const KindCase cases[] = {
      {EUseItem::NONE, [](const PlayerData& d) { return d.Gold(); }},
      {EUseItem::BIGBALL, [](const PlayerData& d) { return d.ItemBigBall(); }},
      {EUseItem::FIREBALL, [](const PlayerData& d) { return d.ItemFireBall(); }},
      {EUseItem::LIGHTNINGBALL, [](const PlayerData& d) { return d.ItemLightningBall(); }},
      {EUseItem::MISSILE, [](const PlayerData& d) { return d.ItemMissile(); }},
      {EUseItem::BOOSTER_LONGBAR, [](const PlayerData& d) { return d.BoosterLongBar(); }},
      {EUseItem::BOOSTER_LIFE, [](const PlayerData& d) { return d.BoosterLife(); }},
      {EUseItem::BOOSTER_THREEBALL, [](const PlayerData& d) { return d.BoosterThreeBall(); }},
  };
  PlayerData* d = MakeData(40);
  for (const KindCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Every other stock must stay where it was.
    int before[8];
    // Read again for each case because earlier credits stay: coins go from 40 to 43 in the first
    // case and must still be 43 in the others.
    for (int i = 0; i < 8; ++i) before[i] = cases[i].stock(*d);
    ASSERT_TRUE(CreditReward(*d, {c.kind, 3}));
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(cases[i].stock(*d), before[i] + (cases[i].kind == c.kind ? 3 : 0)) << "stock " << i;
  }
}

TEST_F(RewardItemTest, ABadRewardChangesNothingAndSaysWhy) {
  // Covers a zero amount, a negative one, and kinds just past either end of the enum. Accepting
  // the -5 coins would lower the balance from 40 to 35.
  const RewardItem bad[] = {
      {EUseItem::BIGBALL, 0}, {EUseItem::NONE, -5}, {EUseItem::LAST, 2}, {static_cast<EUseItem>(-1), 2}};
  PlayerData* d = MakeData(40);
  for (const RewardItem& r : bad) {
    std::string why;
    EXPECT_FALSE(CreditReward(*d, r, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(d->Gold(), 40);
    EXPECT_EQ(d->ItemBigBall(), 0);
  }
}

}  // namespace
}  // namespace game
