/*
 * Tests the missile on its own and as fired by the paddle: its steady rise, its single hit, and
 * its removal at a block or at the top of the board. Weak references and the paddle's count show
 * when a missile is really gone.
 */
#include "game/play/Missile.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

// A missile rises 0.07 world units a frame.
constexpr float kRisePerFrame = 0.07f;

using engine::Vec2;

class MissileTest : public ItemFixture {
 protected:
  engine::Object* Shot(Vec2 at) {
    engine::Object* o = Spawn(MakeMissileTemplate(), at);
    world.RunPhysicsStep();  // awake and started, not moved
    return o;
  }
  float WorldY(const engine::Object* o) const { return o->WorldPosition().y; }
};

TEST_F(MissileTest, RisesAFixedStepPerFrameAtPlaysSpeed) {
  AddStage();
  engine::Object* missile = Shot({-200, 400});
  const float y0 = WorldY(missile);
  Frames(10);
  // Ten frames rise 0.7 units. Ten more in item mode add a tenth of that, 0.07, which makes 11
  // steps in all, and the popup adds nothing.
  EXPECT_NEAR(WorldY(missile), y0 + 10 * kRisePerFrame, 1e-4f);
  stage->SetItemable(true);
  Frames(10);
  EXPECT_NEAR(WorldY(missile), y0 + 11 * kRisePerFrame, 1e-4f);
  stage->SetItemable(false);
  stage->OnPopup();
  Frames(10);
  EXPECT_NEAR(WorldY(missile), y0 + 11 * kRisePerFrame, 1e-4f);
}

TEST_F(MissileTest, HitsTheFirstBlockOnceAndIsGone) {
  FakeBlock* first = AddBlock({-200, 500}, "First");
  // Both blocks share one place, so the missile meets them together. Which one is hit is left
  // open, but the hits must add up to one.
  FakeBlock* second = AddBlock({-200, 500}, "Second");
  engine::Ref<engine::Object> missile = Shot({-200, 440});
  Frames(6);
  EXPECT_FALSE(missile);
  EXPECT_EQ(first->calls.size() + second->calls.size(), 1u);
  EXPECT_TRUE((first->calls.empty() ? second : first)->calls == std::vector<std::string>{"Damaged"});
}

TEST_F(MissileTest, LeavesAtTheTopOfTheBoard) {
  // The start is 5 units below the top edge, so two frames are enough to leave the board.
  engine::Ref<engine::Object> missile = Shot({0, kBoardHeight - 5});
  Frames(2);
  EXPECT_FALSE(missile);
}

TEST_F(MissileTest, ThePaddleForgetsEveryMissileThatIsGone) {
  AddStage();
  paddle->Init();
  FakeBlock* block = AddBlock({-62, 600});
  paddle->Item_Missile(0.25f);
  Seconds(0.25f);
  // One volley from each of the two launch points.
  EXPECT_EQ(paddle->MissileCount(), 2);
  Seconds(1.0f);
  // The block stands in the path of one launch point only, so one missile is spent on it and the
  // other flies on until it leaves at the top.
  EXPECT_EQ(block->calls, (std::vector<std::string>{"Damaged"}));
  EXPECT_EQ(paddle->MissileCount(), 1);
  Seconds(3);
  EXPECT_EQ(paddle->MissileCount(), 0);
  EXPECT_TRUE(Played(sound->Item_Missile));
}

}  // namespace
}  // namespace game::play_test
