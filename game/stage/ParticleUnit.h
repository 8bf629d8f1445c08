#pragma once

#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"

namespace game {

// On every effect template: the effect removes itself Timer seconds after
// its first frame.
class ParticleUnit : public engine::Component {
 public:
  static constexpr float kDefaultTimer = 0.5f;

  float Timer() const { return timer_; }
  void SetTimer(float seconds) { timer_ = seconds; }

 protected:
  void Start() override;

 private:
  engine::Sequence RemoveLater();

  float timer_ = kDefaultTimer;
};

}  // namespace game
