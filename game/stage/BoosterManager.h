#pragma once

namespace game {

// Boosters picked on the map before a stage; the stage start takes them over
// and clears them.
struct BoosterManager {
  static inline bool isUseBoosterLife = false;
  static inline bool isUseBoosterLong = false;
  static inline bool isUseBoosterThree_Ball = false;
};

// Star results carried from a stage result back to the stage-select map.
struct GetStarManager {
  static inline int BeforeStar = 0;
  static inline int GetStar = 0;
  static inline bool isStageClear = false;
  static inline int ClearCount = 0;
};

}  // namespace game
