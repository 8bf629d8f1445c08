#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/ContactSystem.h"

namespace engine {

OrientedBox BoxCollider::WorldBox() const {
  Affine2 m = GetObject().WorldMatrix();
  OrientedBox box;
  box.center = m.Apply(Offset());
  box.halfExtents = {std::fabs(size_.x * m.ScaleX()) * 0.5f, std::fabs(size_.y * m.ScaleY()) * 0.5f};
  box.angleDegrees = m.RotationDeg();
  return box;
}

Aabb BoxCollider::WorldBounds() const {
  OrientedBox b = WorldBox();
  float r = b.angleDegrees * kDegToRad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  Vec2 ext{b.halfExtents.x * c + b.halfExtents.y * s, b.halfExtents.x * s + b.halfExtents.y * c};
  return {b.center - ext, b.center + ext};
}

Circle CircleCollider::WorldCircle() const {
  Affine2 m = GetObject().WorldMatrix();
  // A circle stays round: the larger axis scale wins.
  float scale = std::fmax(m.ScaleX(), m.ScaleY());
  return {m.Apply(Offset()), std::fabs(radius_) * scale};
}

Aabb CircleCollider::WorldBounds() const {
  Circle c = WorldCircle();
  return {{c.center.x - c.radius, c.center.y - c.radius}, {c.center.x + c.radius, c.center.y + c.radius}};
}

void Collider::OnEnable() {
  KinematicBody* body = GetObject().GetComponent<KinematicBody>();
  onBody_ = body && body->IsActiveAndEnabled();
  GetWorld().Contacts().Add(this);
}

void Collider::OnDisable() { GetWorld().Contacts().Remove(this); }

void KinematicBody::OnEnable() {
  for (Collider* c : GetObject().GetComponents<Collider>()) c->onBody_ = true;
}

void KinematicBody::OnDisable() {
  for (Collider* c : GetObject().GetComponents<Collider>()) c->onBody_ = false;
}

namespace {
void FlipNormal(Manifold* m) {
  if (m) m->normal = -m->normal;
}
}  // namespace

bool BoxCollider::Collide(const Collider& other, Manifold* out) const {
  if (auto* box = dynamic_cast<const BoxCollider*>(&other))
    return CollideBoxes(WorldBox(), box->WorldBox(), out);
  if (auto* circle = dynamic_cast<const CircleCollider*>(&other))
    return CollideBoxCircle(WorldBox(), circle->WorldCircle(), out);
  return false;
}

bool CircleCollider::Collide(const Collider& other, Manifold* out) const {
  if (auto* circle = dynamic_cast<const CircleCollider*>(&other))
    return CollideCircles(WorldCircle(), circle->WorldCircle(), out);
  if (auto* box = dynamic_cast<const BoxCollider*>(&other)) {
    bool hit = CollideBoxCircle(box->WorldBox(), WorldCircle(), out);
    FlipNormal(out);
    return hit;
  }
  return false;
}

}  // namespace engine
