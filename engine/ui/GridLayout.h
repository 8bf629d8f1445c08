#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Lays out the active children of its object in a grid of equal cells,
// row by row from the top-left corner of the object's rectangle: `columns`
// cells per row, `spacing` between cells, `padding` inside the edges. The
// children are centred in their cells and sized to them.
class GridLayout : public Component {
 public:
  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) { cellSize_ = size; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
  Vec2 Padding() const { return padding_; }  // left and top
  void SetPadding(Vec2 padding) { padding_ = padding; }
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns < 1 ? 1 : columns; }
  // Whether children keep their own sizes (only their positions change).
  bool KeepChildSizes() const { return keepChildSizes_; }
  void SetKeepChildSizes(bool v) { keepChildSizes_ = v; }

  // Places the children now; also done every frame after the updates, so a
  // shown or hidden child moves the others at once.
  void Arrange();
  // Height the laid-out rows take, padding included (top and bottom).
  float ContentHeight() const;

 protected:
  void Start() override { Arrange(); }
  void LateUpdate() override { Arrange(); }

 private:
  int ActiveChildren() const;

  Vec2 cellSize_{100, 100};
  Vec2 spacing_{0, 0};
  Vec2 padding_{0, 0};
  int columns_ = 1;
  bool keepChildSizes_ = false;
};

}  // namespace engine
