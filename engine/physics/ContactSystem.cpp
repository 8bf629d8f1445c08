#include "engine/physics/ContactSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

struct Candidate {
  Collider* collider;
  Aabb bounds;
  bool body;
};

enum class EventKind { Begin, End };

struct Event {
  std::pair<unsigned long long, unsigned long long> key;
  EventKind kind;
  Ref<Collider> a, b;
  Manifold manifold;  // normal from a towards b
};

void Deliver(Collider* receiver, Collider* other, EventKind kind, const Manifold* m, Vec2 normalToReceiver) {
  if (!receiver || receiver->IsDestroyed()) return;
  Object& object = receiver->GetObject();
  if (object.IsDestroyed()) return;
  Contact contact;
  contact.other = other ? &other->GetObject() : nullptr;
  contact.otherCollider = other;
  contact.collider = receiver;
  if (m) {
    contact.pointCount = m->pointCount;
    for (int i = 0; i < m->pointCount && i < 2; ++i) contact.points[i] = {m->points[i], normalToReceiver};
    contact.normal = normalToReceiver;
  }
  bool trigger = receiver->IsTrigger() || (other && other->IsTrigger());
  // Callbacks may add components; walk a snapshot.
  std::vector<Component*> targets;
  for (const auto& c : object.Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (c->IsDestroyed() || object.IsDestroyed()) return;
    ContactSystem::Notify(*c, contact, trigger, kind == EventKind::Begin);
  }
}

}  // namespace

void ContactSystem::Notify(Component& c, const Contact& contact, bool trigger, bool begin) {
  if (trigger) {
    if (begin)
      c.OnTriggerEnter(contact);
    else
      c.OnTriggerExit(contact);
  } else {
    if (begin)
      c.OnContactBegin(contact);
    else
      c.OnContactEnd(contact);
  }
}

void ContactSystem::Step(World& world) {
  std::vector<Candidate> candidates;
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    bool body = c->GetObject().GetComponent<KinematicBody>() != nullptr;
    candidates.push_back({c, c->WorldBounds(), body});
  }
  // Serial order makes the report order independent of the hierarchy walk.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& x, const Candidate& y) { return x.collider->serial_ < y.collider->serial_; });

  std::vector<Event> events;
  std::set<std::pair<unsigned long long, unsigned long long>> seen;
  // Only moving bodies meet anything: test each body against every other
  // collider, and each pair of bodies once.
  std::vector<size_t> bodies;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].body) bodies.push_back(i);
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i : bodies) {
    for (size_t j = 0; j < candidates.size(); ++j) {
      if (j == i || (candidates[j].body && j < i)) continue;
      if (&candidates[i].collider->GetObject() == &candidates[j].collider->GetObject()) continue;
      if (!candidates[i].bounds.Overlaps(candidates[j].bounds)) continue;
      pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (auto [i, j] : pairs) {
    const Candidate& a = candidates[i];
    const Candidate& b = candidates[j];
    Manifold m;
    if (!a.collider->Collide(*b.collider, &m)) continue;
    auto key = std::make_pair(a.collider->serial_, b.collider->serial_);
    seen.insert(key);
    if (touching_.count(key)) continue;
    touching_[key] = {a.collider, b.collider};
    events.push_back({key, EventKind::Begin, a.collider, b.collider, m});
  }
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    events.push_back({it->first, EventKind::End, it->second.a, it->second.b, {}});
    it = touching_.erase(it);
  }
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.kind != y.kind) return x.kind == EventKind::End;  // ends first, then begins
    return x.key < y.key;
  });

  for (const Event& e : events) {
    bool begin = e.kind == EventKind::Begin;
    // Either side may have been destroyed by an earlier callback.
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (begin && (!a || !b)) continue;
    const Manifold* m = begin ? &e.manifold : nullptr;
    Deliver(a, b, e.kind, m, -e.manifold.normal);
    a = e.a.get();
    b = e.b.get();
    if (begin && (!a || !b)) continue;
    Deliver(b, a, e.kind, m, e.manifold.normal);
  }
}

}  // namespace engine
