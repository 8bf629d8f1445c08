#pragma once

#include "engine/core/Template.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

// The ball: 32 x 32 board units with its picture, the aim arrow, the
// (inactive) flame, a circle collider of radius 16 and the Ball.
engine::Template MakeBallTemplate();
// The paddle: 180 x 36 with its picture, a box collider of the same size,
// the (inactive) magnet glow and the PlayerManager.
engine::Template MakePaddleTemplate();

// Builders for the game scene; each returns the new object (nullptr when
// the parent is missing, which is logged).
engine::Object* CreatePaddle(engine::World& world, engine::Object* boardHolder);
// The strip under the board with its bar, slider icon and PlayerController.
engine::Object* CreateControlStrip(engine::World& world, engine::Object* parent);
// A transparent area the size of its parent that takes the touches.
engine::Object* CreateTouchArea(engine::World& world, engine::Object* parent);

}  // namespace game
