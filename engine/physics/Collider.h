#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"

namespace engine {

struct Aabb {
  Vec2 min, max;
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A collider shape on an object, in the object's local units. Colliders are
// never moved by physics: they only report contacts.
class Collider : public Component {
 public:
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  virtual Aabb WorldBounds() const = 0;
  // Narrow phase against another collider; the normal points from this
  // collider towards the other.
  virtual bool Collide(const Collider& other, Manifold* out) const = 0;

  // Whether its object moves by itself (carries an enabled KinematicBody).
  bool OnBody() const { return onBody_; }

 protected:
  // Enabled colliders are registered with the world's contact system.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class KinematicBody;
  Vec2 offset_;
  bool onBody_ = false;
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  OrientedBox WorldBox() const;
  Aabb WorldBounds() const override;
  bool Collide(const Collider& other, Manifold* out) const override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  engine::Circle WorldCircle() const;
  Aabb WorldBounds() const override;
  bool Collide(const Collider& other, Manifold* out) const override;

 private:
  float radius_ = 0.5f;
};

// Marks an object that moves by itself (ball, paddle, drops): only pairs in
// which at least one collider belongs to such an object are tested, as
// static blocks never touch one another.
class KinematicBody : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
