#include <gtest/gtest.h>

#include <algorithm>

#include "game/stage/MoveBlockObstacle.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

// A moving block steps 0.01 world units a frame.
constexpr float kStep = 0.01f;
constexpr float kEps = 1e-4f;

class MoveBlockTest : public ObstacleFixture {
 protected:
  MoveBlockObstacle* Build(int xy, int code, int hp = 1) {
    blockManager->CreateBlocks(1, {1001}, {Obj(xy, EID::MOVE, hp, EColor::RED, code)});
    return Only<MoveBlockObstacle>();
  }
  // World position of a local point of the block's column.
  engine::Vec2 World(MoveBlockObstacle* block, engine::Vec2 local) const {
    return block->GetObject().Parent()->LocalToWorld(local);
  }
  float CellWidth() const { return 84.0f * engine::kCanvasScale * blockManager->GetMapScale(); }
  float CellHeight() const { return 42.0f * engine::kCanvasScale * blockManager->GetMapScale(); }
};

TEST_F(MoveBlockTest, DecodesItsMoveCode) {
  MoveBlockObstacle* block = Build(305, 1 * 100000 + 1 * 10000 + 4 * 100 + 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->FirstMove(), 1);
  EXPECT_EQ(block->MoveType(), 1);
  EXPECT_EQ(block->Size(), 4);
  EXPECT_EQ(block->StartPosition(), 3);
}

// The block appears in its starting cell, first moves the way firstMove
// says and turns at both ends of its track, never more than one step
// beyond them.
TEST_F(MoveBlockTest, SlidesBetweenTheEndsOfItsTrack) {
  struct Case {
    const char* name;
    int xy, code;
    bool horizontal;
    int length, start;
    float firstSign;  // along x for X, along y for Y
  } cases[] = {
      {"X right first", 301, 0 * 100000 + 1 * 10000 + 4 * 100 + 2, true, 4, 2, +1},
      {"X left first", 303, 1 * 100000 + 1 * 10000 + 4 * 100 + 4, true, 4, 4, -1},
      {"Y down first", 402, 0 * 100000 + 2 * 10000 + 3 * 100 + 1, false, 3, 1, -1},
      {"Y up first", 402, 1 * 100000 + 2 * 10000 + 3 * 100 + 2, false, 3, 2, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveBlockObstacle* block = Build(c.xy, c.code);
    ASSERT_NE(block, nullptr);
    Frames(1);
    const engine::Vec2 start = World(block, block->TrackStart());
    const float cell = c.horizontal ? CellWidth() : -CellHeight();
    const float along0 = c.horizontal ? start.x : start.y;
    const float end = along0 + cell * (c.length - 1);
    auto along = [&] {
      engine::Vec2 p = block->GetObject().WorldPosition().xy();
      return c.horizontal ? p.x : p.y;
    };
    // In its starting cell, one step on.
    EXPECT_NEAR(along(), along0 + cell * (c.start - 1) + c.firstSign * kStep, kEps);
    const float lo = std::min(along0, end), hi = std::max(along0, end);
    float seenLo = along(), seenHi = along();
    for (int i = 0; i < 1200; ++i) {
      Frames(1);
      seenLo = std::min(seenLo, along());
      seenHi = std::max(seenHi, along());
      ASSERT_GE(along(), lo - kStep - kEps) << i;
      ASSERT_LE(along(), hi + kStep + kEps) << i;
    }
    // It reached both ends.
    EXPECT_LE(seenLo, lo + kEps);
    EXPECT_GE(seenHi, hi - kEps);
    // It keeps the first cell of its track for the neighbour search.
    EXPECT_EQ(block->Position().first, c.xy % 100 - (c.horizontal ? c.start - 1 : 0));
    EXPECT_EQ(block->Position().second, c.xy / 100 - (c.horizontal ? 0 : c.start - 1));
  }
}

TEST_F(MoveBlockTest, ATrackOfOneCellKeepsTheBlockInItsCell) {
  MoveBlockObstacle* block = Build(506, 0 * 100000 + 2 * 10000 + 1 * 100 + 1);
  ASSERT_NE(block, nullptr);
  Frames(1);
  const engine::Vec2 start = World(block, block->TrackStart());
  float previous = block->CurrentStep().y;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const engine::Vec2 p = block->GetObject().WorldPosition().xy();
    EXPECT_NEAR(p.x, start.x, kEps);
    EXPECT_LE(std::abs(p.y - start.y), kStep + kEps) << i;
    // Both bounds coincide: the step turns every frame.
    EXPECT_EQ(block->CurrentStep().y, -previous) << i;
    previous = block->CurrentStep().y;
  }
}

TEST_F(MoveBlockTest, SlidesAtFullSpeedInItemModeWhilePausedAndAfterTheClear) {
  MoveBlockObstacle* block = Build(300, 0 * 100000 + 1 * 10000 + 9 * 100 + 1);
  ASSERT_NE(block, nullptr);
  Frames(2);
  auto stepOfOneFrame = [&] {
    const float x = block->GetObject().WorldPosition().x;
    Frames(1);
    return block->GetObject().WorldPosition().x - x;
  };
  EXPECT_NEAR(stepOfOneFrame(), kStep, kEps);
  stage->SetItemable(true);
  EXPECT_NEAR(stepOfOneFrame(), kStep, kEps);
  stage->OnPopup();
  stage->SetMoveAble(false);
  EXPECT_NEAR(stepOfOneFrame(), kStep, kEps);
  stage->SetIsClear(true);
  EXPECT_NEAR(stepOfOneFrame(), kStep, kEps);
}

TEST_F(MoveBlockTest, ABigBallBreaksItAtOnceAndSparesItsNeighbours) {
  blockManager->CreateBlocks(
      1, {1010},
      {Obj(404, EID::MOVE, 3, EColor::RED, 1 * 10000 + 1 * 100 + 1), Obj(403, EID::NORMAL, 1, EColor::BLUE),
       Obj(405, EID::NORMAL, 1, EColor::BLUE), Obj(304, EID::NORMAL, 1, EColor::BLUE)});
  MoveBlockObstacle* block = Only<MoveBlockObstacle>();
  ASSERT_NE(block, nullptr);
  block->BigBallDamaged_Master(false);
  EXPECT_TRUE(block->IsDestroyed());
  EXPECT_EQ(blockManager->Blocks().size(), 3u);
  EXPECT_EQ(stage->Score(), 300);  // three points at combo 1
  // A plain hit takes one point, as for any block.
  block = Build(404, 1 * 10000 + 1 * 100 + 1, 3);
  block->Damaged(false);
  EXPECT_EQ(block->Property().HP, 2);
}

}  // namespace
}  // namespace game::stage_test
