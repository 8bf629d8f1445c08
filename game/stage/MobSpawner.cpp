/*
 * Registers a starting spawner with the board, if one exists.
 */
#include "game/stage/MobSpawner.h"

#include "game/stage/BlockManager.h"

namespace game {

void MobSpawner::Start() {
  if (BlockManager* board = BlockManager::GetInstance()) board->AddSpawner(this);
}

}  // namespace game
