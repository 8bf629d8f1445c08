/*
 * Sets the flag at Start, not when the component is added.
 */
#include "game/scenes/DontDestroy.h"

#include "engine/core/Object.h"

namespace game {

void DontDestroy::Start() { GetObject().SetDontDestroyOnLoad(true); }

}  // namespace game
