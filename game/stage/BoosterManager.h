#pragma once

namespace game {

// Boosters picked on the map before a stage; the stage start takes them over
// and clears them.
struct BoosterManager {
  static inline bool isUseBoosterLife = false;
  static inline bool isUseBoosterLong = false;
  static inline bool isUseBoosterThree_Ball = false;
};

}  // namespace game
