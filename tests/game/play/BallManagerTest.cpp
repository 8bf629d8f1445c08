/*
 * Exercises the set of balls through a real BallManager: filling the set, spreading item modes
 * over it, and ending a life when it runs empty. Tests start from StartLife or SetUpBalls, change
 * controller state through AddItems and AddStage, then call the manager and read the balls back. A
 * ball is lost by removing it from the set and destroying its object, after which game time is run
 * past the two-second pause. The stage and item controllers are optional, so some tests leave them
 * out or destroy them.
 */
#include "game/play/BallManager.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

class BallManagerTest : public PlayFixture {
 protected:
  // A set of exactly n launched balls.
  void SetUpBalls(int n) {
    // Needs n from 1 to 6. Item_ThreeBall adds up to two, so an even count can overshoot and is
    // trimmed: for 2 the set goes 1, 3, 2. Above six the first loop would not end, and trimming to
    // 0 would end the life.
    StartLife()->MoveStart();
    while (balls->GetBallCount() < n) balls->Item_ThreeBall(true);
    while (balls->GetBallCount() > n) Lose(balls->Balls().back());
  }
  void Lose(Ball* ball) {
    // Taken out of the set before its object is destroyed, so that the set does not keep a pointer
    // to a destroyed ball.
    balls->RemoveBall(ball);
    world.Destroy(&ball->GetObject());
  }
  // Frames of game time, one physics step each.
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
};

TEST_F(BallManagerTest, InitCreatesOneBallAndReusesIt) {
  EXPECT_EQ(balls->GetBall(), nullptr);
  EXPECT_EQ(balls->GetBallCount(), 0);
  balls->SetMapScale(0.7445f);
  balls->Init();
  ASSERT_EQ(balls->GetBallCount(), 1);
  Ball* first = balls->GetBall();
  EXPECT_EQ(first->GetObject().Parent(), board);
  EXPECT_FLOAT_EQ(first->GetObject().LocalScale().x, 0.7445f);
  EXPECT_FLOAT_EQ(first->MapScale(), 0.7445f);
  balls->Init();
  EXPECT_EQ(balls->GetBallCount(), 1);
  EXPECT_EQ(balls->GetBall(), first);
}

// An empty template replaces the fixture's. Init and CreateBall must then fail softly, with a null
// result and a log line instead of a half-built ball.
TEST_F(BallManagerTest, WithoutATemplateTheSetStaysEmpty) {
  balls->SetBallObject({});
  balls->Init();
  EXPECT_EQ(balls->GetBallCount(), 0);
  EXPECT_EQ(balls->CreateBall(), nullptr);
  EXPECT_NE(log.find("no ball template"), std::string::npos);
}

struct ThreeBallCase {
  int before, after;
};

class BallManagerThreeBallTest : public BallManagerTest,
                                 public ::testing::WithParamInterface<ThreeBallCase> {};

// Five is the case that matters: there is room for one ball, so the item adds one instead of two
// or none. At six it adds nothing.
TEST_P(BallManagerThreeBallTest, AddsUpToTwoBallsAndNeverPastSix) {
  SetUpBalls(GetParam().before);
  ASSERT_EQ(balls->GetBallCount(), GetParam().before);
  balls->Item_ThreeBall(false);
  EXPECT_EQ(balls->GetBallCount(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counts, BallManagerThreeBallTest,
                         ::testing::Values(ThreeBallCase{1, 3}, ThreeBallCase{4, 6}, ThreeBallCase{5, 6},
                                           ThreeBallCase{6, 6}));

TEST_F(BallManagerTest, NewBallsStartAtTheFirstBallWithTheItemModes) {
  // All the modes are on before the item is used, so the two that the new balls do not take over,
  // speed and magnet, are left out by the manager and not merely off.
  FakeItems* states = AddItems();
  states->fire = true;
  states->big = true;
  states->lightning = true;
  states->magnet = true;
  states->speed = ESpeedItem::SLOW;
  balls->SetMapScale(0.9f);
  Ball* first = StartLife();
  first->MoveStart();
  // A place away from the paddle shows that the new balls copy the first ball's position and not
  // the starting one.
  first->GetObject().SetLocalPosition(engine::Vec2{-120, 500});
  balls->Item_ThreeBall(true);
  ASSERT_EQ(balls->GetBallCount(), 3);
  for (int i = 1; i < 3; ++i) {
    Ball* ball = balls->Balls()[i];
    EXPECT_EQ(ball->GetObject().LocalPosition().xy(), (engine::Vec2{-120, 500}));
    EXPECT_FLOAT_EQ(ball->GetObject().LocalScale().x, 0.9f);
    EXPECT_TRUE(ball->IsMove());
    EXPECT_GT(ball->MoveForce().y, 0);
    // The map scale shortens the force too: 0.075 * 0.9 = 0.0675.
    EXPECT_NEAR(ball->MoveForce().Length(), 0.075f * 0.9f, 1e-5f);
    EXPECT_TRUE(ball->IsFire());
    EXPECT_TRUE(ball->IsBig());
    EXPECT_TRUE(ball->IsLightning());
    // Not the speed modifier and not the magnet.
    EXPECT_EQ(ball->ESpeed(), ESpeedItem::NONE);
    EXPECT_FALSE(ball->IsMagnet());
  }
}

TEST_F(BallManagerTest, ItemModesApplyToEveryBall) {
  // The balls exist before the controller does, so the modes can reach them only through the calls
  // below. The big mode stays off, and BigBallAble must pass that on as well.
  SetUpBalls(3);
  FakeItems* states = AddItems();
  states->fire = true;
  states->speed = ESpeedItem::FEST;
  balls->FireballAble();
  balls->BallSpeedAble();
  balls->BigBallAble();
  for (Ball* ball : balls->Balls()) {
    EXPECT_TRUE(ball->IsFire());
    EXPECT_EQ(ball->ESpeed(), ESpeedItem::FEST);
    EXPECT_FALSE(ball->IsBig());
  }
  // Without the use-item controller every mode reads off.
  world.Destroy(&states->GetObject());
  balls->FireballAble();
  for (Ball* ball : balls->Balls()) EXPECT_FALSE(ball->IsFire());
}

struct MagnetCase {
  const char* name;
  bool controllerMagnet;
};

class BallManagerMagnetTest : public BallManagerTest, public ::testing::WithParamInterface<MagnetCase> {};

TEST_P(BallManagerMagnetTest, OnlyHeldBallsFollowTheMagnet) {
  // One ball is held and one is free. The held ball takes the controller's magnet state, while the
  // free one must stay free even when the magnet is still on.
  SetUpBalls(2);
  AddItems()->magnet = GetParam().controllerMagnet;
  Ball* held = balls->Balls()[0];
  Ball* free = balls->Balls()[1];
  held->SetIsMagnet(true);
  EXPECT_EQ(balls->GetMagnetBall(), std::vector<Ball*>{held});
  balls->BallMagnetAble();
  EXPECT_EQ(held->IsMagnet(), GetParam().controllerMagnet);
  EXPECT_FALSE(free->IsMagnet());
}

INSTANTIATE_TEST_SUITE_P(Table, BallManagerMagnetTest,
                         ::testing::Values(MagnetCase{"MagnetEnds", false},
                                           MagnetCase{"MagnetStillOn", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallManagerTest, LosingOneOfSeveralOnlyChangesTheCount) {
  AddStage();
  SetUpBalls(3);
  Lose(balls->Balls()[1]);
  EXPECT_EQ(balls->GetBallCount(), 2);
  EXPECT_FALSE(balls->IsDeathPauseRunning());
  EXPECT_TRUE(paddleObject->GetComponent<engine::Image>()->Enabled());
  // Longer than the two-second pause, so a life taken by mistake would show up in the checks
  // below.
  Seconds(3);
  EXPECT_EQ(stage->Life(), 1);
  EXPECT_EQ(balls->GetBallCount(), 2);
}

TEST_F(BallManagerTest, LosingTheLastBallTakesALifeAfterTwoSeconds) {
  // Combo, items, touch start and paddle length all begin away from their resting values, so that
  // each reset is visible.
  AddStage()->SetCombo(4);
  FakeItems* states = AddItems();
  states->fire = states->big = states->lightning = states->magnet = true;
  SetUpBalls(1);
  touch->SetIsStart(true);
  paddle->Item_LongItem(static_cast<int>(ELongItem::LONG));
  Frames(1);
  Lose(balls->GetBall());

  // The life ends at once: paddle gone, items off, length item ended.
  EXPECT_EQ(balls->GetBallCount(), 0);
  EXPECT_FALSE(paddleObject->GetComponent<engine::Image>()->Enabled());
  EXPECT_FALSE(paddleObject->GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_FALSE(states->fire || states->big || states->lightning || states->magnet);
  EXPECT_EQ(paddle->ELong(), ELongItem::NONE);
  EXPECT_FLOAT_EQ(paddle->ItemScaleTime(), 10.0f);
  EXPECT_TRUE(balls->IsDeathPauseRunning());

  // 1.9 s is just short of the pause and the next 0.2 s brings the total to 2.1 s, so the two
  // checks enclose the two-second mark.
  Seconds(1.9f);
  EXPECT_EQ(stage->Life(), 1);
  EXPECT_EQ(balls->GetBallCount(), 0);
  Seconds(0.2f);
  EXPECT_EQ(stage->Life(), 0);
  ASSERT_EQ(balls->GetBallCount(), 1);
  EXPECT_FALSE(balls->GetBall()->IsMove());
  EXPECT_FALSE(touch->IsStart());
  EXPECT_EQ(stage->Combo(), 0);
  EXPECT_TRUE(paddleObject->GetComponent<engine::Image>()->Enabled());
  EXPECT_TRUE(paddle->IsStart());
  EXPECT_EQ(balls->LostBallCount(), 1);
}

TEST_F(BallManagerTest, NoNewBallOnceTheLastLifeIsUsed) {
  // Life 0 is the last one still in play. Losing it takes the count to -1, which is the lost state
  // and stops a new ball from being served.
  AddStage()->SetLife(0);
  SetUpBalls(1);
  Lose(balls->GetBall());
  Seconds(2.5f);
  EXPECT_EQ(stage->Life(), -1);
  EXPECT_EQ(balls->GetBallCount(), 0);
  EXPECT_TRUE(stage->IsLost());
  // A bought continue serves the next ball.
  balls->LifeContinue();
  EXPECT_EQ(balls->GetBallCount(), 1);
}

TEST_F(BallManagerTest, WithoutAStageControllerPlayGoesOnWithoutCountingLives) {
  SetUpBalls(1);
  Lose(balls->GetBall());
  // Just past the pause: the next ball comes even with no stage to take a life from.
  Seconds(2.1f);
  EXPECT_EQ(balls->GetBallCount(), 1);
}

TEST_F(BallManagerTest, RemovingABallNotInTheSetStillEndsAnEmptyLife) {
  Ball* stray = StartLife();
  balls->ballsClear();
  EXPECT_EQ(balls->GetBallCount(), 0);
  EXPECT_TRUE(stray->IsDestroyed());
  // The set is already empty and null matches no ball, yet the pause starts: what counts is that
  // no ball is left, not that one was removed.
  balls->RemoveBall(nullptr);
  EXPECT_TRUE(balls->IsDeathPauseRunning());
  EXPECT_FALSE(paddleObject->GetComponent<engine::Image>()->Enabled());
}

TEST_F(BallManagerTest, StopsEveryBall) {
  SetUpBalls(3);
  balls->BallsMoveStop();
  for (Ball* ball : balls->Balls()) EXPECT_FALSE(ball->IsMove());
}

}  // namespace
}  // namespace game::play_test
