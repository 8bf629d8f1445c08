/*
 * Checks the positions GridLayout gives to a panel's children, through a direct Arrange and
 * through a world tick. Expected values are in the panel's local space, so they depend on the
 * panel's pivot as well as on padding, spacing and cell size.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/GridLayout.h"

namespace engine {
namespace {

TEST(GridLayoutTest, PlacesActiveChildrenRowByRowFromTheTopLeft) {
  World world;
  Object* panel = world.CreateObject("Panel");
  panel->SetSize({300, 200});  // pivot in the centre: x -150..150, y -100..100
  auto* grid = panel->AddComponent<GridLayout>();
  grid->SetColumns(3);
  grid->SetCellSize({80, 40});
  grid->SetSpacing({10, 20});
  grid->SetPadding({5, 6});
  std::vector<Object*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(world.CreateObject("Cell" + std::to_string(i), panel));
  // A hidden child takes up no cell, so cell 2 moves into the second column.
  cells[1]->SetActive(false);
  grid->Arrange();
  struct Expected {
    int cell;
    float x, y;
  } expected[] = {{0, -105, 74}, {2, -15, 74}, {3, 75, 74}, {4, -105, 14}};
  // First centre: x = -150 + 5 + 40 = -105, y = 100 - 6 - 20 = 74. Columns then step by 80 + 10
  // and rows by 40 + 20.
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.cell);
    EXPECT_FLOAT_EQ(cells[e.cell]->LocalPosition().x, e.x);
    EXPECT_FLOAT_EQ(cells[e.cell]->LocalPosition().y, e.y);
    EXPECT_EQ(cells[e.cell]->Size(), (Vec2{80, 40}));
  }
  EXPECT_FLOAT_EQ(grid->ContentHeight(), 6 + 40 + 20 + 40 + 6);
  // Showing the hidden child moves the others on the next frame.
  cells[1]->SetActive(true);
  world.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(cells[1]->LocalPosition().x, -15);
  EXPECT_FLOAT_EQ(cells[3]->LocalPosition().x, -105);
  EXPECT_FLOAT_EQ(cells[3]->LocalPosition().y, 14);
}

TEST(GridLayoutTest, KeepsChildSizesAndHonoursTheirPivots) {
  World world;
  Object* panel = world.CreateObject("Panel");
  panel->SetSize({200, 100});
  panel->SetPivot({0, 1});  // x 0..200, y -100..0
  auto* grid = panel->AddComponent<GridLayout>();
  grid->SetColumns(2);
  grid->SetCellSize({100, 50});
  grid->SetKeepChildSizes(true);
  Object* child = world.CreateObject("Child", panel);
  child->SetSize({40, 20});
  child->SetPivot({0, 0});
  grid->Arrange();
  EXPECT_EQ(child->Size(), (Vec2{40, 20}));
  // The child is centred in its cell, whose middle is (50, -25). Its pivot is the lower left
  // corner, so the position is (50 - 20, -25 - 10).
  EXPECT_FLOAT_EQ(child->LocalPosition().x, 30);
  EXPECT_FLOAT_EQ(child->LocalPosition().y, -35);
}

}  // namespace
}  // namespace engine
