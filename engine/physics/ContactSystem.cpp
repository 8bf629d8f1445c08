#include "engine/physics/ContactSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// A collider spanning more cells than this a side is kept out of the grid
// and tested against every body instead.
constexpr float kMaxCellsPerSide = 32.0f;
// Cell coordinates stay well inside int.
constexpr float kMaxCellCoordinate = 1.0e8f;

struct CellRange {
  bool ok = false;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

// Cells touched by the bounds, edges included. floor(v / size) never
// decreases as v grows, so bounds that overlap or touch share a cell.
CellRange CellsOf(const Aabb& b, float size) {
  float x0 = std::floor(b.min.x / size), y0 = std::floor(b.min.y / size);
  float x1 = std::floor(b.max.x / size), y1 = std::floor(b.max.y / size);
  CellRange r;
  for (float v : {x0, y0, x1, y1})
    if (!(std::fabs(v) < kMaxCellCoordinate)) return r;  // also NaN
  if (!(x1 - x0 < kMaxCellsPerSide && y1 - y0 < kMaxCellsPerSide)) return r;
  r.ok = true;
  r.x0 = static_cast<int>(x0);
  r.y0 = static_cast<int>(y0);
  r.x1 = static_cast<int>(x1);
  r.y1 = static_cast<int>(y1);
  return r;
}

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

void ContactSystem::InsertBySerial(std::vector<Collider*>& list, Collider* c) {
  auto at = std::lower_bound(list.begin(), list.end(), c,
                             [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  if (at == list.end() || *at != c) list.insert(at, c);
}

void ContactSystem::Add(Collider* collider) {
  InsertBySerial(colliders_, collider);
  collider->grid_.registered = true;
  Touch(collider);
}

void ContactSystem::Remove(Collider* collider) {
  Unfile(collider);
  SetBody(collider, false);
  Collider::GridPlace& place = collider->grid_;
  if (place.dirty) dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), collider), dirty_.end());
  place.dirty = false;
  place.registered = false;
  auto at = std::find(colliders_.begin(), colliders_.end(), collider);
  if (at != colliders_.end()) colliders_.erase(at);
}

void ContactSystem::Touch(Collider* collider) {
  Collider::GridPlace& place = collider->grid_;
  if (!place.registered || place.dirty) return;
  place.dirty = true;
  dirty_.push_back(collider);
}

void ContactSystem::SetCellSize(float size) {
  if (!(size > 0.0f) || !std::isfinite(size) || size == cellSize_) return;
  for (Collider* c : colliders_) {
    Unfile(c);
    Touch(c);
  }
  cells_.clear();
  cellSize_ = size;
}

unsigned long long ContactSystem::CellKey(int x, int y) {
  return (static_cast<unsigned long long>(static_cast<unsigned>(x)) << 32) | static_cast<unsigned>(y);
}

void ContactSystem::SetBody(Collider* c, bool body) {
  Collider::GridPlace& place = c->grid_;
  if (place.body == body) return;
  place.body = body;
  if (body)
    InsertBySerial(bodies_, c);
  else
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), c), bodies_.end());
}

// A touched collider: bodies are tested as they are each step, still ones
// are filed under the cells of their new bounds.
void ContactSystem::Settle(Collider* c) {
  c->grid_.dirty = false;
  SetBody(c, c->OnBody());
  if (c->OnBody())
    Unfile(c);
  else
    File(c);
}

void ContactSystem::File(Collider* c) {
  Collider::GridPlace& place = c->grid_;
  const Aabb bounds = c->WorldBounds();
  CellRange r = CellsOf(bounds, cellSize_);
  if (place.filed && !place.large && r.ok && r.x0 == place.x0 && r.y0 == place.y0 && r.x1 == place.x1 &&
      r.y1 == place.y1) {
    // Moved within its cells: only the bounds kept there change.
    for (int x = r.x0; x <= r.x1; ++x)
      for (int y = r.y0; y <= r.y1; ++y)
        for (Filed& f : cells_[CellKey(x, y)])
          if (f.collider == c) f.bounds = bounds;
    return;
  }
  Unfile(c);
  place.filed = true;
  place.large = !r.ok;
  if (place.large) {
    large_.push_back(c);
    return;
  }
  place.x0 = r.x0;
  place.y0 = r.y0;
  place.x1 = r.x1;
  place.y1 = r.y1;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int y = r.y0; y <= r.y1; ++y) cells_[CellKey(x, y)].push_back({c, bounds});
}

// Emptied cells stay (moving colliders come back to them) until they
// outnumber the filed colliders by far.
void ContactSystem::Unfile(Collider* c) {
  Collider::GridPlace& place = c->grid_;
  if (!place.filed) return;
  place.filed = false;
  if (place.large) {
    large_.erase(std::remove(large_.begin(), large_.end(), c), large_.end());
    return;
  }
  for (int x = place.x0; x <= place.x1; ++x)
    for (int y = place.y0; y <= place.y1; ++y) {
      auto cell = cells_.find(CellKey(x, y));
      if (cell == cells_.end()) continue;
      auto& list = cell->second;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const Filed& f) { return f.collider == c; }),
                 list.end());
    }
}

void ContactSystem::Gather(const Aabb& bounds, std::vector<Collider*>& out) {
  out.clear();
  CellRange r = CellsOf(bounds, cellSize_);
  if (!r.ok) {
    // A body too large for cells meets every still collider by its bounds.
    for (Collider* c : colliders_)
      if (c->grid_.filed && bounds.Overlaps(c->bounds_)) out.push_back(c);
    return;
  }
  for (Collider* c : large_)
    if (bounds.Overlaps(c->bounds_)) out.push_back(c);
  ++gathering_;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int y = r.y0; y <= r.y1; ++y) {
      auto cell = cells_.find(CellKey(x, y));
      if (cell == cells_.end()) continue;
      for (const Filed& f : cell->second) {
        if (!bounds.Overlaps(f.bounds)) continue;
        Collider* c = f.collider;
        if (c->grid_.gathered == gathering_) continue;
        c->grid_.gathered = gathering_;
        out.push_back(c);
      }
    }
}

void ContactSystem::Step(World& world) {
  (void)world;
  // Bodies are tested against the still colliders sharing their cells and
  // against each other. Pairs are ordered by the serials of their colliders
  // (smaller first), which makes the report order independent of the
  // hierarchy and of the grid.
  for (size_t i = 0; i < dirty_.size(); ++i) Settle(dirty_[i]);
  dirty_.clear();
  if (cells_.size() > 4 * colliders_.size() + 1024)
    for (auto it = cells_.begin(); it != cells_.end();) it = it->second.empty() ? cells_.erase(it) : std::next(it);
  std::vector<Collider*>& bodies = liveBodies_;
  bodies.clear();
  for (Collider* c : bodies_)
    if (Live(c)) bodies.push_back(c);

  std::vector<Candidate>& pairs = pairs_;
  pairs.clear();
  std::vector<Collider*>& near = near_;
  auto consider = [&](Collider* x, Collider* y) {
    if (&x->GetObject() == &y->GetObject()) return;
    if (!x->WorldBounds().Overlaps(y->WorldBounds())) return;
    if (y->serial_ < x->serial_) std::swap(x, y);
    pairs.push_back({x, y});
  };
  for (size_t i = 0; i < bodies.size(); ++i) {
    Collider* body = bodies[i];
    for (size_t j = i + 1; j < bodies.size(); ++j) consider(body, bodies[j]);
    // Filed colliders' bounds were brought up to date above: they are
    // tested before anything reaches out to their objects.
    Gather(body->WorldBounds(), near);
    for (Collider* c : near)
      if (Live(c)) consider(body, c);
  }
  std::sort(pairs.begin(), pairs.end(), [](const Candidate& x, const Candidate& y) {
    if (x.a->serial_ != y.a->serial_) return x.a->serial_ < y.a->serial_;
    return x.b->serial_ < y.b->serial_;
  });

  // Each pair is listed once, so the touching keys come out sorted.
  std::vector<std::pair<unsigned long long, unsigned long long>>& seen = seen_;
  seen.clear();
  std::vector<Event> events;
  for (const Candidate& p : pairs) {
    Manifold m;
    if (!p.a->Collide(*p.b, &m)) continue;
    auto key = std::make_pair(p.a->serial_, p.b->serial_);
    seen.push_back(key);
    auto at = touching_.lower_bound(key);
    if (at != touching_.end() && at->first == key) continue;
    touching_.emplace_hint(at, key, PairState{p.a, p.b, p.a->IsTrigger() || p.b->IsTrigger()});
    events.push_back({key, EventKind::Begin, p.a, p.b, m});
  }
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (std::binary_search(seen.begin(), seen.end(), it->first)) {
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
