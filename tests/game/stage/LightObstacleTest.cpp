#include <gtest/gtest.h>

#include "engine/render/Graphic.h"
#include "game/stage/LightObstacle.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

class LightTest : public ObstacleFixture {
 protected:
  // Two lamps: the first off (2 hit points), the second on (1).
  void Build() {
    MakeHeader(1);
    blockManager->CreateBlocks(1, {4002},
                               {Obj(1, EID::LIGHT, 2, EColor::RED), Obj(5, EID::LIGHT, 1, EColor::RED)});
    off = static_cast<LightObstacle*>(BlockAt(1, 0));
    on = static_cast<LightObstacle*>(BlockAt(5, 0));
    ASSERT_NE(off, nullptr);
    ASSERT_NE(on, nullptr);
  }
  std::string Picture(LightObstacle* lamp) const { return lamp->GetImage()->Picture(); }

  LightObstacle* off = nullptr;
  LightObstacle* on = nullptr;
};

TEST_F(LightTest, StartsAsItsHitPointsSay) {
  Build();
  EXPECT_FALSE(off->GetIsDamaged());
  EXPECT_TRUE(on->GetIsDamaged());
  EXPECT_EQ(Picture(off), "art/obstacles/lamp_off.svg");
  EXPECT_EQ(Picture(on), "art/obstacles/lamp_on.svg");
  // Fire balls bounce off both cells; the lower cell knows its place.
  EXPECT_TRUE(off->FireBallBouns());
  ASSERT_NE(off->SubPart(), nullptr);
  EXPECT_TRUE(off->SubPart()->FireBallBouns());
  EXPECT_EQ(off->SubPart()->Position(), std::make_pair(1, 1));
}

TEST_F(LightTest, EachHitTogglesAndRecountsTheMission) {
  Build();
  off->Damaged(false);
  EXPECT_TRUE(off->GetIsDamaged());
  EXPECT_EQ(off->Property().HP, 1);
  EXPECT_EQ(Picture(off), "art/obstacles/lamp_on.svg");
  EXPECT_EQ(Label(0), "2/2");
  EXPECT_TRUE(stage->IsClear());
  EXPECT_EQ(stage->Combo(), 1);
  EXPECT_EQ(stage->Score(), 100);
}

TEST_F(LightTest, SwitchingALampOffLowersTheProgress) {
  Build();
  on->Damaged(false);
  EXPECT_FALSE(on->GetIsDamaged());
  EXPECT_EQ(on->Property().HP, 2);
  EXPECT_EQ(Label(0), "0/2");
  Frames(1);
  on->Damaged(true);  // a fire ball counts as one toggle too
  EXPECT_EQ(Label(0), "1/2");
  EXPECT_FALSE(stage->IsClear());
}

TEST_F(LightTest, TwoBallsOnOneLampInOneFrameToggleItOnce) {
  Build();
  off->Damaged(false);
  off->Damaged(false);             // a second ball in the same frame
  off->SubPart()->Damaged(false);  // and one on its lower cell
  off->BigBallDamaged(false);
  EXPECT_TRUE(off->GetIsDamaged());
  EXPECT_EQ(stage->Score(), 100);
  Frames(1);
  off->Damaged(false);  // the next frame toggles again
  EXPECT_FALSE(off->GetIsDamaged());
  EXPECT_EQ(stage->Score(), 200);
}

TEST_F(LightTest, ABigBallOnTheLowerCellTogglesOnceAndCrushesItsNeighbours) {
  MakeHeader(1);
  blockManager->CreateBlocks(1, {4001},
                             {Obj(1, EID::LIGHT, 2, EColor::RED), Obj(100, EID::NORMAL, 2, EColor::BLUE),
                              Obj(102, EID::NORMAL, 2, EColor::BLUE), Obj(201, EID::NORMAL, 2, EColor::BLUE),
                              Obj(0, EID::NORMAL, 2, EColor::GREEN)});
  auto* lamp = static_cast<LightObstacle*>(BlockAt(1, 0));
  ASSERT_NE(lamp, nullptr);
  lamp->SubPart()->BigBallDamaged_Master(false);
  EXPECT_TRUE(lamp->GetIsDamaged());
  // Left, right and below the lower cell; the block beside the upper cell stays.
  EXPECT_EQ(blockManager->Blocks().size(), 2u);
  EXPECT_NE(BlockAt(0, 0), nullptr);
}

}  // namespace
}  // namespace game::stage_test
