/*
 * Waits out the timer in a sequence begun at start, then destroys the whole object.
 */
#include "game/stage/ParticleUnit.h"

#include "engine/core/World.h"

namespace game {

void ParticleUnit::Start() { StartSequence(RemoveLater()); }

engine::Sequence ParticleUnit::RemoveLater() {
  co_await engine::WaitSeconds(timer_);
  GetWorld().Destroy(&GetObject());
}

}  // namespace game
