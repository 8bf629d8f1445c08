#pragma once

#include <functional>
#include <string>

namespace engine {

class Object;

// A named recipe that builds an object tree under a given root: our stand-in
// for objects prepared in an editor. World::Instantiate creates the root,
// runs the recipe, and only then wakes the new components, so that Awake
// sees the whole tree.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
