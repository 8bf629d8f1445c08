/*
 * Names one leaderboard and two groups of achievements, for stages reached and for stars
 * collected. GpgsManager maps its threshold numbers to these names when it configures the platform
 * and when it reports progress.
 */
#pragma once

#include <string>

namespace game {

// The game's identifiers on the game-services platform: settings of the
// build. The local kit takes these placeholders; a store build replaces them.
struct GPGSIds {
  static inline const std::string leaderboard_the_best_score = "leaderboard-best-stage";
  // Each stage achievement needs its number in GpgsManager::kStageThresholds and a case in
  // SetAchievementString; without both, the ladder neither configures nor reports it.
  static inline const std::string achievement_achieved_10_stage = "achievement-stage-10";
  static inline const std::string achievement_achieved_50_stage = "achievement-stage-50";
  static inline const std::string achievement_achieved_100_stage = "achievement-stage-100";
  static inline const std::string achievement_achieved_300_stage = "achievement-stage-300";
  static inline const std::string achievement_achieved_500_stage = "achievement-stage-500";
  static inline const std::string achievement_achieved_700_stage = "achievement-stage-700";
  static inline const std::string achievement_achieved_1000_stage = "achievement-stage-1000";
  // The star achievements depend in the same way on kStarThresholds and SetAchievementStarString;
  // 900 stars, for instance, is the fifth of eight steps.
  static inline const std::string achievement_collect_100_stars = "achievement-stars-100";
  static inline const std::string achievement_collect_300_stars = "achievement-stars-300";
  static inline const std::string achievement_collect_500_stars = "achievement-stars-500";
  static inline const std::string achievement_collect_700_stars = "achievement-stars-700";
  static inline const std::string achievement_collect_900_stars = "achievement-stars-900";
  static inline const std::string achievement_collect_1000_stars = "achievement-stars-1000";
  static inline const std::string achievement_collect_3000_stars = "achievement-stars-3000";
  static inline const std::string achievement_collect_5000_stars = "achievement-stars-5000";
};

}  // namespace game
