#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

// The start scene (a moment of black, then the loading scene), "LoadScene"
// (the maker's logo and the boot gauge) and "MainScene" (the title overlay
// over the lobby).
void BuildStartScene(engine::World& world);
void BuildLoadScene(engine::World& world);
void BuildMainScene(engine::World& world);
// Registers the three, and the game scene.
void RegisterBootScenes(engine::SceneManager& scenes);

// The stage the lobby's play button starts: the one after the last cleared.
int NextStageToPlay();

}  // namespace game
