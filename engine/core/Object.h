#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Hooks.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class World;

// Anchoring of an object's rectangle to its parent's rectangle: the
// rectangle's corners are the anchor points plus offsets, in parent units.
struct Anchors {
  Vec2 min{0.5f, 0.5f};
  Vec2 max{0.5f, 0.5f};
  Vec2 offsetMin;  // lower-left corner relative to the min anchor point
  Vec2 offsetMax;  // upper-right corner relative to the max anchor point
};

// A scene object: a named node with a transform, a rectangle and components.
// Objects are created and destroyed through the world; destroying is
// deferred to the end of the frame.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  World& GetWorld() const { return *world_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  bool IsDestroyed() const { return token_->gone; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent, as it is asked for every
  // component several times a frame.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  Object* Parent() const { return parent_; }
  // Keeps the local transform unless worldPositionStays.
  void SetParent(Object* parent, bool worldPositionStays = false);
  const std::vector<Object*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a descendant by path "a/b/c".
  Object* Find(const std::string& path) const;
  Object* FindDescendant(const std::string& name) const;
  bool IsChildOf(const Object* ancestor) const;

  // Transform (rotation about z in degrees, counter-clockwise).
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalPosition(Vec2 p) { SetLocalPosition(Vec3{p.x, p.y, localPosition_.z}); }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  // Changes whenever the world matrix of this object may have changed (its
  // own transform, an ancestor's, or its parent): lets callers cache what
  // they derive from the world matrix.
  unsigned long long TransformStamp() const { return transformStamp_; }
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec2 LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
  // Scale of the whole chain along x and y (the "lossy" scale).
  Vec2 WorldScale() const;

  // Rectangle: size and pivot (0..1 of the size, (0.5, 0.5) is centred).
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  // The rectangle in the object's own frame.
  Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  // Anchored objects take position and size from the parent's rectangle
  // whenever the layout is applied (at once, and after screen changes).
  void SetAnchors(const Anchors& anchors);
  const std::optional<Anchors>& GetAnchors() const { return anchors_; }
  void ClearAnchors() { anchors_.reset(); }
  // Applies the anchors of this object and of every descendant.
  void ApplyLayout();

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Components told (OnTransformChanged) whenever this object or an
  // ancestor moves, turns, scales or changes parent. The hook must not
  // change the watchers.
  void WatchTransform(Component* component);
  void UnwatchTransform(Component* component);
  // The per-step and per-frame hooks T overrides (`hooks` bits), so the
  // world calls only those. Named through T, a hook T leaves alone is still
  // Component's; one T hides from this class counts as overridden.
  template <typename T>
  static constexpr unsigned char HooksOf();

  // Survives scene loads (only for objects without a parent).
  bool DontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  void SetDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }

  unsigned long long Serial() const { return serial_; }

 private:
  friend class World;
  Object(World* world, std::string name, unsigned long long serial);
  void AttachComponent(Component* component, unsigned char hooks);
  void ApplyOwnAnchors();
  // Gives this object and its descendants a fresh transform stamp.
  void TransformChanged();
  // Works out ActiveInHierarchy again for this object and its descendants.
  void ActiveChanged();

  World* world_;
  std::string name_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
  unsigned long long serial_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool freeing_ = false;  // the world frees it at this end of frame
  std::vector<Component*> transformWatchers_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  Vec2 size_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  std::optional<Anchors> anchors_;
  unsigned long long transformStamp_;
};

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  components_.push_back(std::move(owned));
  AttachComponent(raw, HooksOf<T>());
  return raw;
}

template <typename T>
constexpr unsigned char Object::HooksOf() {
  using Hook = void (Component::*)();
  unsigned char found = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) found |= hooks::kFixedUpdate;
  } else {
    found |= hooks::kFixedUpdate;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) found |= hooks::kUpdate;
  } else {
    found |= hooks::kUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) found |= hooks::kLateUpdate;
  } else {
    found |= hooks::kLateUpdate;
  }
  return found;
}

template <typename T>
T* Object::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Object* child : children_) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Object* child : children_) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <typename T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
