#pragma once

#include "engine/core/Component.h"

namespace engine {
class EventSystem;
}

namespace game {

// Play without a finger. Before launch Left/Right (A/D) turn the aim and
// Space (Up, W) launches; in play Left/Right steer the paddle at the
// paddle's own top speed, so it moves while the key is held and stops where
// it is when let go; Space (Down, S) does what lifting the finger does
// (frees a held ball or opens the item bar) and, with the bar open, closes
// it again; with the bar open 1-4 spend its items in the bar's order.
// A gamepad's stick steers too, at the part of the top speed it is pushed.
// A finger on the board wins over the keys.
class DesktopControls : public engine::Component {
 public:
  static constexpr float kAimDegreesPerSecond = 90.0f;

  void Update() override;

 private:
  float SteerAxis(const engine::EventSystem& in) const;
  void Aim(float degrees);
  void Steer(float axis, float seconds);
  void StopSteering();
  void UseItem(int index);

  float aimDegrees_ = 0;
  bool aiming_ = false;
  bool steering_ = false;
  float target_ = 0;
};

}  // namespace game
