/*
 * Keeps the list of blocks a lightning ball can strike and picks one of them on request. Trigger
 * contacts of the object's own collider add and remove entries, so the list grows only while
 * OnLightning has that collider switched on. An entry can read empty once its block is gone, so
 * the list is pruned after an exit and before a pick.
 */
#include "game/play/LightningBallSupport.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSystem.h"
#include "engine/util/Random.h"
#include "game/play/Shield.h"
#include "game/stage/GameBlock.h"

namespace game {

void LightningBallSupport::EnableCollider(bool enabled) {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

void LightningBallSupport::OnLightning() { EnableCollider(true); }

void LightningBallSupport::OffLightning() { EnableCollider(false); }

void LightningBallSupport::OnTriggerEnter(const engine::Contact& contact) {
  if (!contact.other) return;
  GameBlock* block = contact.other->GetComponent<GameBlock>();
  // The shield has no centre for a bolt to strike.
  if (!block || dynamic_cast<Shield*>(block)) return;
  blocks_.emplace_back(block);
}

void LightningBallSupport::OnTriggerExit(const engine::Contact& contact) {
  // A block destroyed meanwhile ends its contact without a name; its entry
  // reads empty and goes with the next prune.
  GameBlock* block = contact.other ? contact.other->GetComponent<GameBlock>() : nullptr;
  if (block) {
    // One exit removes one entry, so a block entered through two contacts stays listed until both
    // have ended.
    auto it = std::find_if(blocks_.begin(), blocks_.end(),
                           [block](const engine::Ref<GameBlock>& b) { return b.get() == block; });
    if (it != blocks_.end()) blocks_.erase(it);
  }
  Prune();
}

void LightningBallSupport::Prune() {
  blocks_.erase(
      std::remove_if(blocks_.begin(), blocks_.end(), [](const engine::Ref<GameBlock>& b) { return !b; }),
      blocks_.end());
}

GameBlock* LightningBallSupport::GetBlock() {
  Prune();
  if (blocks_.empty()) return nullptr;
  // Pruning first means the pick cannot land on an empty entry.
  return blocks_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(blocks_.size())))].get();
}

}  // namespace game
