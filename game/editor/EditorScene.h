#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

// Builds "PC_EditorScene": the tile board with its previews, the selection
// panels, the mission panel and the live check, and the test play with the
// game's own board, ball and paddle.
void BuildEditorScene(engine::World& world);
void RegisterEditorScene(engine::SceneManager& scenes);

}  // namespace game
