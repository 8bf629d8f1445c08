#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class StageManager;

// A coin released by a broken block: it jumps up a little, falls ever
// faster, bounces off the side walls, is pulled toward the paddle by the
// magnet and pays 5 coins when caught. Its parent is the board holder.
class DropGold : public engine::Component {
 public:
  static constexpr int kCoins = 5;
  // Per frame, in world units.
  static constexpr float kGravity = 0.002f;
  static constexpr float kMagnetPull = 0.005f;
  static constexpr float kMaxSideSpeed = 0.1f;

  // Vertical speed per frame; negative rises.
  float MoveForce() const { return moveForce_; }
  void SetMoveForce(float force) { moveForce_ = force; }
  // Horizontal speed per frame.
  float XForce() const { return xForce_; }
  void SetXForce(float force) { xForce_ = force; }
  float MapScale() const { return mapScale_; }

 protected:
  void Start() override;
  void Update() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnTriggerEnter(const engine::Contact& contact) override { OnContactBegin(contact); }

 private:
  void Vanish();
  void MagnetPull();

  float moveForce_ = -0.02f;
  float xForce_ = 0;
  float mapScale_ = 1.0f;
};

}  // namespace game
