#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of every scene manager. The instance is found lazily: the first
// active component of type T in the current world, searched again whenever
// the cached one has been destroyed (as after a scene change).
template <typename T>
class Singleton : public engine::Component {
 public:
  static T* GetInstance() {
    if (T* cached = instance_.get()) return cached;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Asked every frame in scenes that have none (the title has no stage):
    // a miss holds until the world's objects change.
    if (world == missWorld_ && world->HierarchyVersion() == missVersion_) return nullptr;
    T* found = world->FindObjectOfType<T>();
    instance_ = found;
    missWorld_ = found ? nullptr : world;
    missVersion_ = world->HierarchyVersion();
    return found;
  }

 private:
  static inline engine::Ref<T> instance_;
  static inline const engine::World* missWorld_ = nullptr;
  static inline unsigned long long missVersion_ = 0;
};

}  // namespace game
