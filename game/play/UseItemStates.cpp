#include "game/play/UseItemStates.h"

#include "engine/core/World.h"

namespace game {

UseItemStates* FindUseItemStates() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  // Few objects and rare calls (paddle bounces, item switches): a walk is fine.
  for (engine::Component* c : world->FindObjectsOfType<engine::Component>())
    if (auto* states = dynamic_cast<UseItemStates*>(c)) return states;
  return nullptr;
}

}  // namespace game
