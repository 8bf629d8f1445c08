#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class Toggle;
class ToggleManager;

// The pause of a stage: the sound switches, back to the map and replay.
// It cannot be closed in its first moments, so that the tap or key that
// opened it does not close it again.
class GamePausePopup : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  static constexpr float kCloseDelay = 0.3f;
  // The pause's music switch turns the music back on at 0.8.
  static constexpr float kMusicVolume = 0.8f;

  engine::Ref<Toggle> _soundBGM;
  engine::Ref<Toggle> _soundSFX;
  // Owns both switches: their pictures, the stored settings and the volumes.
  engine::Ref<ToggleManager> soundSwitches;
  engine::Ref<engine::Animator> animator;
  bool isOffValue = false;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void SetIsOffValue(bool v) override;
  void OnAnimationEvent(const std::string& name) override;
  void OffAnimationEnd();
  void ToggleCheck();
  void ChangeToggle(Toggle* toggle);
  void OnClickGoMain();
  void OnClickRePlay();

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override;

 private:
  float openTime_ = 0;
  bool closing_ = false;
  bool popupCounted_ = false;
};

}  // namespace game
