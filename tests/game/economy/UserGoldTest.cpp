/*
 * Checks the coin counter, whose shown number catches up with the stored gold over several frames.
 * The tests put a total in the player data and run one frame so that the counter takes it over,
 * then change the store and call Goldsynchronization. From then on each frame moves MyGold and its
 * text together until IsCounting turns false. The store and the shown number are separate values,
 * and several tests rely on one changing without the other.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/economy/UserGold.h"
#include "tests/game/economy/EconomyFixture.h"

namespace game {
namespace {

using economy_test::EconomyFixture;

class UserGoldTest : public EconomyFixture {
 protected:
  // The text is assigned before any frame runs, because the counter's first frame already writes
  // the total to it.
  UserGold* MakeCounter(const std::string& shown = "") {
    engine::Object* o = world->CreateObject("Counter");
    auto* counter = o->AddComponent<UserGold>();
    counter->UserGoldText = MakeText(*o, shown);
    return counter;
  }
  std::string Shown(const UserGold* counter) const { return counter->UserGoldText->GetText(); }
};

TEST_F(UserGoldTest, BeforeItsFirstFrameItShowsTheStoredTotal) {
  MakeData(1234);
  UserGold* counter = MakeCounter("-");
  Frame();
  EXPECT_EQ(counter->MyGold, 1234);
  EXPECT_EQ(Shown(counter), "1234");
}

struct CountCase {
  const char* name;
  int shown;  // on the counter when the count starts
  int stored;
  float frameTime;
  // Negative when coins are spent. The last frame may move less: 24 steps of 41 make 984, and the
  // 25th adds the remaining 16.
  int step;    // coins per frame while counting
  int frames;  // frames until it settles on the stored total
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class UserGoldCountTest : public UserGoldTest, public testing::WithParamInterface<CountCase> {};

// Each frame moves the frame's share of the whole difference (at least one
// coin), and the frame that passes the total settles on it exactly.
TEST_P(UserGoldCountTest, CountsToTheStoredTotalInEvenStepsThenStops) {
  const CountCase& c = GetParam();
  // The starting value also goes through the store: the first frame shows it, and the real total
  // is stored after that.
  MakeData(c.shown);
  UserGold* counter = MakeCounter();
  Frame(c.frameTime);
  data->SetGold(c.stored);
  counter->Goldsynchronization();
  std::vector<int> seen;
  // Five spare frames bound the loop yet let a count that runs too long show up as a wrong number
  // of steps.
  for (int i = 0; i < c.frames + 5; ++i) {
    int before = counter->MyGold;
    Frame(c.frameTime);
    // A frame that moves nothing is left out, so NoChange records no step although it needs a
    // frame to finish.
    if (counter->MyGold != before) seen.push_back(counter->MyGold - before);
    if (!counter->IsCounting()) break;
  }
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_EQ(counter->MyGold, c.stored);
  EXPECT_EQ(Shown(counter), std::to_string(c.stored));
  ASSERT_EQ(static_cast<int>(seen.size()), c.frames);
  for (int i = 0; i + 1 < c.frames; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], c.step) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, UserGoldCountTest,
                         testing::Values(
                             // 10 coins spent: a share below one coin rounds to one coin a frame.
                             CountCase{"Spend10At60", 1000, 990, 1.0f / 60, -1, 10},
                             // 1000 gained over 0.8 s at 60 frames a second: 20.8 truncated to 20.
                             CountCase{"Gain1000At60", 0, 1000, 1.0f / 60, 20, 50},
                             CountCase{"Spend1000At60", 1500, 500, 1.0f / 60, -20, 50},
                             // Slower frames take bigger steps: 1000 / 0.8 / 30 = 41.7.
                             CountCase{"Gain1000At30", 0, 1000, 1.0f / 30, 41, 25},
                             // Nothing to count: one frame lands on the total.
                             CountCase{"NoChange", 300, 300, 1.0f / 60, 0, 0}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores but no spaces.
                           return std::string(info.param.name);
                         });

TEST_F(UserGoldTest, ASpendOfTenShowsEveryCoinOnTheWayDown) {
  MakeData(500);
  UserGold* counter = MakeCounter();
  Frame();
  data->SetGold(490);
  counter->Goldsynchronization();
  for (int shown = 499; shown >= 490; --shown) {
    Frame();
    EXPECT_EQ(Shown(counter), std::to_string(shown));
  }
  Frame();
  EXPECT_EQ(Shown(counter), "490");
  EXPECT_FALSE(counter->IsCounting());
}

TEST_F(UserGoldTest, ASecondSyncRestartsFromTheValueShown) {
  MakeData(0);
  UserGold* counter = MakeCounter();
  Frame();
  data->SetGold(1000);
  counter->Goldsynchronization();
  for (int i = 0; i < 10; ++i) Frame();
  // Ten frames of 1000 / 0.8 / 60, cut to 20 coins, make 200.
  EXPECT_EQ(counter->MyGold, 200);
  // A payment meanwhile: the new count runs from 200 down to 100.
  data->SetGold(100);
  counter->Goldsynchronization();
  Frame();
  // A count still running on its old step would stand at 220 here.
  EXPECT_LT(counter->MyGold, 200);
  Run(1.0f);
  EXPECT_EQ(counter->MyGold, 100);
  EXPECT_FALSE(counter->IsCounting());
}

TEST_F(UserGoldTest, FixingStopsARunningCountAtTheTotal) {
  MakeData(0);
  UserGold* counter = MakeCounter();
  Frame();
  data->SetGold(1000);
  counter->Goldsynchronization();
  Frame();
  counter->GoldFixed();
  EXPECT_EQ(Shown(counter), "1000");
  EXPECT_FALSE(counter->IsCounting());
  Frame();
  EXPECT_EQ(counter->MyGold, 1000);
}

TEST_F(UserGoldTest, AnInactiveCounterIgnoresASyncAndKeepsItsValue) {
  MakeData(50);
  UserGold* counter = MakeCounter();
  Frame();
  counter->GetObject().SetActive(false);
  data->SetGold(80);
  // The sync is dropped, not postponed: after reactivation the counter stays at 50 until
  // Goldsynchronization is called again.
  counter->Goldsynchronization();
  EXPECT_FALSE(counter->IsCounting());
  Frame();
  counter->GetObject().SetActive(true);
  Run(1.0f);
  EXPECT_EQ(counter->MyGold, 50);
  counter->Goldsynchronization();
  Run(1.0f);
  EXPECT_EQ(counter->MyGold, 80);
}

TEST_F(UserGoldTest, WithoutPlayerDataTheCounterKeepsItsText) {
  UserGold* counter = MakeCounter("--");
  Frame();
  counter->Goldsynchronization();
  counter->GoldFixed();
  Run(1.0f);
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_EQ(Shown(counter), "--");
}

TEST_F(UserGoldTest, ARewardIsShownAsTheTotalBeforeItSoTheCountShowsTheGain) {
  MakeData(700);
  UserGold* counter = MakeCounter();
  Frame();
  counter->GetRewardGold(200);
  // 700 stored less the reward of 200; the store itself still holds 700, which the later count
  // reaches.
  EXPECT_EQ(Shown(counter), "500");
  counter->SetRewardGold(42);
  EXPECT_EQ(counter->MyGold, 42);
  EXPECT_EQ(Shown(counter), "42");
  counter->SetRewardGold(500);
  counter->Goldsynchronization();
  Frame();
  EXPECT_GT(counter->MyGold, 500);
  Run(1.0f);
  EXPECT_EQ(counter->MyGold, 700);
}

}  // namespace
}  // namespace game
