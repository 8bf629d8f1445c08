#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

// What World::FindObjectsOfType<T> returns, kept between frames and looked
// up again only after the world's tree has changed: for callers that look
// every frame for things that rarely come and go.
template <typename T>
class FoundObjects {
 public:
  const std::vector<T*>& Of(const World& world) {
    if (!valid_ || world_ != &world || version_ != world.HierarchyVersion()) {
      found_ = world.FindObjectsOfType<T>();
      world_ = &world;
      version_ = world.HierarchyVersion();
      valid_ = true;
    }
    return found_;
  }
  // The first in tree order, as World::FindObjectOfType<T>.
  T* FirstOf(const World& world) {
    const std::vector<T*>& all = Of(world);
    return all.empty() ? nullptr : all.front();
  }
  // The world's tree version the list was found at.
  unsigned long long Version() const { return version_; }

 private:
  const World* world_ = nullptr;
  unsigned long long version_ = 0;
  bool valid_ = false;
  std::vector<T*> found_;
};

}  // namespace engine
