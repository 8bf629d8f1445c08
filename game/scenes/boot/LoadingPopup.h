#pragma once

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/PopupSetting.h"

namespace game {

// The busy spinner over a cloud load. Whoever opened it closes it; a
// spinner nobody closes removes itself after kFailTime.
class LoadingPopup : public PopupSetting {
 public:
  static constexpr float kFailTime = 8.0f;
  static constexpr float kTurnInterval = 0.2f;

  engine::Ref<engine::Object> LoadingImage;

  void OnPopupSetting() override;
  void OffPopupSetting() override { DestroySelf(); }
  void PressedBackKey() override {}
  void OnButtonClick() override {}
  float FailTimer() const { return failTimer_; }

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  engine::Sequence Spin();
  float failTimer_ = 0;
};

// Asks whether to replace this device's progress with the cloud save.
class LoadQuestionPopup : public PopupSetting {
 public:
  void OnPopupSetting() override {}
  void OffPopupSetting() override { DestroySelf(); }
  void OnClickLoadButton();
};

}  // namespace game
