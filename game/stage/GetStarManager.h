#pragma once

namespace game {

// Star results carried from a stage result back to the stage-select map.
// ClearCount counts clear popups since the last fail, replay or return to
// the map.
struct GetStarManager {
  static inline int BeforeStar = 0;
  static inline int GetStar = 0;
  static inline bool isStageClear = false;
  static inline int ClearCount = 0;
};

}  // namespace game
