/*
 * Builds a black strip over the notch and, on each update, makes it dark or fully transparent from
 * the popup flag and the tutorial object's active state. The anchors are computed once, at
 * creation. Until the image, tutorial background and tutorial object are all set, the update
 * leaves the colour alone.
 */
#include "game/scenes/NotchHighlight.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/scenes/SafeAreaController.h"

namespace game {

namespace {
constexpr float kShadeAlpha = 191.0f / 255.0f;
}

void NotchHighlight::Update() {
  engine::Image* shade = image.get();
  engine::Object* tutorial = tutoObj.get();
  if (!shade || !tutoBackground || !tutorial) return;
  bool dark = isPopupActive || tutorial->ActiveInHierarchy();
  shade->SetColor(shade->GetColor().WithAlpha(dark ? kShadeAlpha : 0.0f));
}

engine::Anchors NotchStripAnchors(engine::Vec2 screen, engine::Rect safe) {
  engine::Anchors a;
  a.min = {0, 1};
  a.max = {1, 1};
  // A screen size of zero or less keeps the strip at zero height, with min and max both at y 1.
  if (screen.x <= 0 || screen.y <= 0) return a;
  a.min = {0, SafeAreaAnchors(screen, safe).max.y};
  return a;
}

NotchHighlight* CreateNotchShade(engine::World& world, engine::Object& rootCanvas) {
  engine::Object* strip = world.CreateObject("NotchHighlight", &rootCanvas);
  strip->SetAnchors(NotchStripAnchors(engine::Device::ScreenSize(), engine::Device::SafeArea()));
  strip->SetAsLastSibling();
  auto* shade = strip->AddComponent<engine::Image>();
  shade->SetColor(engine::Color::Black().WithAlpha(0));
  shade->SetRaycastTarget(false);
  auto* highlight = strip->AddComponent<NotchHighlight>();
  highlight->image = shade;
  return highlight;
}

}  // namespace game
