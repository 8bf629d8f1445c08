#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace engine {

// A vertical scroll view: its object is the viewport (give it a RectMask
// to clip), `content` the taller child that moves. The offset is how far
// the content's top has moved up past the viewport's top, 0..MaxOffset().
// A drag moves it with the finger and lets it coast on release; the mouse
// wheel steps it. Clamped, the content stops hard at its ends; elastic, a
// drag may pull it past an end against a growing pull and it springs back
// on release.
class ScrollView : public Component, public IDragHandler, public IScrollHandler, public IPointerDownHandler {
 public:
  // Canvas units one wheel notch moves.
  static constexpr float kWheelStep = 120.0f;
  // Fraction of the coasting speed left after one second.
  static constexpr float kDecelerationRate = 0.135f;
  // A gesture that moved this far is a drag, not a tap.
  static constexpr float kDragThreshold = 12.0f;
  // Seconds in which a pulled content covers most of its way back.
  static constexpr float kElasticity = 0.1f;

  enum class MovementType { Clamped, Elastic };
  MovementType GetMovementType() const { return movementType_; }
  // Switching to clamped brings a pulled content back to its end at once.
  void SetMovementType(MovementType type);

  void SetContent(Object* content);
  Object* Content() const { return content_.get(); }

  float Offset() const { return offset_; }
  // Clamped to 0..MaxOffset(); tells the listeners when it changed.
  void SetOffset(float offset);
  float MaxOffset() const;
  // 0 at the top, 1 at the bottom (0 when nothing can scroll).
  float NormalizedPosition() const;
  void SetNormalizedPosition(float f);

  float Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = 0; }
  bool IsDragging() const { return dragging_; }
  // True while (and in the frame after) the current gesture moved beyond a
  // tap: buttons inside the view ignore the click that ends a drag.
  bool ClickBlocked() const { return clickBlocked_; }

  void AddValueChanged(std::function<void(float offset)> listener) {
    listeners_.push_back(std::move(listener));
  }

  void OnDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e, float amount) override;
  void OnPointerDown(const PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  // Canvas units along the viewport's y of a viewport-pixel point.
  float LocalY(Vec2 viewportPixels) const;
  void Place();
  // Moves to `offset` as it is (past an end when elastic) and tells the listeners.
  void MoveTo(float offset);
  // How far the offset lies past an end: negative above the top, positive below the bottom.
  float Overshoot() const;

  Ref<Object> content_;
  MovementType movementType_ = MovementType::Clamped;
  float offset_ = 0;
  float velocity_ = 0;  // canvas units per second, positive moves the content up
  bool dragging_ = false;
  bool clickBlocked_ = false;
  int dragPointer_ = 0;
  float dragTravel_ = 0;
  float dragMovedThisFrame_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
