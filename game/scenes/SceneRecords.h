#pragma once

#include <string>

namespace game {

// Which scene is being entered and which one was left; written only by the
// popup manager's scene change.
struct SceneStates {
  static inline std::string NowSceneName;
  static inline std::string BeforeSceneName;

  // Records a change to `target`; a change to the current scene keeps both.
  static void RecordChange(const std::string& target) {
    if (target == NowSceneName) return;
    BeforeSceneName = NowSceneName;
    NowSceneName = target;
  }
};

// State of the loading-picture transition, carried across scene loads.
struct LoadingImageManager {
  static inline bool CallLoadingPopup = false;
  static inline bool _isGameStart = false;
  static inline int LoadingImageNumber = 100;
  static inline float SceneTransTime = 1.0f;
};

}  // namespace game
