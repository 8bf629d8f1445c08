#pragma once

namespace engine {
class World;
}

namespace game {

class PopupManager;

// The "PopupManager" object of a scene: a screen canvas above the game that
// holds the popup stack, with the scene's registry. The game scene's
// registry has the start-of-stage popups and the text notice.
PopupManager* CreateGameScenePopups(engine::World& world);

}  // namespace game
