#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class NotchHighlight;

// Keeps the notch shade's tutorial object shown while a tutorial page or
// the mission guide is open, so the shade darkens with them. It sits on the
// shade's strip, which stays active.
class NotchTutorialMark : public engine::Component {
 public:
  engine::Ref<engine::Object> mark;

 protected:
  void LateUpdate() override;
};

// Gives the game scene's notch shade its tutorial objects.
void AttachTutorialMark(engine::World& world, NotchHighlight& shade);

}  // namespace game
