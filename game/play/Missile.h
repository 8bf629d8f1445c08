#pragma once

#include "engine/core/Component.h"

namespace game {

// One missile fired by the paddle: rises by itself, hits the first block it
// touches and is gone; one that leaves the top of the board is gone too.
// Its parent is the board holder.
class Missile : public engine::Component {
 public:
  // Rise per frame, in world units.
  static constexpr float kMoveForce = 0.07f;

  float MoveForce() const { return moveForce_; }
  void SetMoveForce(float force) { moveForce_ = force; }
  float ItemableSpeed() const;

 protected:
  void Update() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnTriggerEnter(const engine::Contact& contact) override { OnContactBegin(contact); }

 private:
  // Forgotten by the paddle, then destroyed.
  void Finish();

  float moveForce_ = kMoveForce;
};

}  // namespace game
