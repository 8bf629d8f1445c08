/*
 * Checks the shield that Item_Shield opens: it widens step by step, bounces one ball and is gone.
 * SetUp adds a stage, starts a life and takes the shield from the item controller, where it exists
 * but stays inactive until it is earned. The tests then drop a ball on it or call its damage
 * methods directly, and look at the object's active state, its HP and the controller's IsShield,
 * which have to agree.
 */
#include "game/play/Shield.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/SpriteManager.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

class ShieldTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    AddStage();
    StartLife();
    // Out of the way of the balls the tests send at the shield.
    paddleObject->SetLocalPosition(Vec2{280, paddleObject->LocalPosition().y});
    shield = itemable->ShieldObject();
    ASSERT_NE(shield, nullptr);
  }
  engine::Object& ShieldObject() { return shield->GetObject(); }
  float Width() { return ShieldObject().Size().x; }
  // The ball, launched straight down a little above the shield.
  Ball* BallComingDown(bool fire) {
    Ball* ball = balls->GetBall();
    ball->MoveStart();
    ball->SetIsFire(fire);
    ball->GetObject().SetLocalPosition(ShieldObject().LocalPosition().xy() + Vec2{0, 34});
    ball->SetMoveForce({0, -0.1f});
    return ball;
  }

  Shield* shield = nullptr;
};

TEST_F(ShieldTest, OpensInFifteenStepsAsAOnePointBlock) {
  EXPECT_FALSE(ShieldObject().ActiveSelf());
  itemable->Item_Shield();
  EXPECT_TRUE(itemable->IsShield());
  EXPECT_TRUE(ShieldObject().ActiveSelf());
  EXPECT_TRUE(Played(sound->Shield));
  EXPECT_EQ(shield->Property().ID, EID::NORMAL);
  EXPECT_EQ(shield->Property().HP, 1);
  EXPECT_EQ(shield->Property().color, EColor::NONE);
  EXPECT_TRUE(shield->FireBallBouns());
  // One step a frame at 50 frames a second: 0.3 s in all.
  for (int i = 1; i <= 15; ++i) {
    // Item_Shield takes the first step itself, so step i is seen after i - 1 frames: 50 at once
    // and 750 after 14. The collider has to widen with the picture, or balls would meet a
    // different width from the one drawn.
    EXPECT_FLOAT_EQ(Width(), 50.0f * i) << "step " << i;
    EXPECT_FLOAT_EQ(ShieldObject().GetComponent<engine::BoxCollider>()->Size().x, 50.0f * i);
    Frames(1, kFrame);
  }
  EXPECT_FLOAT_EQ(Width(), 750);
  Frames(5, kFrame);
  EXPECT_FLOAT_EQ(Width(), 750);
}

TEST_F(ShieldTest, AbsorbsExactlyOneHitAndCanBeEarnedAgain) {
  itemable->Item_Shield();
  // Past the 0.3 s of opening, so the ball meets the full width.
  Seconds(0.4f);
  Ball* ball = BallComingDown(false);
  Frames(3, kFrame);
  EXPECT_GT(ball->MoveForce().y, 0);
  EXPECT_FALSE(ShieldObject().ActiveSelf());
  EXPECT_FALSE(itemable->IsShield());
  EXPECT_EQ(shield->Property().HP, 0);
  EXPECT_TRUE(Played(sound->Barricade));

  // Gone: a second ball falls through.
  ball->GetObject().SetLocalPosition(ShieldObject().LocalPosition().xy() + Vec2{0, 34});
  ball->SetMoveForce({0, -0.1f});
  Frames(3, kFrame);
  EXPECT_LT(ball->MoveForce().y, 0);

  itemable->Item_Shield();
  // Earned again, the shield starts over with 1 HP and the first 50 units; neither the spent HP
  // nor the old full width is carried over.
  EXPECT_TRUE(ShieldObject().ActiveSelf());
  EXPECT_EQ(shield->Property().HP, 1);
  EXPECT_FLOAT_EQ(Width(), 50);
}

TEST_F(ShieldTest, AFireBallBouncesOffItToo) {
  itemable->Item_Shield();
  Seconds(0.4f);
  Ball* ball = BallComingDown(true);
  Frames(3, kFrame);
  EXPECT_GT(ball->MoveForce().y, 0);
  EXPECT_FALSE(ShieldObject().ActiveSelf());
}

TEST_F(ShieldTest, ASecondShieldWhileOneStandsDoesNothing) {
  itemable->Item_Shield();
  Seconds(0.4f);
  // Clears the record of the first opening's sound, so Played answers for the second call alone.
  ForgetClips();
  itemable->Item_Shield();
  EXPECT_FLOAT_EQ(Width(), 750);
  EXPECT_FALSE(Played(sound->Shield));
}

TEST_F(ShieldTest, ACrushingHitIsOneHit) {
  itemable->Item_Shield();
  // The hit comes while the shield is still 50 wide, so damage counts during the opening too.
  shield->BigBallDamaged(true);
  EXPECT_FALSE(ShieldObject().ActiveSelf());
  EXPECT_FALSE(itemable->IsShield());
}

TEST_F(ShieldTest, ABigBallOnTheShieldCrushesNoBlocks) {
  // The shield has no cell of its own; the board's first cell has two neighbours.
  FillStandardBlocks(*world.CreateObject("Blocks")->AddComponent<BlockContainer>());
  FillStandardSprites(*sprites);
  blockManager->CreateBlocks(
      1, {1001}, {{1, {EID::NORMAL, 3, EColor::RED, 0, 0}}, {100, {EID::NORMAL, 3, EColor::BLUE, 0, 0}}});
  ASSERT_EQ(blockManager->Blocks().size(), 2u);
  itemable->Item_Shield();
  Seconds(0.4f);
  shield->BigBallDamaged_Master(false);
  EXPECT_FALSE(ShieldObject().ActiveSelf()) << "the shield takes the hit";
  // A frame passes before the blocks are counted, so one destroyed with a delay would show. Their
  // HP of 3 then proves that they were not even damaged.
  Frames(1, kFrame);
  ASSERT_EQ(blockManager->Blocks().size(), 2u) << "the blocks next to the first cell stand";
  for (GameBlock* block : blockManager->Blocks()) EXPECT_EQ(block->Property().HP, 3);
}

TEST_F(ShieldTest, TheClearTakesItAway) {
  itemable->ShieldDestroy();  // none standing: nothing to do
  EXPECT_FALSE(ShieldObject().ActiveSelf());
  itemable->Item_Shield();
  itemable->ShieldDestroy();
  EXPECT_FALSE(ShieldObject().ActiveSelf());
}

}  // namespace
}  // namespace game::play_test
