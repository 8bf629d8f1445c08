#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace game {

class DynamicScrollList;
class DynamicScrollList_Wobbleton;

// The map's own scroll bar: shows while the list moves and for a few
// seconds after; pressing or dragging it scrolls the list there.
class StageScrollBar : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler {
 public:
  static constexpr float kShowTime = 4.0f;
  static constexpr float kStartDelay = 3.9f;

  engine::Ref<DynamicScrollList> _stageViewPort;
  // The section list's bar moves that list instead.
  engine::Ref<DynamicScrollList_Wobbleton> _sectionViewPort;
  engine::Ref<engine::Object> ScrollButton;
  float ScrollActiveDelay = 0;

  void SetScrollActiveDelay(float v) { ScrollActiveDelay = v; }
  // Puts the knob for list fraction f (0 top, 1 bottom), clamped.
  void SetValue(float f);
  // Knob height above the bar's bottom, 0..(bar height - knob height).
  float KnobY() const;

  void OnPointerDown(const engine::PointerEventData& e) override { MoveTo(e); }
  void OnDrag(const engine::PointerEventData& e) override { MoveTo(e); }

 protected:
  void Start() override { ScrollActiveDelay = kStartDelay; }
  void Update() override;

 private:
  void MoveTo(const engine::PointerEventData& e);
  float Travel() const;
};

}  // namespace game
