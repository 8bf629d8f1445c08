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
  // Ends only: the pair's kind and which sides heard its begin.
  bool trigger = false;
  bool aBegan = false, bBegan = false;
};

// Still taking part in contacts: a collider switched off or destroyed by an
// earlier callback has no further contacts in this step.
bool Live(const Collider* c) { return c && c->IsActiveAndEnabled(); }

void Deliver(Collider* receiver, Collider* other, EventKind kind, const Manifold* m, Vec2 normalToReceiver,
             bool trigger) {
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
  // Callbacks may add or destroy components; walk a snapshot.
  std::vector<Component*> targets;
  for (const auto& c : object.Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (object.IsDestroyed()) return;
    if (c->IsDestroyed()) continue;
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

void ContactSystem::Add(Collider* collider) {
  auto at = std::lower_bound(colliders_.begin(), colliders_.end(), collider,
                             [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  if (at == colliders_.end() || *at != collider) colliders_.insert(at, collider);
}

void ContactSystem::Remove(Collider* collider) {
  auto at = std::find(colliders_.begin(), colliders_.end(), collider);
  if (at != colliders_.end()) colliders_.erase(at);
}

void ContactSystem::Step(World& world) {
  (void)world;
  // Serial order makes the report order independent of the hierarchy.
  std::vector<Candidate> candidates;
  candidates.reserve(colliders_.size());
  for (Collider* c : colliders_)
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) candidates.push_back({c, c->WorldBounds(), c->OnBody()});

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
    touching_[key] = {a.collider, b.collider, a.collider->IsTrigger() || b.collider->IsTrigger()};
    events.push_back({key, EventKind::Begin, a.collider, b.collider, m});
  }
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    const PairState& p = it->second;
    events.push_back({it->first, EventKind::End, p.a, p.b, {}, p.trigger, p.aBegan, p.bBegan});
    it = touching_.erase(it);
  }
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.kind != y.kind) return x.kind == EventKind::End;  // ends first, then begins
    return x.key < y.key;
  });

  for (const Event& e : events) {
    if (e.kind == EventKind::End) {
      // Only the sides that heard the begin hear the end, as the same kind.
      if (e.aBegan) Deliver(e.a.get(), e.b.get(), e.kind, nullptr, {}, e.trigger);
      if (e.bBegan) Deliver(e.b.get(), e.a.get(), e.kind, nullptr, {}, e.trigger);
      continue;
    }
    // A side destroyed or switched off by an earlier callback ends the
    // pair's contacts for this step.
    auto pair = touching_.find(e.key);
    if (pair == touching_.end()) continue;
    bool trigger = pair->second.trigger;
    if (Live(e.a.get()) && Live(e.b.get())) {
      pair->second.aBegan = true;
      Deliver(e.a.get(), e.b.get(), e.kind, &e.manifold, -e.manifold.normal, trigger);
    }
    pair = touching_.find(e.key);  // a callback may have reset the pairs
    if (pair != touching_.end() && Live(e.a.get()) && Live(e.b.get())) {
      pair->second.bBegan = true;
      Deliver(e.b.get(), e.a.get(), e.kind, &e.manifold, e.manifold.normal, trigger);
    }
    // A begin nobody heard owes no end; the pair may begin afresh later.
    pair = touching_.find(e.key);
    if (pair != touching_.end() && !pair->second.aBegan && !pair->second.bBegan) touching_.erase(pair);
  }
}

}  // namespace engine
