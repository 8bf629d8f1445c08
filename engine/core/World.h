#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/sequence/Scheduler.h"

namespace engine {

class ContactSystem;
class SceneManager;
class EventSystem;

// Owns every object, runs the lifecycle and the phases of a frame.
// One world is current at a time; lookups by type search it.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Creates an instance of a template as the last child of parent.
  Object* Instantiate(const Template& recipe, Object* parent);
  // Marks the object (and its subtree) destroyed at once; the memory goes at
  // the end of the frame.
  void Destroy(Object* object);
  void DestroyComponent(Component* component);

  // Groups creations: lifecycle calls of the new components wait until the
  // outermost batch ends (templates and scene builders use this).
  void BeginBatch();
  void EndBatch();

  const std::vector<Object*>& Roots() const { return roots_; }
  // The first active object of that name, searched depth-first.
  Object* FindObject(const std::string& name) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Changes whenever what FindObject(s)OfType would return may have changed
  // (objects or components made, destroyed, enabled, moved in the tree), so
  // a caller can keep what it found between frames.
  unsigned long long HierarchyVersion() const { return hierarchyVersion_; }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Scheduler& Sequences() { return scheduler_; }
  SceneManager& Scenes() { return *scenes_; }
  ContactSystem& Contacts() { return *contacts_; }
  EventSystem& Events() { return *events_; }

  // Frame phases, in the order the frame loop calls them.
  void BeginFrame(float realDelta);  // advances the clocks
  void RunPhysics();                 // the fixed steps this frame owes
  void RunPhysicsStep();             // one fixed step
  void RunUpdate();                  // Start, Update, sequences, LateUpdate
  void EndFrame();                   // end-of-frame waits, destruction, scene loads
  // All of the above without drawing: one frame of realDelta seconds.
  void Tick(float realDelta);

  void NotifyApplicationPause(bool paused);
  // The game asks the frame loop to end after this frame (its exit
  // confirmation); the application reads it.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Destroys every object; used when the process ends.
  void Clear();

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  void OnComponentAttached(Component* component);
  void WakeObjectTree(Object* object);  // Awake/OnEnable where due
  void Activate(Object* object);
  void Deactivate(Object* object);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void RunPendingStarts();
  void FlushDestroyed();
  void MarkGone(Object* object);
  // Marks the object and its subtree as going, listing them children first.
  void CollectFreed(Object* object, std::vector<Object*>& out);
  void CollectComponents(std::vector<Component*>& out) const;
  // Drops destroyed components from the world's lists, before their memory goes.
  void ForgetDestroyedComponents();

  Time time_;
  Scheduler scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<ContactSystem> contacts_;
  std::unique_ptr<EventSystem> events_;
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<Object*> roots_;
  std::vector<Component*> components_;  // in attachment order
  // The same order, only those whose class overrides the hook, and those
  // not started yet: a step or frame visits just these.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Component*> unstarted_;
  std::vector<Object*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> batchedWake_;
  std::vector<size_t> batchStarts_;  // where each running wake pass begins in batchedWake_
  int batchDepth_ = 0;
  bool quitRequested_ = false;

  // Component::IsActiveAndEnabled, inlined for the loops that ask it of
  // every component each step and frame.
  static bool Runs(const Component* c) {
    return c->enabled_ && !c->IsDestroyed() && c->object_->activeInHierarchy_;
  }
  unsigned long long nextSerial_ = 1;
  // Starts where no earlier world's count reaches, so that a version names
  // one world even when a new world takes a destroyed one's address.
  unsigned long long hierarchyVersion_ = FirstHierarchyVersion();
  static unsigned long long FirstHierarchyVersion();
  // The tree version the unstarted components were last looked at in.
  unsigned long long startsCheckedAt_ = ~0ull;
};

namespace world_detail {
template <typename T>
void FindAll(const Object* o, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  if (o->IsDestroyed()) return;
  if (!includeInactive && !o->ActiveSelf()) return;
  for (const auto& c : o->Components()) {
    T* t = dynamic_cast<T*>(c.get());
    if (!t) continue;
    if (!includeInactive && !t->Enabled()) continue;
    if (t->IsDestroyed()) continue;
    out.push_back(t);
    if (firstOnly) return;
  }
  for (Object* child : o->Children()) {
    FindAll(child, includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace world_detail

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* root : roots_) {
    world_detail::FindAll(root, includeInactive, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* root : roots_) world_detail::FindAll(root, includeInactive, out, false);
  return out;
}

}  // namespace engine
