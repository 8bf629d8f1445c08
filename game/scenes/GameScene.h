#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace game {

inline constexpr const char* kGameSceneName = "GameScene";

// Where the parts of the game screen sit, in canvas units (750 x 1334,
// origin at the bottom-left corner).
namespace game_layout {
constexpr float kHeaderHeight = 190.0f;
constexpr float kBoardHeight = 1334.0f - kHeaderHeight;  // the board holder
constexpr float kControlStripHeight = 110.0f;
constexpr float kBlockBoardLeft = -375.4f;  // the block grid is about 751 wide at every size
constexpr float kBlockBoardTop = 1040.0f;   // the top wall
constexpr int kMissionSlots = 3;
}  // namespace game_layout

// Builds "GameScene": header, board with its columns, paddle and balls, the
// touch area and the control strip, and the managers that run a stage.
void BuildGameScene(engine::World& world);
void RegisterGameScene(engine::SceneManager& scenes);

}  // namespace game
