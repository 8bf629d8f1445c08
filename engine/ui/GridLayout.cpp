/*
 * Places the children in their listed order, skipping inactive and destroyed ones, so the rest
 * close up without gaps. The height calculation counts children by the same test, so the two must
 * change together.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/Object.h"

namespace engine {

int GridLayout::ActiveChildren() const {
  int n = 0;
  for (Object* child : GetObject().Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) ++n;
  return n;
}

void GridLayout::Arrange() {
  Object& self = GetObject();
  Rect r = self.LocalRect();
  int i = 0;
  for (Object* child : self.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    int column = i % columns_, row = i / columns_;
    ++i;
    float left = r.x + padding_.x + column * (cellSize_.x + spacing_.x);
    // Y grows upward, so each further row is subtracted from the top edge.
    float top = r.y + r.h - padding_.y - row * (cellSize_.y + spacing_.y);
    if (!keepChildSizes_) child->SetSize(cellSize_);
    // The child's pivot lands where the cell's centre puts it.
    Vec2 size = child->Size(), pivot = child->Pivot();
    float x = left + cellSize_.x * 0.5f + (pivot.x - 0.5f) * size.x;
    float y = top - cellSize_.y * 0.5f + (pivot.y - 0.5f) * size.y;
    child->SetLocalPosition(Vec2{x, y});
  }
}

float GridLayout::ContentHeight() const {
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = (ActiveChildren() + columns_ - 1) / columns_;
  if (rows == 0) return 2 * padding_.y;
  return 2 * padding_.y + rows * cellSize_.y + (rows - 1) * spacing_.y;
}

}  // namespace engine
