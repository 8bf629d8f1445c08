#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// Shows or hides a part of a popup that may be missing (a popup built without it).
inline void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace game
