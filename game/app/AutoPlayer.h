#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

class Ball;

// The built-in player: plays through the same pointer events a person makes.
// It aims and launches, then keeps its finger down on the touch area and
// steers the paddle under the ball that will reach the paddle's line first,
// offset so that the ball bounces towards the blocks still standing.
class AutoPlayer : public engine::Component {
 public:
  // Adds a built-in player that survives scene loads.
  static AutoPlayer* Create(engine::World& world);

  // Where a ball moving from `position` along `direction` crosses the line
  // y = lineY, folding its path at the side walls (board units).
  static float PredictCrossingX(engine::Vec2 position, engine::Vec2 direction, float lineY, float radius);

 protected:
  void Update() override;

 private:
  enum class Phase { Waiting, Aiming, Launching, Playing };
  void Press(engine::Vec2 canvasPoint);
  void Drag(engine::Vec2 canvasPoint);
  void Release(engine::Vec2 canvasPoint);
  float SteeringTarget(float paddleHalfWidth) const;
  engine::Vec2 BlocksCentre(engine::Vec2 fallback) const;

  Phase phase_ = Phase::Waiting;
  float waited_ = 0;
  bool pressed_ = false;
  engine::Vec2 aim_;
  engine::Vec2 last_;
};

}  // namespace game
