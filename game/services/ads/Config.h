#pragma once

#include <string>

namespace game {

// The advertising identifiers: settings of the build. The defaults are
// placeholders that the local kit accepts; a store build replaces them.
struct Config {
  static inline std::string Admob_ID = "app-paddlenova-local";
  static inline std::string Admob_Reward_Main = "reward-main-local";
  static inline std::string Admob_Reward_Roulette = "reward-roulette-local";
  static inline std::string Admob_Reward_Shop = "reward-shop-local";
  static inline std::string Admob_Reward_AdsContinue = "reward-continue-local";
  static inline std::string Admob_Reward_Result = "reward-result-local";
  static inline std::string Admob_FrontBanner_Play = "interstitial-play-local";
  static inline std::string Admob_FrontBanner_Stage = "interstitial-stage-local";
  static inline std::string Admob_FrontBanner_ContinueStage = "interstitial-continue-local";
  static inline std::string Admob_Banner_End = "banner-end-local";
  // Kept with the others; nothing shows it.
  static inline std::string Admob_Banner_Play = "banner-play-local";
  // The top banner's own unit.
  static inline std::string TopBanner = "banner-top-local";
};

}  // namespace game
