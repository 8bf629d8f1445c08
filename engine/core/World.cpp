#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/input/EventSystem.h"
#include "engine/physics/ContactSystem.h"
#include "engine/scene/SceneManager.h"

namespace engine {

unsigned long long World::FirstHierarchyVersion() {
  static std::atomic<unsigned long long> next{0};
  return (next++) << 32;
}

namespace {
World* currentWorld = nullptr;
}

World::World()
    : scenes_(std::make_unique<SceneManager>(*this)),
      contacts_(std::make_unique<ContactSystem>()),
      events_(std::make_unique<EventSystem>()) {
  currentWorld = this;
}

World::~World() {
  Clear();
  if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

Object* World::CreateObject(std::string name, Object* parent) {
  owned_.push_back(std::unique_ptr<Object>(new Object(this, std::move(name), nextSerial_++)));
  Object* object = owned_.back().get();
  ++hierarchyVersion_;
  if (parent && !parent->IsDestroyed()) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    object->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(object);
  }
  return object;
}

Object* World::Instantiate(const Template& recipe, Object* parent) {
  if (!recipe) return nullptr;
  BeginBatch();
  Object* root = CreateObject(recipe.name, parent);
  recipe.build(*root);
  EndBatch();
  return root;
}

void World::BeginBatch() {
  if (batchDepth_++ == 0) batchStarts_.push_back(batchedWake_.size());
}

void World::EndBatch() {
  if (batchDepth_ == 0) return;  // unmatched
  if (--batchDepth_ > 0) return;
  // A batch opened by an Awake below (an Instantiate) wakes only its own
  // components, inside that call; the rest wait for this loop.
  size_t start = batchStarts_.back();
  batchStarts_.pop_back();
  // Wake in attachment order; waking may attach more components.
  for (size_t i = start; i < batchedWake_.size(); ++i) {
    Component* c = batchedWake_[i];
    if (c->IsDestroyed() || !c->object_->ActiveInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->IsDestroyed() && c->object_->ActiveInHierarchy()) CallEnable(c);
  }
  batchedWake_.resize(start);
}

void World::OnComponentAttached(Component* component) {
  component->serial_ = nextSerial_++;
  components_.push_back(component);
  if (component->hooks_ & hooks::kFixedUpdate) fixedUpdaters_.push_back(component);
  if (component->hooks_ & hooks::kUpdate) updaters_.push_back(component);
  if (component->hooks_ & hooks::kLateUpdate) lateUpdaters_.push_back(component);
  unstarted_.push_back(component);
  ++hierarchyVersion_;
  if (batchDepth_ > 0) {
    batchedWake_.push_back(component);
    return;
  }
  if (!component->object_->ActiveInHierarchy()) return;
  component->awoken_ = true;
  component->Awake();
  // Awake may have switched its object off.
  if (component->enabled_ && component->object_->ActiveInHierarchy()) CallEnable(component);
}

void World::CallEnable(Component* c) {
  if (c->enabledCalled_ || c->IsDestroyed()) return;
  c->enabledCalled_ = true;
  c->OnEnable();
}

void World::CallDisable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void World::WakeObjectTree(Object* object) {
  if (object->IsDestroyed() || !object->ActiveInHierarchy()) return;
  // Copy: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : object->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    if (batchDepth_ > 0) {
      batchedWake_.push_back(c);
      continue;
    }
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && object->ActiveInHierarchy()) CallEnable(c);
  }
  // A hook may have switched this object (or an ancestor) off again.
  if (object->IsDestroyed() || !object->ActiveInHierarchy()) return;
  auto children = object->children_;
  for (Object* child : children) WakeObjectTree(child);
}

void World::Activate(Object* object) { WakeObjectTree(object); }

void World::Deactivate(Object* object) {
  std::vector<Component*> comps;
  for (auto& c : object->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // A deactivated object's sequences end, as the game relies on.
    scheduler_.StopAllOf(c);
    CallDisable(c);
  }
  auto children = object->children_;
  for (Object* child : children) Deactivate(child);
}

void World::MarkGone(Object* object) {
  if (object->token_->gone) return;
  object->token_->gone = true;
  ++hierarchyVersion_;
  for (auto& c : object->components_) {
    scheduler_.StopAllOf(c.get());
    c->token_->gone = true;
  }
  for (Object* child : object->children_) MarkGone(child);
}

void World::Destroy(Object* object) {
  if (!object || object->IsDestroyed()) return;
  // Tell the components now, while the hierarchy is intact; their
  // memory and their place in the tree go at the end of the frame.
  std::vector<Component*> comps;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Parts destroyed earlier this frame have had their calls already.
    if (o->IsDestroyed()) continue;
    for (auto& c : o->components_)
      if (!c->IsDestroyed()) comps.push_back(c.get());
    for (Object* child : o->children_) stack.push_back(child);
  }
  MarkGone(object);
  for (Component* c : comps) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (Component* c : comps)
    if (c->awoken_) c->OnDestroy();
  pendingDestroy_.push_back(object);
}

void World::DestroyComponent(Component* component) {
  if (!component || component->IsDestroyed()) return;
  scheduler_.StopAllOf(component);
  component->token_->gone = true;
  ++hierarchyVersion_;
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    component->OnDisable();
  }
  if (component->awoken_) component->OnDestroy();
  pendingComponentDestroy_.push_back(component);
}

Object* World::FindObject(const std::string& name) const {
  std::vector<const Object*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (o->IsDestroyed() || !o->activeSelf_) continue;
    if (o->name_ == name) return const_cast<Object*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void World::CollectComponents(std::vector<Component*>& out) const {
  out.clear();
  out.reserve(components_.size());
  for (Component* c : components_)
    if (!c->IsDestroyed()) out.push_back(c);
}

void World::RunPendingStarts() {
  // A component can only become ready to start through a change that moves
  // the tree version (attached, enabled, activated, re-parented); a change
  // made by a Start below brings another look next time.
  if (startsCheckedAt_ == hierarchyVersion_) return;
  startsCheckedAt_ = hierarchyVersion_;
  // Starting may create components that also need starting this frame;
  // they join the end of the list. Those that cannot start yet stay.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c->started_ || !Runs(c)) continue;
    c->started_ = true;
    c->Start();
  }
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->started_; }),
                   unstarted_.end());
}

void World::BeginFrame(float realDelta) {
  time_.unscaledDeltaTime_ = realDelta;
  float clamped = std::min(realDelta, time_.maximumDeltaTime_);
  time_.deltaTime_ = clamped * time_.timeScale_;
  time_.gameTime_ += time_.deltaTime_;
  time_.realTime_ += realDelta;
  time_.accumulator_ += time_.deltaTime_;
  ++time_.frameCount_;
  scheduler_.SetFrame(time_.frameCount_);
}

void World::RunPhysics() {
  int steps = 0;
  // Steps are of fixed game time: a slowed clock takes fewer of them, a
  // stopped one none (pause), and each moves things by its full amount.
  const double step = time_.fixedDeltaTime_;
  if (step <= 0 || time_.timeScale_ <= 0) return;
  // A small slack so 1/60-second frames land 50 steps a second exactly.
  while (time_.accumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame_) {
    time_.accumulator_ -= step;
    RunPhysicsStep();
    ++steps;
  }
  if (steps == time_.maxStepsPerFrame_) time_.accumulator_ = std::min(time_.accumulator_, step);
}

void World::RunPhysicsStep() {
  time_.inPhysicsStep_ = true;
  RunPendingStarts();
  // A copy: the hooks may add components, which wait for the next step.
  std::vector<Component*> comps = fixedUpdaters_;
  for (Component* c : comps)
    if (c->started_ && Runs(c)) c->FixedUpdate();
  contacts_->Step(*this);
  ++time_.stepCount_;
  scheduler_.SetStep(time_.stepCount_);
  scheduler_.RunPhysicsStepPass();
  time_.inPhysicsStep_ = false;
}

void World::RunUpdate() {
  events_->Process(*this);
  RunPendingStarts();
  std::vector<Component*> comps = updaters_;
  for (Component* c : comps)
    if (c->started_ && Runs(c)) c->Update();
  scheduler_.RunUpdatePass(time_.deltaTime_, time_.unscaledDeltaTime_);
  comps = lateUpdaters_;
  for (Component* c : comps)
    if (c->started_ && Runs(c)) c->LateUpdate();
}

void World::EndFrame() {
  scheduler_.RunEndOfFramePass();
  FlushDestroyed();
  scenes_->ProcessLoads();
}

void World::Tick(float realDelta) {
  BeginFrame(realDelta);
  RunPhysics();
  RunUpdate();
  EndFrame();
}

void World::ForgetDestroyedComponents() {
  auto gone = [](Component* c) { return c->IsDestroyed(); };
  for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_})
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
}

void World::CollectFreed(Object* object, std::vector<Object*>& out) {
  object->freeing_ = true;
  object->token_->gone = true;
  // Also what was added to the object after it was destroyed.
  for (auto& c : object->components_) c->token_->gone = true;
  for (Object* child : object->children_) CollectFreed(child, out);
  out.push_back(object);  // children go first
}

void World::FlushDestroyed() {
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    ++hierarchyVersion_;
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // Skip objects already freed with a destroyed ancestor.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [this](Object* o) {
                                   return std::none_of(owned_.begin(), owned_.end(),
                                                       [o](auto& p) { return p.get() == o; });
                                 }),
                  objects.end());
    std::vector<Object*> freed;
    for (Object* o : objects) {
      if (o->freeing_) continue;  // inside one listed earlier
      auto& list = o->parent_ ? o->parent_->children_ : roots_;
      list.erase(std::remove(list.begin(), list.end(), o), list.end());
      CollectFreed(o, freed);
    }
    // Everything that goes is marked destroyed by now: one pass per list
    // forgets it while its memory is still there.
    ForgetDestroyedComponents();
    for (Component* c : components) {
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    for (auto& p : owned_)
      if (p->freeing_) (void)p.release();
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
    for (Object* o : freed) {
      o->children_.clear();
      delete o;
    }
  }
}

void World::NotifyApplicationPause(bool paused) {
  std::vector<Component*> comps;
  CollectComponents(comps);
  for (Component* c : comps)
    if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::Clear() {
  auto roots = roots_;
  for (Object* root : roots) Destroy(root);
  FlushDestroyed();
  contacts_->Reset();
}

}  // namespace engine
