#pragma once

#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/MissionItemRooting.h"

namespace game {

// A coin copy that flies out of a reward. The flight itself is the
// template's animation (trigger "Move"); the controller turns the coin by
// `_curve_rotation` on the way and lasts kFlightTime, so a caller can wait
// for it.
class CoinMoveController : public engine::Component {
 public:
  static constexpr float kFlightTime = 0.6f;

  // Degrees over the seconds of the flight.
  FlightCurve _curve_rotation;

  // The flight, to be awaited (co_await coin->StartCurved()) or started.
  engine::Sequence StartCurved();
  bool IsFlying() const { return flying_; }

 private:
  bool flying_ = false;
};

}  // namespace game
