/*
 * Converts between a list fraction, 0 at the top and 1 at the bottom, and the knob's place on the
 * bar. A press or drag goes through MoveTo, which places the knob, then tells whichever list is
 * attached and restarts the hide timer that Update counts.
 */
#include "game/scenes/map/StageScrollBar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/SectionMap.h"

namespace game {

float StageScrollBar::Travel() const {
  engine::Object* knob = ScrollButton.get();
  return std::max(0.0f, GetObject().Size().y - (knob ? knob->Size().y : 0.0f));
}

float StageScrollBar::KnobY() const {
  engine::Object* knob = ScrollButton.get();
  if (!knob) return 0;
  return knob->LocalPosition().y + GetObject().Size().y / 2 - knob->Size().y / 2;
}

void StageScrollBar::SetValue(float f) {
  engine::Object* knob = ScrollButton.get();
  if (!knob) return;
  f = std::clamp(f, 0.0f, 1.0f);
  float y = (1 - f) * Travel();
  knob->SetLocalPosition(
      engine::Vec2{knob->LocalPosition().x, y - GetObject().Size().y / 2 + knob->Size().y / 2});
}

void StageScrollBar::Update() {
  // Unscaled time lets the bar hide even while game time is stopped.
  ScrollActiveDelay += GetWorld().GetTime().UnscaledDeltaTime();
  if (ScrollActiveDelay > kShowTime) GetObject().SetActive(false);
}

void StageScrollBar::MoveTo(const engine::PointerEventData& e) {
  engine::Object* knob = ScrollButton.get();
  if (!knob) return;
  engine::Vec2 world = GetWorld().Events().ViewportToWorld(e.position);
  float fromBottom = GetObject().WorldToLocal(world).y + GetObject().Size().y / 2;
  // The pointer marks the knob's centre. With a bar 400 high and a knob of 100, travel is 300; a
  // press 200 above the bottom gives y 150 and f 0.5.
  float y = std::clamp(fromBottom - knob->Size().y / 2, 0.0f, Travel());
  ScrollActiveDelay = 0;
  float travel = Travel();
  float f = travel > 0 ? 1 - y / travel : 0;
  SetValue(f);
  if (DynamicScrollList* list = _stageViewPort.get()) list->ScrollBarValueChange(f);
  if (DynamicScrollList_Wobbleton* list = _sectionViewPort.get()) list->ScrollBarValueChange(f);
}

}  // namespace game
