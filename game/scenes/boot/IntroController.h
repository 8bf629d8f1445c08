#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
}

namespace game {

class PopupManager;
class Toggle;

// The language number of a device language code ("en", "zh-Hans", ...);
// 0 for a language outside the game's list. Korean is 9.
int LanguageNumberOfDevice(const std::string& code);
// The term-table column of a language number ("en" for 0 and unknown ones).
std::string LanguageCodeOf(int number);

// The title overlay of "MainScene": opens with the game's start (after the
// Korean terms are accepted when they must be), and closes on Play.
class IntroController : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<PopupManager> _popupManager;
  engine::Ref<engine::Object> _activeParnetObject;
  engine::Ref<engine::Object> _weeklyPop;
  engine::Ref<engine::Animator> animator;
  // The device's language; tests set it.
  std::string deviceLanguage;

  bool IsFirst() const { return _isFirst; }
  bool IsOpenStart() const { return _openStart; }
  bool IsClickButton() const { return _onClickButton; }

  void OnClickPlay();
  void OffActive();
  void CheckWeelyBonus();
  void OnAnimationEvent(const std::string& name) override {
    if (name == "OffActive") OffActive();
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Sequence Play();
  void ApplyLanguage() const;

  bool _isFirst = false;
  bool _openStart = false;
  bool _onClickButton = false;
  bool reentered_ = false;
};

// The terms of use: every box must be ticked before it can be accepted.
class PrivacyPolicyPopup : public PopupSetting {
 public:
  std::vector<engine::Ref<Toggle>> _toggleList;
  std::string deviceLanguage;

  void OnPopupSetting() override {}
  void OffPopupSetting() override { DestroySelf(); }
  void PressedBackKey() override { PrivacyCheck(); }
  void PrivacyCheck();
  void PrivacyPolicyOpenRUL();
};

// The sign-in buttons of the title; this build shows only the first.
class Login : public engine::Component {
 public:
  engine::Ref<engine::Object> _googleObj;
  engine::Ref<engine::Object> _appleObj;

 protected:
  void Start() override {
    if (_appleObj) _appleObj->SetActive(false);
  }
};

}  // namespace game
