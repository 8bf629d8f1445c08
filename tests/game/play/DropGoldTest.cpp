/*
 * Follows a gold coin from its random first hop through falling, wall bounces and the paddle's
 * magnet to being caught, lost or cleared away. Most tests replace the random forces with fixed
 * ones, run a counted number of frames and compare exact results. Forces are world units per frame
 * while places are given in board units. The vertical force counts downwards, so a negative one
 * lifts the coin, while a positive sideways force moves it right.
 */
#include "game/play/DropGold.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

class DropGoldTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    paddle->Init();
  }
  // A coin at a board position that has taken its start values.
  DropGold* Coin(Vec2 at) {
    engine::Object* o = Spawn(MakeDropGoldTemplate(), at);
    DropGold* coin = o->GetComponent<DropGold>();
    // A full frame would already move the coin and change its force. The physics step only lets it
    // take its start values, so the tests can set their own forces before the first move.
    world.RunPhysicsStep();  // Start, and no move yet
    return coin;
  }
  Vec2 WorldOf(const DropGold* coin) const { return coin->GetObject().WorldPosition().xy(); }
};

// The forces are random, so thirty coins are tried against the allowed ranges. The final count
// shows that each one registered exactly once.
TEST_F(DropGoldTest, StartsWithARandomHopAndRegisters) {
  for (int i = 0; i < 30; ++i) {
    DropGold* coin = Coin({0, 800});
    EXPECT_GE(coin->XForce(), -0.02f);
    EXPECT_LE(coin->XForce(), 0.02f);
    EXPECT_GE(coin->MoveForce(), -0.025f);
    EXPECT_LE(coin->MoveForce(), -0.015f);
    EXPECT_FLOAT_EQ(coin->MapScale(), 1.0f);
  }
  EXPECT_EQ(blockManager->DropItemCount(), 30);
}

TEST_F(DropGoldTest, RisesThenFallsEverFaster) {
  AddStage();
  DropGold* coin = Coin({0, 800});
  coin->SetXForce(0.01f);
  coin->SetMoveForce(-0.02f);
  const Vec2 start = WorldOf(coin);
  // The move uses the force from before the frame, and only then does the force grow by 0.002. The
  // coin therefore rises by the full 0.02 and ends with -0.018.
  Frames(1);
  EXPECT_NEAR(WorldOf(coin).y, start.y + 0.02f, 1e-5f);
  EXPECT_NEAR(WorldOf(coin).x, start.x + 0.01f, 1e-5f);
  EXPECT_NEAR(coin->MoveForce(), -0.018f, 1e-6f);
  // Ten frames in all bring the force from -0.02 to 0, the top of the hop, about 0.11 above the
  // start. The next twenty drop the coin about 0.38, so it ends below where it began.
  Frames(9);
  EXPECT_NEAR(coin->MoveForce(), 0.0f, 1e-6f);
  Frames(20);
  EXPECT_LT(WorldOf(coin).y, start.y);
  // In item mode a frame moves and speeds a tenth as much.
  stage->SetItemable(true);
  // By now the force is about 0.04, so the slowed frame moves the coin 0.004 and adds 0.0002 to
  // the force.
  const float force = coin->MoveForce();
  const Vec2 at = WorldOf(coin);
  Frames(1);
  EXPECT_NEAR(WorldOf(coin).y, at.y - force * 0.1f, 1e-5f);
  EXPECT_NEAR(coin->MoveForce(), force + 0.0002f, 1e-6f);
}

struct GoldWallCase {
  const char* name;
  float x, xForce, wallX;
};

class DropGoldWallTest : public DropGoldTest, public ::testing::WithParamInterface<GoldWallCase> {};

// Each coin starts beyond its limit. The left one is put back from -372 to -355, its force turns
// from -0.01 to 0.01, and the same frame then moves it about 1.3 board units inwards.
TEST_P(DropGoldWallTest, BouncesOffTheSideWalls) {
  const GoldWallCase& c = GetParam();
  DropGold* coin = Coin({c.x, 800});
  coin->SetXForce(c.xForce);
  Frames(1);
  // Put at the wall, then moved away from it.
  EXPECT_FLOAT_EQ(coin->XForce(), -c.xForce);
  EXPECT_NEAR(coin->GetObject().LocalPosition().x, c.wallX - c.xForce / Scale(), 1e-2f);
}

// The coin is 40 wide: its centre stops 20 from each wall.
INSTANTIATE_TEST_SUITE_P(Walls, DropGoldWallTest,
                         ::testing::Values(GoldWallCase{"Left", -372, -0.01f, -355},
                                           GoldWallCase{"Right", 380, 0.015f, 355}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GoldMagnetCase {
  const char* name;
  bool magnet;
  // A positive y is above the paddle.
  Vec2 fromPaddle;  // board units
  // The sideways force before and after a single frame.
  float xForce, after;
};

class DropGoldMagnetTest : public DropGoldTest, public ::testing::WithParamInterface<GoldMagnetCase> {};

// A coin at (-150, 100) is about 180 units away and gets pulled, while (-250, 150) is about 292
// away and is left alone. The coin below the paddle is near enough, so only its height rules it
// out. At the limit, 0.098 + 0.005 would be 0.103 and is held at 0.1.
TEST_P(DropGoldMagnetTest, TheMagnetPullsNearbyCoinsAboveThePaddle) {
  const GoldMagnetCase& c = GetParam();
  paddle->SetIsMagnet(c.magnet);
  DropGold* coin = Coin(paddleObject->LocalPosition().xy() + c.fromPaddle);
  coin->SetXForce(c.xForce);
  coin->SetMoveForce(0);
  Frames(1);
  EXPECT_NEAR(coin->XForce(), c.after, 1e-6f);
}

// World distance 2 is about 267 board units; the pull is 0.005 a frame, never past 0.1.
INSTANTIATE_TEST_SUITE_P(
    Pulls, DropGoldMagnetTest,
    ::testing::Values(GoldMagnetCase{"LeftOfThePaddle", true, {-150, 100}, 0.0f, 0.005f},
                      GoldMagnetCase{"RightOfThePaddle", true, {150, 100}, 0.0f, -0.005f},
                      GoldMagnetCase{"NoFasterThanTheLimit", true, {-100, 50}, 0.098f, 0.1f},
                      GoldMagnetCase{"NoFasterThanTheLimitLeftward", true, {100, 50}, -0.097f, -0.1f},
                      GoldMagnetCase{"TooFar", true, {-250, 150}, 0.0f, 0.0f},
                      GoldMagnetCase{"BelowThePaddle", true, {-150, -60}, 0.0f, 0.0f},
                      GoldMagnetCase{"MagnetOff", false, {-150, 100}, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropGoldTest, APulledCoinGainsAFrameAtATime) {
  paddle->SetIsMagnet(true);
  // About 233 units away, so the pull works from the first frame, and four frames of 0.005 make
  // 0.02.
  DropGold* coin = Coin(paddleObject->LocalPosition().xy() + Vec2{-200, 120});
  coin->SetXForce(0);
  coin->SetMoveForce(-0.002f);  // keeps it roughly level for a while
  Frames(4);
  EXPECT_NEAR(coin->XForce(), 0.02f, 1e-6f);
}

TEST_F(DropGoldTest, ACaughtCoinPaysFiveToTheStageAndThePlayer) {
  AddStage()->SetGold(10);
  AddPlayerData()->SetGold(100);
  // The catch destroys the coin. The Ref then tests false, where a plain pointer would dangle.
  engine::Ref<DropGold> coin = Coin(paddleObject->LocalPosition().xy() + Vec2{0, 60});
  // About 27 board units a frame, enough to bring the coin from 60 above the paddle down onto it
  // within two frames.
  coin->SetMoveForce(0.2f);
  Frames(2);
  EXPECT_FALSE(coin);
  EXPECT_EQ(stage->Gold(), 15);
  EXPECT_EQ(data->Gold(), 105);
  EXPECT_EQ(blockManager->DropItemCount(), 0);
  EXPECT_TRUE(Played(sound->DropGold));
}

// The coin is still used up, but the stage's gold stays at 0 as well: the stage is not paid on its
// own when there is no player data.
TEST_F(DropGoldTest, WithoutPlayerDataACaughtCoinPaysNothing) {
  AddStage();
  engine::Ref<DropGold> coin = Coin(paddleObject->LocalPosition().xy() + Vec2{0, 60});
  coin->SetMoveForce(0.2f);
  Frames(2);
  EXPECT_FALSE(coin);
  EXPECT_EQ(stage->Gold(), 0);
}

TEST_F(DropGoldTest, FreezesUnderAPopupAndLeavesAtTheBottomOrTheClear) {
  AddStage()->OnPopup();
  engine::Ref<DropGold> low = Coin({300, 2});
  engine::Ref<DropGold> high = Coin({300, 800});
  // One move at this force is nearly 7 board units, more than the 2 left below the coin. Staying
  // at exactly 2 for five frames therefore proves the freeze.
  low->SetMoveForce(0.05f);
  Frames(5);
  EXPECT_FLOAT_EQ(low->GetObject().LocalPosition().y, 2);
  stage->OffPopup();
  Frames(2);
  EXPECT_FALSE(low);
  EXPECT_EQ(blockManager->DropItemCount(), 1);
  // The high coin is nowhere near the bottom, so only the clear can remove it.
  stage->SetIsClear(true);
  Frames(1);
  EXPECT_FALSE(high);
  EXPECT_EQ(blockManager->DropItemCount(), 0);
}

}  // namespace
}  // namespace game::play_test
