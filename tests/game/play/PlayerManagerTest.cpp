/*
 * Checks the paddle: where it stands, how it moves, the angle it gives a ball, and how its length
 * and missile items start, run out and end. The usual test calls Init, gives an order through
 * Steer or an Item_ call and then runs frames, because movement, growth and timers advance in the
 * frame loop. The stage is optional; where a test adds one, its flags slow play, pause it or mark
 * it as cleared. Tests that use a map scale set it before Init.
 */
#include <cmath>

#include "engine/prefs/PreferenceStore.h"
#include "game/play/PlayerManager.h"
#include "game/progress/PlayerData.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

class PlayerManagerTest : public PlayFixture {
 protected:
  float X() const { return paddleObject->LocalPosition().x; }
  float ScaleX() const { return paddleObject->LocalScale().x; }
  float HalfWidth() const { return paddleObject->Size().x * 0.5f * ScaleX(); }
  // The controller drives the paddle each frame toward its ratio.
  void Steer(float ratio) {
    controller->SetIsStart(true);
    controller->ControllerMoved(ratio);
  }
  // A 10 by 20 launch point hung on the paddle, so its position is in the paddle's own units. The
  // volley test relies on this size when it works out where the missiles appear.
  engine::Object* MissilePart(Vec2 position) {
    engine::Object* part = world.CreateObject("Launch", paddleObject);
    part->SetSize({10, 20});
    part->SetLocalPosition(position);
    return part;
  }
  static engine::Template MissileTemplate() {
    return {"Missile", [](engine::Object& root) { root.SetSize({12, 30}); }};
  }
};

TEST_F(PlayerManagerTest, InitCentresThePaddleOnItsLine) {
  // Moved away first, so the position checked afterwards must come from Init.
  paddleObject->SetLocalPosition(Vec2{100, 50});
  paddle->Init();
  EXPECT_EQ(paddleObject->LocalPosition().xy(), (Vec2{0, 0.22f * kBoardHeight}));
  EXPECT_TRUE(paddle->IsStart());
  // The centre may go as far as half the 750-wide board less half the 180-wide paddle: 375 - 90 =
  // 285.
  EXPECT_FLOAT_EQ(paddle->MinX(), -285);
  EXPECT_FLOAT_EQ(paddle->MaxX(), 285);
  EXPECT_TRUE(paddle->IsLightOn());
  EXPECT_TRUE(paddleObject->GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_FALSE(paddleObject->Find(PlayerManager::kMagnetParticleName)->ActiveSelf());
  paddle->SetIsMagnet(true);
  EXPECT_TRUE(paddleObject->Find(PlayerManager::kMagnetParticleName)->ActiveSelf());
}

// The angle is -60 times the offset over the paddle's scaled half width, held within 60 either
// way. At scale 1 the half width is 90, so 45 gives -30 and -300 stops at 60; at scale 0.8 it is
// 72, so 36 gives -30 again.
struct AngleCase {
  const char* name;
  float scale, offset, angle;
};

class PlayerManagerAngleTest : public PlayerManagerTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(PlayerManagerAngleTest, GrowsWithTheDistanceFromTheCentre) {
  const AngleCase& c = GetParam();
  paddle->Init();
  paddleObject->SetLocalScale({c.scale, c.scale, 1});
  // The paddle stands at x 40, so an angle worked out from the ball's place on the board, instead
  // of its distance from the paddle, would fail.
  paddleObject->SetLocalPosition(Vec2{40, 250});
  engine::Object* ball = world.CreateObject("BallLike", board);
  ball->SetLocalPosition(Vec2{40 + c.offset, 280});
  EXPECT_NEAR(paddle->Angles(ball), c.angle, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerManagerAngleTest,
                         ::testing::Values(AngleCase{"Centre", 1, 0, 0}, AngleCase{"HalfRight", 1, 45, -30},
                                           AngleCase{"HalfLeft", 1, -45, 30},
                                           AngleCase{"RightEnd", 1, 90, -60},
                                           AngleCase{"BeyondLeftEnd", 1, -300, 60},
                                           AngleCase{"ShortBarHalfRight", 0.8f, 36, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerManagerTest, NoBallGivesAngleZero) { EXPECT_FLOAT_EQ(paddle->Angles(nullptr), 0); }

TEST_F(PlayerManagerTest, MovesAtItsSpeedWithoutOvershooting) {
  paddle->Init();
  Steer(0.1f);  // target 75
  Frames(1);
  EXPECT_NEAR(X(), 300 * kStep, 1e-4f);
  // At 6 units a frame, 21 frames could cover 126, so resting on exactly 75 shows that the last
  // step is cut to the target.
  Frames(20);
  EXPECT_FLOAT_EQ(X(), 75);

  AddStage()->SetItemable(true);
  Steer(0.0f);
  Frames(1);
  // Item mode cuts the speed from 300 to 30, and the paddle now heads back towards 0.
  EXPECT_NEAR(X(), 75 - 30 * kStep, 1e-4f);
}

TEST_F(PlayerManagerTest, StaysOnTheBoardAtEitherSide) {
  paddle->Init();
  // The ratio asks for x 375, past the limit of 285. 120 frames can cover 720 units and the 240 of
  // the return 1440, so there is time to reach both limits.
  Steer(0.5f);
  Frames(120);
  EXPECT_FLOAT_EQ(X(), 285);
  Steer(-0.5f);
  Frames(240);
  EXPECT_FLOAT_EQ(X(), -285);
}

struct GrowCase {
  const char* name;
  float speed;     // paddle speed, board units per second
  bool itemMode;   // play slowed to a tenth while an item is chosen
  float ratio;     // steering toward this side's wall
  float mapScale;  // board scale of the stage
};

class PlayerManagerGrowTest : public PlayerManagerTest, public ::testing::WithParamInterface<GrowCase> {};

// Growing against a wall must never poke out of it, not even for one frame,
// whichever of the paddle's steps runs first in the frame.
TEST_P(PlayerManagerGrowTest, StaysInsideTheWallsOnEveryFrame) {
  const GrowCase& c = GetParam();
  AddStage();
  paddle->SetPlayerSpeed(c.speed);
  paddle->SetScales(c.mapScale);
  paddle->Init();
  Steer(c.ratio);
  // The paddle gets to the wall at normal speed before item mode starts; even at speed 100, 300
  // frames cover 600 units.
  Frames(300);
  stage->SetItemable(c.itemMode);
  paddle->Item_LongItem(static_cast<int>(ELongItem::LONG));
  for (int i = 0; i < 40; ++i) {
    // At scale 1 a growth step of 0.02 adds 1.8 units to each half, while item mode lets the
    // paddle travel 0.6 a frame. Steering alone cannot make room in time, so the position has to
    // be held to the new limits in the same frame as the growth.
    Frames(1);
    EXPECT_LE(std::fabs(X()) + HalfWidth(), 375.0f + 1e-3f) << "frame " << i;
  }
  // The tolerance is a little over one growth step of 0.02, so the length may rest one step away
  // from its goal.
  EXPECT_NEAR(ScaleX(), 1.2f * c.mapScale, 0.021f);
  EXPECT_NEAR(std::fabs(X()) + HalfWidth(), 375.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerManagerGrowTest,
                         ::testing::Values(GrowCase{"RightFullSpeed", 300, false, 0.5f, 1},
                                           GrowCase{"LeftFullSpeed", 300, false, -0.5f, 1},
                                           GrowCase{"RightItemMode", 300, true, 0.5f, 1},
                                           GrowCase{"LeftItemMode", 300, true, -0.5f, 1},
                                           GrowCase{"SlowPaddle", 100, false, 0.5f, 1},
                                           GrowCase{"FastPaddle", 3000, false, -0.5f, 1},
                                           GrowCase{"SmallBoardItemMode", 300, true, 0.5f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
  const char* name;
  ELongItem item;
  float scale;
};

class PlayerManagerLengthTest : public PlayerManagerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlayerManagerLengthTest, ChangesLengthForTenSeconds) {
  const LengthCase& c = GetParam();
  paddle->SetScales(0.9f);
  paddle->Init();
  paddle->Item_LongItem(static_cast<int>(c.item));
  Frames(60);
  EXPECT_NEAR(ScaleX(), c.scale * 0.9f, 0.021f);
  EXPECT_FLOAT_EQ(paddleObject->LocalScale().y, 0.9f);
  EXPECT_EQ(paddle->ELong(), c.item);
  Frames(450);  // 10.2 s in all
  EXPECT_EQ(paddle->ELong(), ELongItem::NONE);
  Frames(60);
  EXPECT_NEAR(ScaleX(), 0.9f, 0.021f);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerManagerLengthTest,
                         ::testing::Values(LengthCase{"Long", ELongItem::LONG, 1.2f},
                                           LengthCase{"Short", ELongItem::SHORT, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 3 turns the 10 seconds into 13, for the short item as well as the long one. The checks lie
// on both sides of that end, at 12.8 s and at 13.2 s.
TEST_P(PlayerManagerLengthTest, LastsTenSecondsPlusTheLongBarLevel) {
  const LengthCase& c = GetParam();
  PlayerData::Create(world)->SetLongBarReinforce(3);
  paddle->Init();
  paddle->Item_LongItem(static_cast<int>(c.item));
  EXPECT_FLOAT_EQ(paddle->ItemScaleTime(), 13.0f);
  Frames(640);  // 12.8 s
  EXPECT_EQ(paddle->ELong(), c.item);
  Frames(20);
  EXPECT_EQ(paddle->ELong(), ELongItem::NONE);
  engine::PreferenceStore::Close();
}

TEST_F(PlayerManagerTest, LengthTimerStandsStillWhilePlayIsPaused) {
  AddStage()->SetMoveAble(false);
  paddle->Init();
  paddle->Item_LongItem(static_cast<int>(ELongItem::LONG));
  Frames(30);
  // While the stage stops movement, neither the size nor the 10 s changes. The first growth step
  // of 0.02 shows one frame after play resumes.
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(paddle->ItemScaleTime(), 10.0f);
  stage->SetMoveAble(true);
  Frames(1);
  EXPECT_NEAR(ScaleX(), 1.02f, 1e-5f);
}

TEST_F(PlayerManagerTest, LongBarBoosterHoldsForTheWholeLife) {
  paddle->Init();
  paddle->SetIsBoosterLong(true);
  Frames(1);
  EXPECT_EQ(paddle->ELong(), ELongItem::LONG);
  EXPECT_TRUE(std::isinf(paddle->ItemScaleTime()));
  // A lost ball ends the length item; the booster brings it back next frame.
  paddle->Item_LongItem(static_cast<int>(ELongItem::NONE));
  EXPECT_EQ(paddle->ELong(), ELongItem::NONE);
  Frames(1);
  EXPECT_EQ(paddle->ELong(), ELongItem::LONG);
  // 12 seconds, longer than the ordinary 10, so the endless time is tested by running it as well
  // as by its value.
  Frames(600);
  EXPECT_EQ(paddle->ELong(), ELongItem::LONG);
}

TEST_F(PlayerManagerTest, MissilesFireTwoPerVolleyUntilTheTimeRunsOut) {
  // Frames of 1/32 s keep the timer arithmetic exact: a volley every 7
  // frames (0.2 s gone below zero), the 1 s of fire over after 32.
  constexpr float kFrame = 1.0f / 32;
  paddle->SetScales(0.8f);
  paddle->Init();
  paddle->SetMissile(MissileTemplate());
  paddle->SetMissileParts({MissilePart({-60, 10}), MissilePart({60, 10})});
  Frames(1, kFrame);
  paddle->Item_Missile(1.0f);  // the first step runs at once
  EXPECT_TRUE(paddle->IsMissileFiring());
  EXPECT_TRUE(paddle->IsMissileAnimation());
  Frames(5, kFrame);
  EXPECT_EQ(paddle->MissileCount(), 0);
  Frames(1, kFrame);
  ASSERT_EQ(paddle->MissileCount(), 2);
  std::vector<engine::Object*> shot;
  for (engine::Object* child : board->Children())
    if (child->Name() == "Missile") shot.push_back(child);
  ASSERT_EQ(shot.size(), 2u);
  // Launch point plus half its width inward and its height up, at the map scale.
  Vec2 paddleAt = paddleObject->LocalPosition().xy();
  // With the parts 60 from the centre, the missiles start 55 * 0.8 = 44 to the left and right of
  // the paddle and 30 * 0.8 = 24 above it. The exact match also needs a missile to stay put during
  // the frame that fires it.
  EXPECT_EQ(shot[0]->LocalPosition().xy(), (paddleAt + Vec2{(-60 + 5) * 0.8f, (10 + 20) * 0.8f}));
  EXPECT_EQ(shot[1]->LocalPosition().xy(), (paddleAt + Vec2{(60 - 5) * 0.8f, (10 + 20) * 0.8f}));
  EXPECT_FLOAT_EQ(shot[0]->LocalScale().x, 0.8f);
  // The first missile takes the place right after the paddle among the board's children.
  EXPECT_EQ(paddleObject->SiblingIndex() + 1, shot[0]->SiblingIndex());

  Frames(6, kFrame);
  EXPECT_EQ(paddle->MissileCount(), 2);
  Frames(1, kFrame);
  EXPECT_EQ(paddle->MissileCount(), 4);
  Frames(40, kFrame);
  EXPECT_FALSE(paddle->IsMissileFiring());
  EXPECT_FALSE(paddle->IsMissileAnimation());
  // Volleys fall on steps 7, 14, 21 and 28, two missiles each; the next would be step 35, after
  // the fire ends at 32.
  EXPECT_EQ(paddle->MissileCount(), 8);

  paddle->GameClear();
  EXPECT_EQ(paddle->MissileCount(), 0);
}

TEST_F(PlayerManagerTest, MissileTimeKeepsRunningWithoutATemplate) {
  // With an empty template nothing is launched, yet the firing state and its animation still run
  // their full time.
  paddle->SetMissile({});
  paddle->Init();
  Frames(1);
  paddle->Item_Missile(0.5f);
  Frames(10);
  EXPECT_TRUE(paddle->IsMissileAnimation());
  // A second pickup restarts the time instead of stacking.
  paddle->Item_Missile(0.5f);
  // Now 0.4 s after the second pickup and 0.6 s after the first, whose own 0.5 s would be over.
  // Ten frames later, stacked times would still have 0.2 s left, so the end there rules stacking
  // out.
  Frames(20);
  EXPECT_TRUE(paddle->IsMissileFiring());
  Frames(10);
  EXPECT_FALSE(paddle->IsMissileFiring());
  EXPECT_FALSE(paddle->IsMissileAnimation());
  EXPECT_EQ(paddle->MissileCount(), 0);
}

TEST_F(PlayerManagerTest, MissileTimeStandsStillWhilePausedOrCleared) {
  AddStage()->SetIsClear(true);
  paddle->Init();
  Frames(1);
  paddle->Item_Missile(0.3f);
  // 50 frames are a full second, over three times the 0.3 s of fire, yet the cleared stage leaves
  // the time untouched.
  Frames(50);
  EXPECT_TRUE(paddle->IsMissileFiring());
  EXPECT_FLOAT_EQ(paddle->ItemMissileTime(), 0.3f);
}

TEST_F(PlayerManagerTest, DeathEndsTheLife) {
  AddStage();
  paddle->Init();
  paddle->SetMissile(MissileTemplate());
  paddle->SetMissileParts({MissilePart({0, 10})});
  paddle->SetDeathParticle({"Burst", [](engine::Object& root) { root.SetSize({50, 50}); }});
  paddle->Item_LongItem(static_cast<int>(ELongItem::LONG));
  paddle->Item_Missile(3.0f);
  Steer(0.3f);
  // 0.4 s is enough for a first volley, so Death has missiles to remove.
  Frames(20);
  ASSERT_GT(paddle->MissileCount(), 0);
  // Item mode starts after those frames, so it does not slow the volley, and Death has to end it.
  stage->SetItemable(true);
  // Taken before Death: the length must freeze at this value, neither growing on nor going back.
  float scale = ScaleX();

  paddle->Death();
  EXPECT_FALSE(paddleObject->GetComponent<engine::Image>()->Enabled());
  EXPECT_FALSE(paddleObject->GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_FALSE(paddle->IsLightOn());
  EXPECT_EQ(paddle->MissileCount(), 0);
  EXPECT_FALSE(paddle->IsMissileFiring());
  EXPECT_FALSE(paddle->IsMissileAnimation());
  EXPECT_EQ(paddle->ELong(), ELongItem::NONE);
  EXPECT_FALSE(stage->Itemable());
  EXPECT_FALSE(controller->IsStart());
  EXPECT_FLOAT_EQ(controller->Ratio(), 0);
  engine::Object* burst = board->Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->WorldPosition().x, paddleObject->WorldPosition().x, 1e-5f);
  EXPECT_NEAR(burst->WorldPosition().y, paddleObject->WorldPosition().y, 1e-5f);
  // The size sequence has stopped with the rest.
  Frames(10);
  EXPECT_FLOAT_EQ(ScaleX(), scale);
}

TEST_F(PlayerManagerTest, FollowsABallByItself) {
  paddle->Init();
  Ball* ball = MovingBall({120, 600}, {0, 0.05f});
  paddle->StartOutoMove(ball);
  Frames(1);
  // The paddle covers the 120 units in one frame, so the limit of 300 a second does not apply
  // while it follows a ball.
  EXPECT_NEAR(X(), ball->GetObject().LocalPosition().x, 1e-3f);
  paddle->ChangeRandomValue();
  // The random offset reaches at most 0.4 of the 180-wide paddle, or 72 units to either side. That
  // is less than the half width of 90, so the ball stays over the paddle.
  EXPECT_LE(std::fabs(paddle->RandomValue()), 0.4f * 180 + 1e-3f);
  Frames(1);
  EXPECT_NEAR(X(), ball->GetObject().LocalPosition().x + paddle->RandomValue(), 1e-3f);
}

}  // namespace
}  // namespace game::play_test
