#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Component;
class Object;
class World;

struct ContactPoint {
  Vec2 point;   // world space
  Vec2 normal;  // from the other collider towards the receiving one
};

// What a component is told about a contact. `points` are empty on an end.
struct Contact {
  Object* other = nullptr;
  Collider* otherCollider = nullptr;
  Collider* collider = nullptr;  // the receiving side's collider
  int pointCount = 0;
  ContactPoint points[2];
  Vec2 normal;
};

// Finds pairs of colliders that began or stopped touching after each physics
// step and tells the components of both objects, in a fixed order.
class ContactSystem {
 public:
  void Step(World& world);
  // Forgets every pair (scene change).
  void Reset() { touching_.clear(); }
  // Enabled colliders, kept in creation order by their components.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // A registered collider moved, changed shape or body state: it is filed
  // again (or listed as a body) before the next step's tests.
  void Touch(Collider* collider);
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int TouchingPairCount() const { return static_cast<int>(touching_.size()); }
  // Side of the square cells still colliders are filed under (world units).
  // Pairs never depend on it, only the cost of finding them does.
  float CellSize() const { return cellSize_; }
  void SetCellSize(float size);

  // Calls the contact hook of one component (the hooks are protected).
  static void Notify(Component& c, const Contact& contact, bool trigger, bool begin);

 private:
  struct PairState {
    Ref<Collider> a, b;
    // Fixed at the begin, so the end uses the same kind of hook.
    bool trigger = false;
    // Which sides heard the begin: only they hear the end.
    bool aBegan = false, bBegan = false;
  };
  // Key: collider serials, smaller first.
  std::map<std::pair<unsigned long long, unsigned long long>, PairState> touching_;
  std::vector<Collider*> colliders_;  // by component serial

  // Uniform grid of the still colliders' bounds, so a moving body meets only
  // what shares its cells; kept up to date as still colliders move.
  // A cell holds its colliders' bounds too, so a body tests them without
  // reaching out to each collider.
  struct Filed {
    Collider* collider;
    Aabb bounds;
  };
  static unsigned long long CellKey(int x, int y);
  static void InsertBySerial(std::vector<Collider*>& list, Collider* c);
  void Settle(Collider* c);
  void File(Collider* c);
  void Unfile(Collider* c);
  void SetBody(Collider* c, bool body);
  // Still colliders whose bounds overlap `bounds`, each once.
  void Gather(const Aabb& bounds, std::vector<Collider*>& out);
  float cellSize_ = 64.0f;
  std::unordered_map<unsigned long long, std::vector<Filed>> cells_;
  std::vector<Collider*> large_;  // too big or not finite: met by every body
  std::vector<Collider*> bodies_;  // by component serial
  std::vector<Collider*> dirty_;   // touched since the last step
  unsigned long long gathering_ = 0;
  // Scratch lists of a step, kept to spare their allocations; all of them
  // are done with before the first contact hook runs.
  struct Candidate {
    Collider* a;
    Collider* b;
  };
  std::vector<Collider*> liveBodies_, near_;
  std::vector<Candidate> pairs_;
  std::vector<std::pair<unsigned long long, unsigned long long>> seen_;
};

}  // namespace engine
