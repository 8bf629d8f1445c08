/*
 * Turns object transforms into world shapes and bounds, and tells the contact system when a
 * collider must be placed again. Changes only mark a collider through Touch; its shape is
 * recomputed later, when something asks for it.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/ContactSystem.h"

namespace engine {

void BoxCollider::Recompute() const {
  Affine2 m = GetObject().WorldMatrix();
  OrientedBox& b = box_;
  b.center = m.Apply(Offset());
  b.halfExtents = {std::fabs(size_.x * m.ScaleX()) * 0.5f, std::fabs(size_.y * m.ScaleY()) * 0.5f};
  b.angleDegrees = m.RotationDeg();
  // Bounds of the turned box: half extents 2 by 1 at 90 degrees give c = 0 and s = 1, so ext is
  // about 1 by 2.
  float r = b.angleDegrees * kDegToRad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  Vec2 ext{b.halfExtents.x * c + b.halfExtents.y * s, b.halfExtents.x * s + b.halfExtents.y * c};
  bounds_ = {b.center - ext, b.center + ext};
}

void CircleCollider::Recompute() const {
  Affine2 m = GetObject().WorldMatrix();
  // A circle stays round: the larger axis scale wins.
  float scale = std::fmax(m.ScaleX(), m.ScaleY());
  circle_ = {m.Apply(Offset()), std::fabs(radius_) * scale};
  const Circle& c = circle_;
  bounds_ = {{c.center.x - c.radius, c.center.y - c.radius}, {c.center.x + c.radius, c.center.y + c.radius}};
}

void Collider::OnEnable() {
  KinematicBody* body = GetObject().GetComponent<KinematicBody>();
  // Covers a body enabled before this collider; KinematicBody::OnEnable covers the opposite order.
  onBody_ = body && body->IsActiveAndEnabled();
  GetWorld().Contacts().Add(this);
  GetObject().WatchTransform(this);
}

void Collider::OnDisable() {
  GetObject().UnwatchTransform(this);
  GetWorld().Contacts().Remove(this);
}

void Collider::OnTransformChanged() { GetWorld().Contacts().Touch(this); }

void Collider::ShapeChanged() {
  // The transform stamp does not change with size or offset, so this count is what makes Refresh
  // recompute.
  ++shapeVersion_;
  if (grid_.registered) GetWorld().Contacts().Touch(this);
}

void KinematicBody::OnEnable() {
  for (Collider* c : GetObject().GetComponents<Collider>()) {
    // Set on unregistered colliders too, but only registered ones need placing again.
    c->onBody_ = true;
    if (c->grid_.registered) GetWorld().Contacts().Touch(c);
  }
}

void KinematicBody::OnDisable() {
  for (Collider* c : GetObject().GetComponents<Collider>()) {
    c->onBody_ = false;
    if (c->grid_.registered) GetWorld().Contacts().Touch(c);
  }
}

namespace {
void FlipNormal(Manifold* m) {
  // Null when the caller wants only a yes or no.
  if (m) m->normal = -m->normal;
}
}  // namespace

// The shape tag is fixed by the two shape classes' constructors.
bool BoxCollider::Collide(const Collider& other, Manifold* out) const {
  if (other.shape_ == Shape::Box)
    return CollideBoxes(WorldBox(), static_cast<const BoxCollider&>(other).WorldBox(), out);
  return CollideBoxCircle(WorldBox(), static_cast<const CircleCollider&>(other).WorldCircle(), out);
}

bool CircleCollider::Collide(const Collider& other, Manifold* out) const {
  if (other.shape_ == Shape::Circle)
    return CollideCircles(WorldCircle(), static_cast<const CircleCollider&>(other).WorldCircle(), out);
  // The box goes first here, so the normal runs from box to circle and must be turned round: (1,
  // 0) becomes (-1, 0).
  bool hit = CollideBoxCircle(static_cast<const BoxCollider&>(other).WorldBox(), WorldCircle(), out);
  FlipNormal(out);
  return hit;
}

}  // namespace engine
