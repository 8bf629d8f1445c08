/*
 * Turns an object into a root canvas, reusing a Canvas it already has, so a repeated call only
 * resets order, size and placement.
 */
#include "engine/render/Canvas.h"

#include "engine/core/Object.h"

namespace engine {

void MakeScreenCanvas(Object& object, int sortingOrder) {
  Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas) canvas = object.AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  object.SetSize({kCanvasWidth, kCanvasHeight});
  object.SetPivot({0.5f, 0.5f});
  object.SetLocalPosition(Vec3{0, 0, 0});
  object.SetLocalScale({kCanvasScale, kCanvasScale, 1});
}

}  // namespace engine
