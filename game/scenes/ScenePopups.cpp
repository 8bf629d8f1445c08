#include "game/scenes/ScenePopups.h"

#include "engine/core/World.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"

namespace game {

PopupManager* CreateGameScenePopups(engine::World& world) {
  world.BeginBatch();
  engine::Object* layer = popup_style::CreatePopupLayer(world);
  FillStartOfStagePopups(*layer->AddComponent<PopupList>());
  auto* manager = layer->AddComponent<PopupManager>();
  world.EndBatch();
  return manager;
}

}  // namespace game
