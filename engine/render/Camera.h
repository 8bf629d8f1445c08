#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A camera's share of the window: its viewport, normalised to the window
// (0..1, origin at the bottom-left corner).
class Camera : public Component {
 public:
  Rect Viewport() const { return viewport_; }
  void SetViewport(Rect viewport) { viewport_ = viewport; }

 private:
  Rect viewport_{0, 0, 1, 1};
};

}  // namespace engine
