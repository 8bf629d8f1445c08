#pragma once

namespace game {

// Which stage is being played or edited; lives for the whole process.
struct StageStatus {
  static inline int TotalStage = 500;
  static inline int StageNumber = 0;  // 1-based
};

}  // namespace game
