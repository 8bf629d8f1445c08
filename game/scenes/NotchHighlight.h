#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"

namespace engine {
class World;
}

namespace game {

// A shade over the notch strip, darkened while a popup is open or the
// tutorial shows.
class NotchHighlight : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> tutoBackground;  // only its presence counts
  engine::Ref<engine::Object> tutoObj;
  float tutoAlpha = 0;
  bool isPopupActive = false;

  void SetPopupActive(bool value) { isPopupActive = value; }

 protected:
  void Update() override;
};

// The strip of the screen above the safe area, as anchors of the root
// canvas: zero height on a screen without a notch.
engine::Anchors NotchStripAnchors(engine::Vec2 screen, engine::Rect safeArea);

// A black shade anchored over the notch strip of `rootCanvas`, drawn above
// its siblings, with a NotchHighlight. The scene sets its tutorial parts.
NotchHighlight* CreateNotchShade(engine::World& world, engine::Object& rootCanvas);

}  // namespace game
