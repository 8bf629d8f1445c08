#pragma once

namespace game {

// The fixed frame of the play board, in the board holder's local units:
// x = 0 at the board's centre, y up from its bottom edge.
namespace board {
constexpr float kLeftWall = -375.0f;
constexpr float kRightWall = 375.0f;
constexpr float kTopWall = 1040.0f;
// The paddle's line, as a share of the board's height.
constexpr float kPaddleLine = 0.22f;
}  // namespace board

}  // namespace game
