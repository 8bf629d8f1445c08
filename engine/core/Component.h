#pragma once

#include <memory>
#include <string>

#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Scheduler.h"

namespace engine {

class Object;
class World;
struct Contact;

// What the drawing walk takes a component for, so that it needs no cast per
// component and frame. Set by those classes themselves.
namespace draw_roles {
constexpr unsigned char kGraphic = 1;   // engine::Graphic
constexpr unsigned char kCanvas = 2;    // engine::Canvas
constexpr unsigned char kRectMask = 4;  // engine::RectMask
}  // namespace draw_roles

// A behaviour attached to an object. The world calls the lifecycle hooks in
// this order: Awake (once, when the object is first active), OnEnable,
// Start (once, before the first FixedUpdate or Update), then every physics
// step FixedUpdate and the contact hooks, every frame Update and LateUpdate,
// OnDisable whenever it stops being active and enabled, OnDestroy last.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& GetObject() const { return *object_; }
  World& GetWorld() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and the object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return token_->gone; }
  unsigned char DrawRoles() const { return drawRoles_; }

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  // Lookups starting at this component's object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Timed sequences owned by this component.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 protected:
  void AddDrawRole(unsigned char role) { drawRoles_ |= role; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Only for components that asked with Object::WatchTransform.
  virtual void OnTransformChanged() {}

  // Contacts with solid colliders, and with triggers (either side).
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}

 private:
  friend class Object;
  friend class World;
  friend class ContactSystem;

  Object* object_ = nullptr;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  unsigned char hooks_ = hooks::kAll;  // the hooks its class overrides
  unsigned char drawRoles_ = 0;
  unsigned long long serial_ = 0;
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}
}  // namespace engine
