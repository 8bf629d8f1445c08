#pragma once

#include "engine/core/Component.h"

namespace game {

// What the popup manager needs of a coin counter on the screen; the
// counters themselves come with the economy.
class CoinCounter : public engine::Component {
 public:
  // Show the current coin total.
  virtual void Goldsynchronization() = 0;
  // Settle a running count at its final value.
  virtual void GoldFixed() = 0;
};

}  // namespace game
