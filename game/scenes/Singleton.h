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
    T* found = world->FindObjectOfType<T>();
    instance_ = found;
    return found;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
