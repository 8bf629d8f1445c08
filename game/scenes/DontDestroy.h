#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps its object (a root object) alive across scene loads.
class DontDestroy : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
