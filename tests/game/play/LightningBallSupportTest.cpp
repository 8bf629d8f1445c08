/*
 * Checks how a lightning ball finds and strikes blocks near it. The detector is a component below
 * the ball that gathers blocks in range while the ball is in its lightning state and hands out one
 * of them on request. The ball is held still, so distances are fixed, and frames must run after a
 * change before the detector's list shows it.
 */
#include <set>

#include "game/play/LightningBallSupport.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

using engine::Vec2;

class LightningBallSupportTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    ball = MovingBall({0, 600}, {0, 0});
    detector = ball->GetObject().GetComponentInChildren<LightningBallSupport>(true);
    ASSERT_NE(detector, nullptr);
  }
  int Entries() const { return static_cast<int>(detector->Blocks().size()); }

  Ball* ball = nullptr;
  LightningBallSupport* detector = nullptr;
};

TEST_F(LightningBallSupportTest, CollectsTheBlocksInRangeWhileTheBallIsALightningBall) {
  AddBlock({100, 700});
  AddBlock({-150, 500});
  // Its centre is 400 units from the ball, while the two blocks above are about 141 and 180 units
  // away.
  AddBlock({0, 1000});  // out of range
  Frames(1);
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(detector->GetBlock(), nullptr);
  ball->SetIsLightning(true);
  Frames(1);
  EXPECT_EQ(Entries(), 2);
  ball->SetIsLightning(false);
  Frames(1);
  EXPECT_EQ(Entries(), 0);
}

TEST_F(LightningBallSupportTest, PicksEveryBlockInRangeAndSkipsTheGoneOnes) {
  FakeBlock* a = AddBlock({100, 700});
  FakeBlock* b = AddBlock({-150, 500});
  ball->SetIsLightning(true);
  Frames(1);
  std::set<GameBlock*> picked;
  // Fifty picks give both blocks ample chance to turn up, and a null pick would also land in the
  // set and fail the comparison.
  for (int i = 0; i < 50; ++i) picked.insert(detector->GetBlock());
  EXPECT_EQ(picked, (std::set<GameBlock*>{a, b}));
  world.Destroy(&a->GetObject());
  Frames(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(detector->GetBlock(), b);
  EXPECT_EQ(Entries(), 1);
}

TEST_F(LightningBallSupportTest, NeverTargetsTheShield) {
  AddStage();
  itemable->Item_Shield();
  // At 120 units the shield is nearer than blocks the detector does collect, so distance cannot be
  // what keeps it out.
  ball->GetObject().SetLocalPosition(itemable->ShieldObject()->GetObject().LocalPosition().xy() +
                                     Vec2{0, 120});
  ball->SetIsLightning(true);
  Frames(2);
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(detector->GetBlock(), nullptr);
}

TEST_F(LightningBallSupportTest, ALightningBallStrikesABlockInRangeWithABolt) {
  AddStage();
  GameBlock* block = AddPlainBlock({100, 750});
  itemable->Item_LightningBall(true);
  EXPECT_TRUE(ball->IsLightning());
  Seconds(0.55f);
  // The block starts with 3 hit points, so 2 means exactly one strike in this time.
  EXPECT_EQ(block->Property().HP, 2);
  EXPECT_TRUE(Played(sound->LightningBall));
  engine::Object* bolt = board->Find("LightningBolt");
  ASSERT_NE(bolt, nullptr);
  // It reaches from the ball to the block and fades away soon.
  const float reach = engine::Distance(ball->GetObject().WorldPosition().xy(), block->GetBlockCenter());
  // The reach is measured in world units and the bolt's size in board units, hence the division.
  // The offset (100, 150) makes it about 180 board units.
  EXPECT_NEAR(bolt->Size().y, reach / Scale(), 1e-2f);
  Seconds(0.3f);
  EXPECT_EQ(board->Find("LightningBolt"), nullptr);
}

}  // namespace
}  // namespace game::play_test
