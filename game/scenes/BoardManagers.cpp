/*
 * Assembles a board's managers on one object, filling each with its standard templates or pictures
 * as it is added. The block manager comes last and is returned, so the caller can still give it
 * the board object and mission header.
 */
#include "game/scenes/BoardManagers.h"

#include "engine/core/Object.h"
#include "game/play/BallManager.h"
#include "game/play/DropItem.h"
#include "game/play/ItemTemplates.h"
#include "game/play/PlayTemplates.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/ObstacleSprites.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/SpriteManager.h"

namespace game {

BlockManager* AddBoardManagers(engine::Object& managers) {
  auto* container = managers.AddComponent<BlockContainer>();
  FillStandardBlocks(*container);
  container->dropItemObject = MakeDropItemTemplate();
  container->dropGoldObject = MakeDropGoldTemplate();
  auto* sprites = managers.AddComponent<SpriteManager>();
  FillStandardSprites(*sprites);
  // The standard, obstacle and drop item pictures all go into this one sprite manager, so it must
  // be added before these calls.
  FillObstacleSprites(*sprites);
  FillStandardParticles(*managers.AddComponent<ParticleManager>());
  FillDropItemSprites(*sprites);
  managers.AddComponent<BallManager>()->SetBallObject(MakeBallTemplate());
  auto* board = managers.AddComponent<BlockManager>();
  board->SetColumnTemplate(MakeColumnTemplate());
  return board;
}

}  // namespace game
