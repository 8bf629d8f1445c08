/*
 * Checks how one ball moves, bounces and reacts to items. Most tests place a ball with MovingBall,
 * hand it contacts through OnContactBegin, run one FixedUpdate and compare MoveForce and position
 * with values worked out by hand. Ordinary block contacts are recorded first and resolved in the
 * next FixedUpdate, while paddle contacts and fire balls passing through a block take effect
 * inside OnContactBegin. Positions are in board units, and a force is divided by Scale() to give
 * the board distance of one step. The last two tests let the physics engine report the contacts
 * itself.
 */
#include <cmath>

#include "game/play/Ball.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

// Must stay below the speed bump of 0.0003, or a force built from the wrong one of the two speeds,
// before or after the bump, would pass.
constexpr float kEps = 1e-4f;
// The ball's tuning written out, so that a changed constant fails here.
constexpr float kStartSpeed = 0.075f;
// Not a hard cap: the speed may end above it by less than one bump.
constexpr float kSpeedLimit = 0.15f;
// Added on wall, top and paddle bounces, but not on block bounces.
constexpr float kSpeedBump = 0.0003f;

// A direction at the start speed, as a renormalised MoveForce.
Vec2 AtStartSpeed(Vec2 direction, float mapScale = 1.0f) {
  // At map scale 0.5 the length is 0.075 * 0.5 = 0.0375, whatever the length of the direction
  // passed in.
  return direction.Normalized() * (kStartSpeed * mapScale);
}

void ExpectVec(Vec2 actual, Vec2 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

class BallTest : public PlayFixture {
 protected:
  Vec2 LocalPos(Ball* ball) const { return ball->GetObject().LocalPosition().xy(); }
  // Where a ball ends up after one step from `from` with its final MoveForce.
  Vec2 AfterMove(Vec2 from, Ball* ball) const { return from + ball->MoveForce() / Scale(); }
};

// ---- Start of a life, launch and stop ----

TEST_F(BallTest, InitWaitsOnThePaddlePointingUp) {
  // A scale other than 1 makes the scaled terms visible: the gap above the paddle is 0.8 * 32 *
  // 1.15 = 29.44 and the force is 0.075 * 0.8 = 0.06.
  balls->SetMapScale(0.8f);
  Ball* ball = StartLife();
  ASSERT_NE(ball, nullptr);
  engine::Object& o = ball->GetObject();
  EXPECT_EQ(o.Parent(), board);
  ExpectVec(LocalPos(ball), {0, 0.22f * kBoardHeight + 0.8f * 32 * 1.15f});
  ExpectVec(ball->MoveForce(), {0, kStartSpeed * 0.8f});
  EXPECT_FALSE(ball->IsMove());
  EXPECT_FALSE(o.GetComponent<engine::CircleCollider>()->Enabled());
  EXPECT_TRUE(o.Find(Ball::kAimArrowName)->ActiveSelf());
  EXPECT_FALSE(o.Find(Ball::kFlameName)->ActiveSelf());
  EXPECT_TRUE(o.GetComponent<engine::Image>()->Enabled());
  // Drawn just before the paddle.
  EXPECT_EQ(o.SiblingIndex() + 1, paddleObject->SiblingIndex());

  ball->MoveStart();
  EXPECT_TRUE(ball->IsMove());
  EXPECT_TRUE(o.GetComponent<engine::CircleCollider>()->Enabled());
  EXPECT_FALSE(o.Find(Ball::kAimArrowName)->ActiveSelf());

  // The flame is lit first, so that its absence after MoveStop comes from the stop.
  ball->SetIsFire(true);
  EXPECT_TRUE(o.Find(Ball::kFlameName)->ActiveSelf());
  ball->MoveStop();
  EXPECT_FALSE(ball->IsMove());
  EXPECT_FALSE(o.GetComponent<engine::Image>()->Enabled());
  EXPECT_FALSE(o.Find(Ball::kFlameName)->ActiveSelf());
}

TEST_F(BallTest, InitResetsItemStates) {
  Ball* ball = StartLife();
  // Each state is moved off its default, or the checks after Init would pass without any reset.
  ball->SetIsFire(true);
  ball->SetIsBig(true);
  ball->SetIsMagnet(true);
  ball->SetESpeed(ESpeedItem::FEST);
  ball->Init();
  EXPECT_FALSE(ball->IsFire());
  EXPECT_FALSE(ball->IsBig());
  EXPECT_FALSE(ball->IsMagnet());
  EXPECT_EQ(ball->ESpeed(), ESpeedItem::NONE);
  EXPECT_FLOAT_EQ(ball->GetESpeed(), 1.0f);
}

// ---- Walls ----

struct WallCase {
  const char* name;
  // Moves the wall limit with the ball's size. The rows fit 375 - 16 * scale: 359 at scale 1 and
  // 367 at 0.5.
  float mapScale;
  Vec2 position;
  Vec2 force;
  Vec2 clampedTo;     // where the wall puts the ball before it moves
  Vec2 newDirection;  // zero: the force is kept as it was
};

class BallWallTest : public BallTest, public ::testing::WithParamInterface<WallCase> {};

// The order within the step is clamp, reflect, renormalise, move. LeftBeyond goes from -370 to
// -359, its force (-0.05, 0.05) turns to (0.053, 0.053), which has length 0.075, and the ball then
// moves on from -359. The force uses the speed from before the bump, so the bump is felt from the
// next bounce on.
TEST_P(BallWallTest, ClampsReflectsAndBumpsTheSpeed) {
  const WallCase& c = GetParam();
  balls->SetMapScale(c.mapScale);
  Ball* ball = MovingBall(c.position, c.force);
  ball->FixedUpdate();
  // A zero newDirection marks a row without a bounce, where neither force nor speed may change.
  bool bounced = c.newDirection.LengthSquared() > 0;
  Vec2 expected = bounced ? AtStartSpeed(c.newDirection, c.mapScale) : c.force;
  ExpectVec(ball->MoveForce(), expected);
  ExpectVec(LocalPos(ball), AfterMove(c.clampedTo, ball), 1e-3f);
  EXPECT_FLOAT_EQ(ball->BallSpeed(), bounced ? kStartSpeed + kSpeedBump : kStartSpeed);
}

// The limit itself counts as touching: exactly 359 bounces, while -358.9 does not, even though
// that ball is heading for the wall.
INSTANTIATE_TEST_SUITE_P(
    Walls, BallWallTest,
    ::testing::Values(
        WallCase{"LeftBeyond", 1, {-370, 600}, {-0.05f, 0.05f}, {-359, 600}, {1, 1}},
        WallCase{"LeftJustInside", 1, {-358.9f, 600}, {-0.05f, 0.05f}, {-358.9f, 600}, {0, 0}},
        WallCase{"RightExactlyAtLimit", 1, {359, 600}, {0.05f, -0.05f}, {359, 600}, {-1, -1}},
        WallCase{"RightAtHalfScale", 0.5f, {370, 600}, {0.01f, 0.06f}, {367, 600}, {-0.01f, 0.06f}},
        WallCase{"LeftAtHalfScale", 0.5f, {-367, 600}, {-0.01f, -0.06f}, {-367, 600}, {0.01f, -0.06f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TopCase {
  const char* name;
  float incomingX;
  float sign;  // side the push goes to
};

class BallTopWallTest : public BallTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(BallTopWallTest, PushesAwayFromTheVertical) {
  const TopCase& c = GetParam();
  // Many draws of the push: each must stay on the reflected side and below 0.05.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // A fixed seed for each pass makes the random push repeatable, so a failing draw can be run
    // again.
    engine::Random::Seed(seed);
    Ball* ball = MovingBall({0, 1025}, {c.incomingX, 0.07f});
    // Puts the speed back to the start value, so that a bump from an earlier pass cannot lengthen
    // the force checked below.
    ball->SetBallSpeed(kStartSpeed);
    ball->FixedUpdate();
    Vec2 f = ball->MoveForce();
    EXPECT_LT(f.y, 0);
    EXPECT_NEAR(f.Length(), kStartSpeed, kEps);
    // Before renormalising the vector was (x +- r, -0.07), r in [0, 0.05].
    float ratio = f.x / -f.y;
    // Renormalising scales x and y alike, so their ratio still shows the push. With 0.02 coming
    // in, it lies between 0.02 / 0.07 = 0.286 and 0.07 / 0.07 = 1. Multiplying by the sign lets
    // both sides share the same bounds.
    EXPECT_GE(ratio * c.sign, std::fabs(c.incomingX) / 0.07f - kEps);
    EXPECT_LE(ratio * c.sign, (std::fabs(c.incomingX) + 0.05f) / 0.07f + kEps);
    // The ball starts at 1025, is clamped to 1020 and then moves down by its new force within the
    // same step.
    EXPECT_NEAR(LocalPos(ball).y, 1040 - 20 + f.y / Scale(), 1e-3f);
    EXPECT_FLOAT_EQ(ball->BallSpeed(), kStartSpeed + kSpeedBump);
  }
}

INSTANTIATE_TEST_SUITE_P(TopWall, BallTopWallTest,
                         ::testing::Values(TopCase{"StraightUpCountsAsRight", 0.0f, 1},
                                           TopCase{"Right", 0.02f, 1}, TopCase{"Left", -0.02f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallTest, SpeedStopsAtTheFirstValueAtOrAboveTheLimit) {
  Ball* ball = MovingBall({-370, 600}, {-0.05f, 0.05f});
  // From 0.075 to 0.15 takes about 250 bumps, so 400 passes go well beyond the limit. Position and
  // force are set again each time because the bounce sends the ball away from the wall.
  for (int i = 0; i < 400; ++i) {
    ball->GetObject().SetLocalPosition(Vec2{-370, 600});
    ball->SetMoveForce({-0.05f, 0.05f});
    ball->FixedUpdate();
  }
  // The limit is compared before the bump is added, so the last bump may carry the speed past it,
  // but no further bump follows.
  EXPECT_GE(ball->BallSpeed(), kSpeedLimit);
  EXPECT_LT(ball->BallSpeed(), kSpeedLimit + kSpeedBump);
}

// ---- Minimum vertical speed ----

struct VerticalCase {
  float y, expected;
};

class BallVerticalSpeedTest : public BallTest, public ::testing::WithParamInterface<VerticalCase> {};

// A vertical part smaller than 0.035 is raised to 0.035 with its sign kept: 0.01 becomes 0.035 and
// -0.02 becomes -0.035. A y of exactly 0 stays 0. The x part is untouched, so the force is not
// renormalised and grows a little longer.
TEST_P(BallVerticalSpeedTest, KeepsTheBallFromCrawlingSideways) {
  Ball* ball = MovingBall({0, 600}, {0.03f, GetParam().y});
  ball->FixedUpdate();
  EXPECT_FLOAT_EQ(ball->MoveForce().x, 0.03f);
  EXPECT_FLOAT_EQ(ball->MoveForce().y, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BallVerticalSpeedTest,
                         ::testing::Values(VerticalCase{0.01f, 0.035f}, VerticalCase{-0.02f, -0.035f},
                                           VerticalCase{0.0f, 0.0f}, VerticalCase{0.05f, 0.05f},
                                           VerticalCase{-0.035f, -0.035f}, VerticalCase{-0.05f, -0.05f}));

// ---- Bottom ----

TEST_F(BallTest, IsLostBelowTheLineThatRisesWithSpeed) {
  // The board height times the current speed, plus 16. Going from 0.075 to 0.1 therefore lifts the
  // line by 0.025 of the board height, far more than the half unit used below.
  const float line = kBoardHeight * kStartSpeed + 16;
  // -0.035 is already the smallest vertical force, so the minimum vertical speed does not alter
  // it.
  Ball* kept = MovingBall({0, line + 0.5f}, {0, -0.035f});
  kept->FixedUpdate();
  EXPECT_TRUE(kept->IsMove());
  EXPECT_EQ(balls->GetBallCount(), 1);

  // One unit lower, the same ball is lost in a single step: it stops, leaves the set and is
  // destroyed.
  kept->GetObject().SetLocalPosition(Vec2{0, line - 0.5f});
  kept->FixedUpdate();
  EXPECT_FALSE(kept->IsMove());
  EXPECT_EQ(balls->GetBallCount(), 0);
  EXPECT_TRUE(kept->IsDestroyed());

  // A faster ball is lost higher up.
  Ball* fast = MovingBall({0, line + 0.5f}, {0, -0.035f});
  fast->SetBallSpeed(0.1f);
  fast->FixedUpdate();
  EXPECT_FALSE(fast->IsMove());
}

// ---- Gating and speed factors ----

TEST_F(BallTest, StandsStillWhileWaitingHeldOrPaused) {
  Ball* ball = StartLife();
  Vec2 start = LocalPos(ball);
  ball->FixedUpdate();
  ExpectVec(LocalPos(ball), start);

  ball->MoveStart();
  // The ball is launched by now, so the magnet alone keeps it in place.
  ball->SetIsMagnet(true);
  ball->FixedUpdate();
  ExpectVec(LocalPos(ball), start);

  ball->SetIsMagnet(false);
  // With the magnet off again, the stage's move switch is the one thing left that can hold the
  // ball.
  AddStage()->SetMoveAble(false);
  ball->FixedUpdate();
  ExpectVec(LocalPos(ball), start);

  stage->SetMoveAble(true);
  ball->FixedUpdate();
  EXPECT_GT(LocalPos(ball).y, start.y);
}

struct SpeedCase {
  bool itemable;
  ESpeedItem speed;
  float factor;
};

class BallSpeedFactorTest : public BallTest, public ::testing::WithParamInterface<SpeedCase> {};

// The factors multiply each other: item mode gives 0.1, SLOW 0.8 and FEST 1.2, so item mode with
// FEST gives 0.1 * 1.2 = 0.12. They are read from the distance covered in one step.
TEST_P(BallSpeedFactorTest, MovesByTheForceTimesTheFactors) {
  AddStage()->SetItemable(GetParam().itemable);
  Ball* ball = MovingBall({0, 600}, {0, 0.075f});
  ball->SetESpeed(GetParam().speed);
  ball->FixedUpdate();
  EXPECT_NEAR(LocalPos(ball).y, 600 + 0.075f * GetParam().factor / Scale(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, BallSpeedFactorTest,
                         ::testing::Values(SpeedCase{false, ESpeedItem::NONE, 1.0f},
                                           SpeedCase{true, ESpeedItem::NONE, 0.1f},
                                           SpeedCase{false, ESpeedItem::SLOW, 0.8f},
                                           SpeedCase{false, ESpeedItem::FEST, 1.2f},
                                           SpeedCase{true, ESpeedItem::FEST, 0.12f}));

// ---- One block ----

struct OneBlockCase {
  const char* name;
  Vec2 force;
  // Points from the touched face toward the ball's side. A force that already has a part along it
  // is leaving.
  Vec2 normal;
  bool hasPoint;
  Vec2 expected;
};

class BallOneBlockTest : public BallTest, public ::testing::WithParamInterface<OneBlockCase> {};

// The ball is turned only when its force runs against the normal. (0.05, 0.05) on the normal (-1,
// 0) gives a dot product of -0.05, so x flips and the result is renormalised to (-0.053, 0.053).
// The normal decides and not the positions, which is why one placement serves all rows.
TEST_P(BallOneBlockTest, ReflectsUnlessAlreadyLeaving) {
  const OneBlockCase& c = GetParam();
  FakeBlock* block = AddBlock({0, 700});
  Ball* ball = MovingBall({0, 600}, c.force);
  engine::Contact contact = ContactWith(&block->GetObject(), BoardToWorld({0, 679}), c.normal);
  // Without a point there is no bounce, but the block is still damaged.
  if (!c.hasPoint) contact.pointCount = 0;
  ball->OnContactBegin(contact);
  ball->FixedUpdate();
  ExpectVec(ball->MoveForce(), c.expected);
  // Block bounces never raise the speed; the block is hit either way.
  EXPECT_FLOAT_EQ(ball->BallSpeed(), kStartSpeed);
  EXPECT_EQ(block->calls, (std::vector<std::string>{"Damaged"}));
  // The record is emptied by the step, or the same contact would be resolved again in the next
  // one.
  EXPECT_EQ(ball->RecordedContactCount(), 0);
}

// The leaving rows expect the very force they started with. (0.04, -0.05) has length 0.064 and
// must not be stretched to 0.075.
INSTANTIATE_TEST_SUITE_P(
    Table, BallOneBlockTest,
    ::testing::Values(
        OneBlockCase{"OntoTheTop", {0, -0.075f}, {0, 1}, true, {0, 0.075f}},
        OneBlockCase{"LeavingUpward", {0, 0.075f}, {0, 1}, true, {0, 0.075f}},
        OneBlockCase{"LeavingDownward", {0.04f, -0.05f}, {0, -1}, true, {0.04f, -0.05f}},
        OneBlockCase{"LeavingRightward", {0.05f, -0.05f}, {1, 0}, true, {0.05f, -0.05f}},
        OneBlockCase{"LeavingLeftward", {-0.05f, 0.05f}, {-1, 0}, true, {-0.05f, 0.05f}},
        OneBlockCase{"OntoTheLeftFace", {0.05f, 0.05f}, {-1, 0}, true, AtStartSpeed({-0.05f, 0.05f})},
        OneBlockCase{"OntoTheBottom", {0.05f, 0.05f}, {0, -1}, true, AtStartSpeed({0.05f, -0.05f})},
        OneBlockCase{"NoContactPoint", {0.05f, 0.05f}, {0, -1}, false, {0.05f, 0.05f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Two or more blocks ----

struct ManyBlockCase {
  const char* name;
  Vec2 ball;
  std::vector<Vec2> blocks;
  Vec2 point;  // the last contact's point, board units
  bool hasPoint;
  // The first block is destroyed after the contacts are recorded but before the step resolves
  // them.
  bool firstDestroyed;
  Vec2 force;
  Vec2 expected;
};

class BallManyBlocksTest : public BallTest, public ::testing::WithParamInterface<ManyBlockCase> {};

// Two blocks with the same x form a column and turn the ball sideways, away from the contact
// point. Two with the same y form a row and turn it vertically. Anything else, such as a diagonal
// pair, three blocks, a missing point or a vanished block, reverses the force. A pair
// renormalises, while a reversal only changes signs: (0.03, 0.06) becomes (-0.03, -0.06) and keeps
// its length of 0.067.
TEST_P(BallManyBlocksTest, TurnsByThePairOrReverses) {
  const ManyBlockCase& c = GetParam();
  Ball* ball = MovingBall(c.ball, c.force);
  std::vector<FakeBlock*> blocks;
  for (Vec2 p : c.blocks) blocks.push_back(AddBlock(p));
  for (FakeBlock* b : blocks) {
    // Every contact gets the same upward normal, so the result has to come from the block
    // positions and the point. By the single-block rule a rising ball would count as leaving and
    // keep its force.
    engine::Contact contact = ContactWith(&b->GetObject(), BoardToWorld(c.point), {0, 1});
    if (!c.hasPoint) contact.pointCount = 0;
    ball->OnContactBegin(contact);
  }
  // The pair still counts as two contacts afterwards: the ball reverses instead of falling back to
  // the rule for one block.
  if (c.firstDestroyed) world.Destroy(&blocks.front()->GetObject());
  ball->FixedUpdate();
  ExpectVec(ball->MoveForce(), c.expected);
  for (size_t i = 0; i < blocks.size(); ++i) {
    // The destroyed block is skipped, and each one left must have been hit exactly once.
    if (c.firstDestroyed && i == 0) continue;
    EXPECT_EQ(blocks[i]->calls, (std::vector<std::string>{"Damaged"})) << "block " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BallManyBlocksTest,
                         ::testing::Values(
                             // One above the other: the ball is turned away from the contact point.
                             ManyBlockCase{"ColumnFromTheLeft",
                                           {0, 700},
                                           {{100, 700}, {100, 742}},
                                           {58, 720},
                                           true,
                                           false,
                                           {0.05f, 0.05f},
                                           AtStartSpeed({-0.05f, 0.05f})},
                             ManyBlockCase{"ColumnFromTheRight",
                                           {200, 700},
                                           {{100, 700}, {100, 742}},
                                           {142, 720},
                                           true,
                                           false,
                                           {-0.05f, 0.05f},
                                           AtStartSpeed({0.05f, 0.05f})},
                             // Side by side: the ball is turned vertically.
                             ManyBlockCase{"RowFromBelow",
                                           {40, 600},
                                           {{0, 700}, {84, 700}},
                                           {42, 679},
                                           true,
                                           false,
                                           {0.03f, 0.06f},
                                           AtStartSpeed({0.03f, -0.06f})},
                             ManyBlockCase{"RowFromAbove",
                                           {40, 800},
                                           {{0, 700}, {84, 700}},
                                           {42, 721},
                                           true,
                                           false,
                                           {0.03f, -0.06f},
                                           AtStartSpeed({0.03f, 0.06f})},
                             ManyBlockCase{"Diagonal",
                                           {40, 600},
                                           {{0, 700}, {84, 742}},
                                           {42, 679},
                                           true,
                                           false,
                                           {0.03f, 0.06f},
                                           {-0.03f, -0.06f}},
                             ManyBlockCase{"PairWithoutPoint",
                                           {40, 600},
                                           {{0, 700}, {84, 700}},
                                           {42, 679},
                                           false,
                                           false,
                                           {0.03f, 0.06f},
                                           {-0.03f, -0.06f}},
                             ManyBlockCase{"PairWithAVanishedBlock",
                                           {40, 600},
                                           {{0, 700}, {84, 700}},
                                           {42, 679},
                                           true,
                                           true,
                                           {0.03f, 0.06f},
                                           {-0.03f, -0.06f}},
                             ManyBlockCase{"Three",
                                           {40, 600},
                                           {{0, 700}, {84, 700}, {168, 700}},
                                           {42, 679},
                                           true,
                                           false,
                                           {0.03f, 0.06f},
                                           {-0.03f, -0.06f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three blocks touched in one step: a big ball crushes only the first one
// still there, and leaves the others alone.
TEST_F(BallTest, BigBallCrushesOnlyTheFirstBlockTouched) {
  // crushed is the index of the block that takes the hit: normally 0, and 1 once block 0 is gone.
  const struct {
    const char* name;
    bool firstVanishes;
    int crushed;
  } cases[] = {{"all there", false, 0}, {"the first gone", true, 1}};
  for (const auto& c : cases) {
    Ball* ball = MovingBall({40, 600}, {0.03f, 0.06f});
    ball->SetIsBig(true);
    std::vector<FakeBlock*> blocks{AddBlock({0, 700}), AddBlock({84, 742}), AddBlock({168, 700})};
    for (FakeBlock* b : blocks)
      ball->OnContactBegin(ContactWith(&b->GetObject(), BoardToWorld({42, 679}), {0, -1}));
    if (c.firstVanishes) world.Destroy(&blocks[0]->GetObject());
    ball->FixedUpdate();
    for (int i = c.firstVanishes ? 1 : 0; i < 3; ++i)
      EXPECT_EQ(blocks[i]->calls,
                i == c.crushed ? std::vector<std::string>{"BigMaster"} : std::vector<std::string>{})
          << c.name << " block " << i;
    // Both cases run in one world, so the ball and blocks are cleared away before the next case
    // puts new ones in the same places.
    world.Destroy(&ball->GetObject());
    for (FakeBlock* b : blocks) world.Destroy(&b->GetObject());
    world.EndFrame();
  }
}

// ---- Fire ball ----

struct FireCase {
  const char* name;
  bool fire, big, bouncy;
  // Calls seen right after the contact and again after the step. They show when the hit lands as
  // well as which kind it is.
  std::vector<std::string> atContact, afterStep;
  bool bounces;
};

class BallFireTest : public BallTest, public ::testing::WithParamInterface<FireCase> {};

// A fire ball passing through hits the block at once, and the step then adds no second hit. A
// bouncy block makes it act like an ordinary ball: nothing at contact, then a hit without the fire
// mark and a bounce in the step.
TEST_P(BallFireTest, PassesThroughUnlessTheBlockBouncesFireBalls) {
  const FireCase& c = GetParam();
  FakeBlock* block = AddBlock({0, 700});
  block->SetFireBallBouns(c.bouncy);
  Ball* ball = MovingBall({0, 600}, {0, 0.075f});
  ball->SetIsFire(c.fire);
  ball->SetIsBig(c.big);
  ball->OnContactBegin(ContactWith(&block->GetObject(), BoardToWorld({0, 679}), {0, -1}));
  EXPECT_EQ(block->calls, c.atContact);
  ball->FixedUpdate();
  EXPECT_EQ(block->calls, c.afterStep);
  // The ball set out upward, so a negative y means that it was turned back.
  EXPECT_EQ(ball->MoveForce().y < 0, c.bounces);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BallFireTest,
    ::testing::Values(
        FireCase{"Normal", false, false, false, {}, {"Damaged"}, true},
        FireCase{"FireThrough", true, false, false, {"Damaged(fire)"}, {"Damaged(fire)"}, false},
        FireCase{"BigFireThrough", true, true, false, {"BigMaster(fire)"}, {"BigMaster(fire)"}, false},
        FireCase{"FireOffABouncyBlock", true, false, true, {}, {"Damaged"}, true},
        FireCase{"BigFireOffABouncyBlock", true, true, true, {}, {"BigMaster"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallTest, IgnoresContactsWhileWaiting) {
  FakeBlock* block = AddBlock({0, 700});
  Ball* ball = StartLife();
  // Fire would hit the block at the moment of contact, and a paddle contact would change the force
  // at once, so the empty results show that both are ignored before launch.
  ball->SetIsFire(true);
  ball->OnContactBegin(ContactWith(&block->GetObject(), BoardToWorld({0, 679}), {0, -1}));
  ball->OnContactBegin(ContactWith(paddleObject, BoardToWorld({0, 270}), {0, 1}));
  EXPECT_TRUE(block->calls.empty());
  EXPECT_EQ(ball->RecordedContactCount(), 0);
  ExpectVec(ball->MoveForce(), {0, kStartSpeed});
}

// ---- Paddle ----

struct PaddleCase {
  const char* name;
  // Widens the bar, so the same offset gives a smaller angle on a longer paddle.
  float paddleScale;
  float offset;  // ball x minus paddle x
  float angle;   // expected bounce angle, degrees (positive: to the left)
};

class BallPaddleTest : public BallTest, public ::testing::WithParamInterface<PaddleCase> {};

// The angle is 60 degrees times the offset over the half-width, held within 60 either way. The
// half-width is 90 times the paddle scale: 45 / 90 gives 30 degrees, and so does 54 / 108 at scale
// 1.2. An offset of 200 stops at 60.
TEST_P(BallPaddleTest, LeavesAtThePaddleAngleFromOnTop) {
  const PaddleCase& c = GetParam();
  AddStage()->SetCombo(7);
  Ball* ball = MovingBall({0, 300}, {0.04f, -0.06f});
  paddleObject->SetLocalScale({c.paddleScale, 1, 1});
  // Off the board's centre line, so that using the ball's own x instead of its offset from the
  // paddle would fail.
  paddleObject->SetLocalPosition(Vec2{-50, 0.22f * kBoardHeight});
  ball->GetObject().SetLocalPosition(Vec2{-50 + c.offset, 240});
  // The sideways normal must have no effect, since the angle comes from the offset alone. No
  // FixedUpdate follows, because the bounce is complete when this call returns.
  ball->OnContactBegin(ContactWith(paddleObject, BoardToWorld({-50 + c.offset, 270}), {1, 0}));
  // Here the bump comes before the force is built, unlike at the walls, where the force still has
  // the old speed.
  float speed = kStartSpeed + kSpeedBump;
  float r = c.angle * engine::kDegToRad;
  // A positive angle leans left, hence the minus on the sine: -30 gives x = +0.5 of the speed.
  ExpectVec(ball->MoveForce(), Vec2{-std::sin(r), std::cos(r)} * speed);
  ExpectVec(LocalPos(ball), {-50 + c.offset, 0.22f * kBoardHeight + 16 + 18});
  EXPECT_EQ(stage->Combo(), 0);
  EXPECT_FALSE(ball->IsMagnet());
}

INSTANTIATE_TEST_SUITE_P(Angles, BallPaddleTest,
                         ::testing::Values(PaddleCase{"Centre", 1, 0, 0}, PaddleCase{"HalfRight", 1, 45, -30},
                                           PaddleCase{"HalfLeft", 1, -45, 30},
                                           PaddleCase{"BeyondRightEnd", 1, 200, -60},
                                           PaddleCase{"AtLeftEnd", 1, -90, 60},
                                           PaddleCase{"LongBarHalfRight", 1.2f, 54, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallTest, MagnetHoldsTheBallAtItsOffsetFromThePaddle) {
  // With the magnet on, touching the paddle catches the ball, but the bounce direction is still
  // worked out and kept for the release.
  AddItems()->magnet = true;
  Ball* ball = MovingBall({30, 280}, {0, -0.075f});
  ball->OnContactBegin(ContactWith(paddleObject, BoardToWorld({30, 270}), {0, 1}));
  ASSERT_TRUE(ball->IsMagnet());
  engine::Object& o = ball->GetObject();
  // With its collider off, a held ball causes no further contacts while it rests on the paddle.
  EXPECT_FALSE(o.GetComponent<engine::CircleCollider>()->Enabled());
  EXPECT_TRUE(o.Find(Ball::kAimArrowName)->ActiveSelf());
  EXPECT_NEAR(o.Find(Ball::kAimArrowName)->LocalRotation(), paddle->Angles(&o), kEps);
  // Paddle minus ball, in world units. MoveMagnetPosition uses this stored offset to put the ball
  // back in place after the paddle has moved.
  Vec2 offset = paddleObject->WorldPosition().xy() - o.WorldPosition().xy();
  ExpectVec(ball->MagnetPosition().xy(), offset);

  // Held: it does not move by itself, and rides along with the paddle.
  Vec2 before = LocalPos(ball);
  ball->FixedUpdate();
  ExpectVec(LocalPos(ball), before);
  // Moving the paddle does not carry the ball along by itself. The call below does, and it must
  // shift the ball by the same 100 units.
  paddleObject->SetLocalPosition(Vec2{-100, paddleObject->LocalPosition().y});
  ball->MoveMagnetPosition();
  ExpectVec(LocalPos(ball), before + Vec2{-100, 0}, 1e-3f);

  // Released, it flies off in the bounce direction it kept.
  Vec2 force = ball->MoveForce();
  ball->SetIsMagnet(false);
  EXPECT_TRUE(o.GetComponent<engine::CircleCollider>()->Enabled());
  EXPECT_FALSE(o.Find(Ball::kAimArrowName)->ActiveSelf());
  ball->FixedUpdate();
  ExpectVec(ball->MoveForce(), force);
}

// ---- Aim ----

struct AimCase {
  const char* name;
  Vec2 towards;  // from the ball, in board units
  float angle;   // expected launch angle from straight up, toward +x
  bool changes;
};

class BallAimTest : public BallTest, public ::testing::WithParamInterface<AimCase> {};

// Aims beyond 75 degrees are held at 75 on their own side: (500, 20) is 87.7 degrees from straight
// up, and (-300, -50) is 99.5 degrees to the left. Straight below has no side to choose, so that
// aim is ignored and the old one stays.
TEST_P(BallAimTest, AimsWithin75DegreesOfStraightUp) {
  const AimCase& c = GetParam();
  Ball* ball = StartLife();
  ball->ChangedVectorViewer({-1, 0});  // something other than straight up first
  Vec2 before = ball->MoveForce();
  // The touch board's frame is centred on the board.
  Vec2 ballCentred = LocalPos(ball) - Vec2{0, 0.5f * kBoardHeight};
  // The argument is a point in the centred frame and not a direction, so the offset is added to
  // the ball's own position there.
  ball->ChangedVectorViewer(ballCentred + c.towards);
  if (!c.changes) {
    ExpectVec(ball->MoveForce(), before);
    return;
  }
  float r = c.angle * engine::kDegToRad;
  ExpectVec(ball->MoveForce(), Vec2{std::sin(r), std::cos(r)} * kStartSpeed);
  // Rotation counts the other way from the aim angle: 45 degrees to the right turns the arrow to
  // -45.
  EXPECT_NEAR(ball->GetObject().Find(Ball::kAimArrowName)->LocalRotation(), -c.angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, BallAimTest,
                         ::testing::Values(AimCase{"StraightUp", {0, 300}, 0, true},
                                           AimCase{"UpRight45", {200, 200}, 45, true},
                                           AimCase{"UpLeft30", {-100, 173.20508f}, -30, true},
                                           AimCase{"LevelRight", {300, 0}, 75, true},
                                           AimCase{"BelowLeft", {-300, -50}, -75, true},
                                           AimCase{"SteepRight", {500, 20}, 75, true},
                                           AimCase{"StraightBelow", {0, -100}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Size ----

TEST_F(BallTest, GrowsWhileBigAndShrinksBack) {
  balls->SetMapScale(0.8f);
  Ball* ball = StartLife();
  ball->SetIsBig(true);
  // The size changes a little each frame, and 40 frames are enough to cover the 0.4 between 0.8
  // and 1.2.
  Frames(40);
  engine::Vec3 s = ball->GetObject().LocalScale();
  EXPECT_GE(s.x, 1.5f * 0.8f - kEps);
  // Growth may overshoot by less than one 0.02 step, so the size ends in [1.2, 1.22). Shrinking
  // ends in (0.78, 0.8] in the same way.
  EXPECT_LT(s.x, 1.5f * 0.8f + 0.02f + kEps);
  EXPECT_FLOAT_EQ(s.x, s.y);
  ball->SetIsBig(false);
  Frames(40);
  s = ball->GetObject().LocalScale();
  EXPECT_LE(s.x, 0.8f + kEps);
  EXPECT_GT(s.x, 0.8f - 0.02f - kEps);
}

// ---- Lightning ----

class BallLightningTest : public BallTest {
 protected:
  // Swaps in a ball template with a fake detector. This has to come before MovingBall, because the
  // ball is built from whatever template is set at that time.
  void SetUp() override {
    BallTest::SetUp();
    engine::Template withDetector = MakeBallTemplate();
    // A copy of the original builder. The lambda below replaces withDetector.build, so calling
    // that member from inside it would call itself without end.
    auto build = withDetector.build;
    withDetector.build = [build](engine::Object& root) {
      build(root);
      // Ahead of the template's own detector, so that the ball takes this one.
      engine::Object* fake = root.GetWorld().CreateObject("Detector", &root);
      fake->SetAsFirstSibling();
      fake->AddComponent<FakeDetector>();
    };
    balls->SetBallObject(withDetector);
    target = AddBlock({300, 1000});
    // The slowest vertical force the ball keeps, so that it stays clear of the walls and the
    // target during the shorter runs.
    ball = MovingBall({0, 400}, {0, 0.035f});
    detector = ball->GetObject().Find("Detector")->GetComponent<FakeDetector>();
    detector->target = target;
  }
  void Steps(int n) {
    // Physics steps alone, so that the lightning delay can be counted in exact steps.
    for (int i = 0; i < n; ++i) world.RunPhysicsStep();
  }

  FakeBlock* target = nullptr;
  Ball* ball = nullptr;
  FakeDetector* detector = nullptr;
};

TEST_F(BallLightningTest, SwitchesTheDetector) {
  // Init has switched it off once already.
  EXPECT_EQ(detector->offCount, 1);
  ball->SetIsLightning(true);
  EXPECT_EQ(detector->onCount, 1);
  ball->SetIsLightning(false);
  EXPECT_EQ(detector->offCount, 2);
}

// The delay of half a second runs out around step 25. There is no hit after 24 steps and one after
// 26, still one after 49 and two after 52. The gap of a few steps leaves room for float rounding
// in the countdown.
TEST_F(BallLightningTest, StrikesEveryHalfSecond) {
  ball->SetIsLightning(true);
  Steps(24);
  EXPECT_TRUE(target->calls.empty());
  Steps(2);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Damaged"}));
  EXPECT_NEAR(ball->LightningDelay(), Ball::kLightningDelay, 0.03f);
  Steps(23);
  EXPECT_EQ(target->calls.size(), 1u);
  Steps(3);
  EXPECT_EQ(target->calls.size(), 2u);
}

TEST_F(BallLightningTest, WaitsTenTimesLongerInItemMode) {
  AddStage()->SetItemable(true);
  ball->SetIsLightning(true);
  // Ten times 25 steps is 250, so the strike must fall between step 240 and step 260.
  Steps(240);
  EXPECT_TRUE(target->calls.empty());
  Steps(20);
  EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(BallLightningTest, RetriesEachStepWithoutATarget) {
  detector->target = nullptr;
  ball->SetIsLightning(true);
  // 30 steps are more than the delay needs. Without a target the delay is not started afresh but
  // stays at or below zero, so the first step that has a target strikes at once.
  Steps(30);
  EXPECT_LE(ball->LightningDelay(), 0.0f);
  detector->target = target;
  Steps(1);
  EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(BallLightningTest, DrawsABoltReachingTheBlock) {
  // The template's height of 10 is far from the distance to the block, so the size check proves
  // that the bolt was stretched, while its width of 20 must be kept.
  ball->SetLightningObject({"Bolt", [](engine::Object& root) { root.SetSize({20, 10}); }});
  ball->SetIsLightning(true);
  Steps(26);
  ASSERT_EQ(target->calls.size(), 1u);
  engine::Object* bolt = board->Find("Bolt");
  ASSERT_NE(bolt, nullptr);
  // The last child of the board is drawn on top of its siblings.
  EXPECT_EQ(bolt->SiblingIndex(), board->ChildCount() - 1);
  // The bolt starts at the ball and reaches the block's centre.
  float distance = engine::Distance(bolt->LocalPosition().xy(), {300, 1000});
  // Measured from the bolt's own position and not from the ball, which may have moved since the
  // strike.
  EXPECT_NEAR(bolt->Size().y, distance, 1.0f);
  EXPECT_FLOAT_EQ(bolt->Size().x, 20);
}

// ---- Through the physics engine ----

TEST_F(BallTest, BouncesOffABlockReportedByThePhysics) {
  FakeBlock* block = AddBlock({0, 700});
  // The block's top is at 721 and the ball's radius is 16, so they meet at about 737, 8 units
  // below the start. Six frames cover the fall, the bounce and the climb back above 740.
  Ball* ball = MovingBall({0, 745}, {0, -kStartSpeed});
  Frames(6);
  EXPECT_EQ(block->calls, (std::vector<std::string>{"Damaged"}));
  EXPECT_GT(ball->MoveForce().y, 0);
  EXPECT_GT(LocalPos(ball).y, 740);
}

TEST_F(BallTest, BouncesOffThePaddleReportedByThePhysics) {
  // The paddle is at x = 0 with a half-width of 90, so 45 is half of it and 60 * 0.5 gives 30
  // degrees.
  Ball* ball = MovingBall({45, 320}, {0, -kStartSpeed});
  Frames(8);
  Vec2 f = ball->MoveForce();
  // Half of the half-width to the right: 30 degrees right of vertical.
  EXPECT_NEAR(std::atan2(f.x, f.y) * engine::kRadToDeg, 30, 0.01f);
  EXPECT_TRUE(ball->IsMove());
  EXPECT_EQ(balls->GetBallCount(), 1);
}

}  // namespace
}  // namespace game::play_test
