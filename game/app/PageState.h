#pragma once

namespace engine {
class World;
}

namespace game {

// What the browser page may ask the running game: the scene, the stage, the
// balls and the blocks left; and the command to switch language.
void InstallPageQueries(engine::World& world);

}  // namespace game
