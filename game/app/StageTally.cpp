/*
 * Watches the current StageManager at the end of each frame and counts when a different one
 * appears or the present one becomes clear.
 */
#include "game/app/StageTally.h"

#include "engine/core/World.h"
#include "game/stage/StageManager.h"

namespace game {

StageTally* StageTally::Create(engine::World& world) {
  engine::Object* o = world.CreateObject("StageTally");
  o->SetDontDestroyOnLoad(true);
  return o->AddComponent<StageTally>();
}

void StageTally::LateUpdate() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage || stage->LoadFailed()) return;
  if (stage != current_.get()) {
    current_ = stage;
    clearCounted_ = false;
    ++played_;
  }
  // IsClear can hold for many frames; the flag limits a stage to one win.
  if (stage->IsClear() && !clearCounted_) {
    clearCounted_ = true;
    ++cleared_;
  }
}

}  // namespace game
