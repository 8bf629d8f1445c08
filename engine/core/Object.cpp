/*
 * Keeps a tree of nodes together with two things that follow from it: whether a node and its
 * ancestors are all switched on, and a stamp renewed when its world matrix may have changed. World
 * matrices are multiplied up the parent chain on request, not stored. Transform setters write
 * local fields, then pass the change down the subtree. Changes of activity reach the world last,
 * so component hooks run against a finished tree.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Shared by every world, so a stamp is never reused by another object.
unsigned long long NextTransformStamp() {
  // The first stamp handed out is 1, so a cache that starts at 0 can't match by chance.
  static unsigned long long last = 0;
  return ++last;
}

// Bit for bit, so -0 against 0 still counts as a change.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Object::Object(World* world, std::string name, unsigned long long serial)
    : world_(world), name_(std::move(name)), serial_(serial), transformStamp_(NextTransformStamp()) {}

// The whole subtree shares one new stamp. Each node gets it before its watchers are called, but
// nodes not yet visited still show their old one.
void Object::TransformChanged() {
  unsigned long long stamp = NextTransformStamp();
  auto renew = [stamp](Object* o) {
    o->transformStamp_ = stamp;
    for (Component* c : o->transformWatchers_) c->OnTransformChanged();
  };
  // Most moving things (balls, drops) have no children that matter here.
  if (children_.empty()) {
    renew(this);
    return;
  }
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    renew(o);
    for (Object* child : o->children_) stack.push_back(child);
  }
}

void Object::WatchTransform(Component* component) {
  if (std::find(transformWatchers_.begin(), transformWatchers_.end(), component) == transformWatchers_.end())
    transformWatchers_.push_back(component);
}

void Object::UnwatchTransform(Component* component) {
  transformWatchers_.erase(std::remove(transformWatchers_.begin(), transformWatchers_.end(), component),
                           transformWatchers_.end());
}

// Setting the same value again (common in layout code) keeps the stamp.
void Object::SetLocalPosition(Vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  TransformChanged();
}

void Object::SetLocalRotation(float degrees) {
  if (SameBits(degrees, localRotation_)) return;
  localRotation_ = degrees;
  TransformChanged();
}

void Object::SetLocalScale(Vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  TransformChanged();
}

Object::~Object() { token_->gone = true; }

// Looks only one level up, so the parent's flag must already be right; hence the node is settled
// before its children.
void Object::ActiveChanged() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (Object* child : children_) child->ActiveChanged();
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  ++world_->hierarchyVersion_;
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  ActiveChanged();
  bool isActive = ActiveInHierarchy();
  // Switching on under an inactive parent goes from false to false, so no hooks run. A destroyed
  // object had its OnDisable calls when it was destroyed.
  if (IsDestroyed() || wasActive == isActive) return;
  if (isActive)
    world_->Activate(this);
  else
    world_->Deactivate(this);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  ++world_->hierarchyVersion_;
  // Must be read before parent_ changes, as it is computed through the old chain.
  Affine2 world = WorldMatrix();
  bool wasActive = ActiveInHierarchy();
  auto& oldList = parent_ ? parent_->children_ : world_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  ActiveChanged();
  if (worldPositionStays) {
    // With an unrotated, unscaled parent at (10, 0), an object at world (12, 3) gets local (2, 3).
    Affine2 local = parent_ ? parent_->WorldMatrix().Inverse() * world : world;
    localPosition_ = {local.tx, local.ty, localPosition_.z};
    localRotation_ = local.RotationDeg();
    localScale_ = {local.ScaleX(), local.ScaleY(), localScale_.z};
  }
  // Needed even when the local values stay, since a new parent alone can move the object.
  TransformChanged();
  bool isActive = ActiveInHierarchy();
  if (wasActive != isActive && !IsDestroyed()) {
    if (isActive)
      world_->Activate(this);
    else
      world_->Deactivate(this);
  }
}

Object* Object::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
  ++world_->hierarchyVersion_;
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The object is already out of the list, so the index counts the others: among four siblings, 9
  // becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Object::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()));
}

// Each path part takes the first live child of that name and never backtracks: if two children are
// called "a" and only the second holds "b", "a/b" gives null.
Object* Object::Find(const std::string& path) const {
  const Object* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (Object* child : current->children_)
      if (!child->IsDestroyed() && child->name_ == part) {
        next = child;
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(current);
}

// Depth first: a match deep under the first child wins over a direct second child.
Object* Object::FindDescendant(const std::string& name) const {
  for (Object* child : children_) {
    if (child->IsDestroyed()) continue;
    if (child->name_ == name) return child;
    if (Object* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Affine2 Object::LocalMatrix() const {
  return Affine2::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Object::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Parents multiply on the left, so a point passes through the object's own matrix first and the
  // root's last.
  for (const Object* o = parent_; o; o = o->parent_) m = o->LocalMatrix() * m;
  return m;
}

Vec3 Object::WorldPosition() const {
  Affine2 m = WorldMatrix();
  return {m.tx, m.ty, localPosition_.z};
}

void Object::SetWorldPosition(Vec3 p) {
  Vec2 local = parent_ ? parent_->WorldToLocal(p.xy()) : p.xy();
  SetLocalPosition(Vec3{local.x, local.y, localPosition_.z});
}

Vec2 Object::WorldScale() const {
  Affine2 m = WorldMatrix();
  return {m.ScaleX(), m.ScaleY()};
}

void Object::SetAnchors(const Anchors& anchors) {
  anchors_ = anchors;
  ApplyOwnAnchors();
}

// For a centred 200 by 100 parent, anchors (0, 0) to (1, 1) with offsets (10, 10) and (-10, -10)
// give corners (-90, -40) and (90, 40), so size 180 by 80. Crossed corners give size 0.
void Object::ApplyOwnAnchors() {
  if (!anchors_ || !parent_) return;
  Rect pr = parent_->LocalRect();
  Vec2 lo{pr.x + anchors_->min.x * pr.w + anchors_->offsetMin.x,
          pr.y + anchors_->min.y * pr.h + anchors_->offsetMin.y};
  Vec2 hi{pr.x + anchors_->max.x * pr.w + anchors_->offsetMax.x,
          pr.y + anchors_->max.y * pr.h + anchors_->offsetMax.y};
  size_ = {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
  SetLocalPosition(Vec3{lo.x + pivot_.x * size_.x, lo.y + pivot_.y * size_.y, localPosition_.z});
}

// Parents go first, because children measure against the parent's new size.
void Object::ApplyLayout() {
  ApplyOwnAnchors();
  for (Object* child : children_) child->ApplyLayout();
}

// Both fields must be set before the world is told: it sorts the component by its hooks and may
// call Awake at once.
void Object::AttachComponent(Component* component, unsigned char hooks) {
  component->object_ = this;
  component->hooks_ = hooks;
  world_->OnComponentAttached(component);
}

}  // namespace engine
