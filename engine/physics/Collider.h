#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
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
  void SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
  }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // World-space shapes are cached until the object, an ancestor or the
  // shape itself changes, so still colliders cost nothing per step.
  Aabb WorldBounds() const {
    Refresh();
    return bounds_;
  }
  // Narrow phase against another collider; the normal points from this
  // collider towards the other.
  virtual bool Collide(const Collider& other, Manifold* out) const = 0;

  // Whether its object moves by itself (carries an enabled KinematicBody).
  bool OnBody() const { return onBody_; }

 protected:
  enum class Shape { Box, Circle };
  explicit Collider(Shape shape) : shape_(shape) {}
  // Enabled colliders are registered with the world's contact system, which
  // hears when they move.
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;
  void ShapeChanged();
  void Refresh() const {
    if (cachedStamp_ != GetObject().TransformStamp() || cachedShape_ != shapeVersion_) {
      Recompute();
      cachedStamp_ = GetObject().TransformStamp();
      cachedShape_ = shapeVersion_;
    }
  }
  // Fills the world shape and `bounds_` from the current transform.
  virtual void Recompute() const = 0;
  mutable Aabb bounds_;

 private:
  friend class KinematicBody;
  friend class ContactSystem;
  friend class BoxCollider;
  friend class CircleCollider;
  const Shape shape_;
  Vec2 offset_;
  bool onBody_ = false;
  bool isTrigger_ = false;
  unsigned shapeVersion_ = 1;
  mutable unsigned long long cachedStamp_ = 0;
  mutable unsigned cachedShape_ = 0;
  // The contact system's grid of still colliders: the cells this one is
  // filed under, and the shape they were taken from.
  struct GridPlace {
    bool registered = false;  // enabled, known to the contact system
    bool dirty = false;       // moved, reshaped, new or changed body state since the last step
    bool body = false;        // on the contact system's list of bodies
    bool filed = false;
    bool large = false;  // too big (or not finite) for cells: tested always
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    unsigned long long stamp = 0;
    unsigned shape = 0;
    unsigned long long gathered = 0;  // the last gathering that listed it
  } grid_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
  }
  OrientedBox WorldBox() const {
    Refresh();
    return box_;
  }
  bool Collide(const Collider& other, Manifold* out) const override;

 protected:
  void Recompute() const override;

 private:
  Vec2 size_{1, 1};
  mutable OrientedBox box_;
};

class CircleCollider : public Collider {
 public:
  CircleCollider() : Collider(Shape::Circle) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }
  engine::Circle WorldCircle() const {
    Refresh();
    return circle_;
  }
  bool Collide(const Collider& other, Manifold* out) const override;

 protected:
  void Recompute() const override;

 private:
  float radius_ = 0.5f;
  mutable engine::Circle circle_;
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
