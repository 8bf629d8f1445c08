#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

void ScrollView::SetContent(Object* content) {
  content_ = Ref<Object>(content);
  if (content) {
    // The content hangs from the viewport's top edge.
    content->SetPivot({content->Pivot().x, 1.0f});
    Place();
  }
}

float ScrollView::MaxOffset() const {
  Object* content = content_.get();
  if (!content) return 0;
  return std::max(0.0f, content->Size().y - GetObject().Size().y);
}

void ScrollView::SetOffset(float offset) { MoveTo(std::clamp(offset, 0.0f, MaxOffset())); }

void ScrollView::SetMovementType(MovementType type) {
  movementType_ = type;
  if (type == MovementType::Clamped && Overshoot() != 0) SetOffset(offset_);
}

float ScrollView::Overshoot() const {
  if (offset_ < 0) return offset_;
  float max = MaxOffset();
  return offset_ > max ? offset_ - max : 0.0f;
}

void ScrollView::MoveTo(float offset) {
  if (offset == offset_) {
    Place();
    return;
  }
  offset_ = offset;
  Place();
  auto token = Token();
  std::vector<std::function<void(float)>> snapshot = listeners_;
  for (auto& listener : snapshot) {
    if (token->gone) return;
    listener(offset_);
  }
}

float ScrollView::NormalizedPosition() const {
  float max = MaxOffset();
  return max > 0 ? offset_ / max : 0.0f;
}

void ScrollView::SetNormalizedPosition(float f) { SetOffset(std::clamp(f, 0.0f, 1.0f) * MaxOffset()); }

void ScrollView::Place() {
  Object* content = content_.get();
  if (!content) return;
  Object& view = GetObject();
  float top = (1.0f - view.Pivot().y) * view.Size().y;
  Vec3 p = content->LocalPosition();
  content->SetLocalPosition(Vec3{p.x, top + offset_, p.z});
}

float ScrollView::LocalY(Vec2 viewportPixels) const {
  Vec2 world = GetWorld().Events().ViewportToWorld(viewportPixels);
  return GetObject().WorldToLocal(world).y;
}

void ScrollView::OnPointerDown(const PointerEventData&) { velocity_ = 0; }

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_) {
    // A new gesture: catch the coasting content.
    dragging_ = true;
    dragPointer_ = e.pointerId;
    dragTravel_ = 0;
    velocity_ = 0;
  }
  float moved = LocalY(e.position) - LocalY(e.position - e.delta);
  dragTravel_ += std::fabs(moved);
  if (dragTravel_ > kDragThreshold) clickBlocked_ = true;
  dragMovedThisFrame_ += moved;
  if (movementType_ == MovementType::Clamped) {
    SetOffset(offset_ + moved);
    return;
  }
  // Past an end the pull grows with the distance: half a view away it takes
  // three times the finger's travel.
  float over = Overshoot();
  if (over != 0 && (over > 0) == (moved > 0)) {
    float view = std::max(GetObject().Size().y, 1.0f);
    moved /= 1.0f + 4.0f * std::fabs(over) / view;
  }
  MoveTo(offset_ + moved);
}

void ScrollView::OnScroll(const PointerEventData&, float amount) {
  velocity_ = 0;
  // The wheel turned away from the user (positive) shows what is above.
  SetOffset(offset_ - amount * kWheelStep);
}

void ScrollView::Update() {
  float dt = GetWorld().GetTime().UnscaledDeltaTime();
  if (dragging_) {
    if (dt > 0) {
      // Smoothed finger speed, so one jerky frame does not decide the throw.
      float speed = dragMovedThisFrame_ / dt;
      velocity_ = velocity_ * 0.5f + speed * 0.5f;
    }
    dragMovedThisFrame_ = 0;
    if (!GetWorld().Events().IsPointerDown(dragPointer_)) {
      dragging_ = false;
      clickBlocked_ = false;
    }
    return;
  }
  clickBlocked_ = false;
  if (dt <= 0) return;
  if (float over = Overshoot(); over != 0) {
    // Pulled past an end: spring back, and come to rest on the end itself.
    velocity_ = 0;
    float left = over * std::exp(-dt / kElasticity);
    MoveTo(std::fabs(left) < 0.5f ? offset_ - over : offset_ - over + left);
    return;
  }
  if (velocity_ == 0) return;
  float before = offset_;
  SetOffset(offset_ + velocity_ * dt);
  velocity_ *= std::pow(kDecelerationRate, dt);
  // Stop at the ends and when too slow to see.
  if (offset_ == before || std::fabs(velocity_) < 1.0f) velocity_ = 0;
}

}  // namespace engine
