/*
 * Holds the recipes for plain blocks and board columns and registers the recipe for each kind of
 * board object. A template pairs a name with a function that equips a fresh root object when the
 * template is instantiated. FillStandardBlocks puts the templates into the container, where
 * BlockManager looks them up by the kind given in the stage data.
 */
#include "game/stage/BlockTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphic.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockCreater.h"
#include "game/stage/GameBlock.h"
#include "game/stage/ObstacleTemplates.h"

namespace game {

engine::Template MakeBlockTemplate(const std::string& name) {
  return {name, [](engine::Object& root) {
            root.SetSize({kCellWidth, kCellHeight});
            // With the reference point at the top-left corner, the block extends right and down
            // from it. Its middle is therefore at (42, -21), used for both the collider offset and
            // ImageCenter.
            root.SetPivot({0.0f, 1.0f});
            auto* image = root.AddComponent<engine::Image>();
            auto* collider = root.AddComponent<engine::BoxCollider>();
            collider->SetSize({kCellWidth, kCellHeight});
            collider->SetOffset({kCellWidth * 0.5f, -kCellHeight * 0.5f});
            engine::Object* center = root.GetWorld().CreateObject("ImageCenter", &root);
            center->SetSize({0.0f, 0.0f});
            center->SetLocalPosition(engine::Vec2{kCellWidth * 0.5f, -kCellHeight * 0.5f});
            auto* block = root.AddComponent<GameBlock>();
            block->SetImage(image);
            block->SetImageCenter(center);
          }};
}

engine::Template MakeColumnTemplate() {
  return {"BlockColumn", [](engine::Object& root) {
            root.SetSize({kCellWidth, 0.0f});
            root.SetPivot({0.0f, 1.0f});
            root.AddComponent<BlockCreater>();
          }};
}

// Entries are appended without a look at what the list already holds, so fill a container once.
void FillStandardBlocks(BlockContainer& container) {
  container.blockList.push_back({EID::NORMAL, MakeBlockTemplate("Block_Normal")});
  container.blockList.push_back({EID::MOVE, MakeMoveBlockTemplate()});
  container.blockList.push_back({EID::RELIC, MakeRelicTemplate()});
  container.blockList.push_back({EID::LIGHT, MakeLightTemplate()});
  container.blockList.push_back({EID::SPAWNER, MakeSpawnerTemplate()});
  container.blockList.push_back({EID::BOSS, MakeBossTemplate()});
  container.blockList.push_back({EID::MOB, MakeMobTemplate()});
  container.MissionRootingObject = MakeMissionRootingTemplate();
}

}  // namespace game
