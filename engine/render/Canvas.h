#pragma once

#include "engine/core/Component.h"

namespace engine {

// The portrait reference canvas and the camera that shows it: the camera
// sees 10 world units of height, so one canvas unit is 10/1334 world units.
constexpr float kCanvasWidth = 750.0f;
constexpr float kCanvasHeight = 1334.0f;
constexpr float kCameraHeight = 10.0f;
constexpr float kCanvasScale = kCameraHeight / kCanvasHeight;
constexpr float kCameraWidth = kCameraHeight * kCanvasWidth / kCanvasHeight;

// A drawing root. Root canvases and nested ones that override sorting are
// drawn in order of `SortingOrder`; inside one, children draw in sibling
// order, later siblings on top.
class Canvas : public Component {
 public:
  Canvas() { AddDrawRole(draw_roles::kCanvas); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

// Clips the drawing (and the pointer hits) of its object's children to the
// object's rectangle.
class RectMask : public Component {
 public:
  RectMask() { AddDrawRole(draw_roles::kRectMask); }
};

// Sets up an object as a root canvas covering the camera: size 750 x 1334,
// centred on the camera, at the canvas scale.
class Object;
void MakeScreenCanvas(Object& object, int sortingOrder = 0);

}  // namespace engine
