#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace game {

class BlockManager;

// The managers a board in play needs, on one object: the block templates
// and drops, the pictures, the particles, the ball set and the board
// builder (the game scene and the editor's test play).
BlockManager* AddBoardManagers(engine::Object& managers);

}  // namespace game
