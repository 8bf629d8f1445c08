#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
class LocalizedText;
class Object;
class Text;
}  // namespace engine

namespace game {

class Toggle;
class ToggleManager;

// Where the rating button leads: this game's page in the store.
struct ReviewLinks {
  static inline std::string StorePage = "market://details?id=com.zembrafolk.aos.paddlenova";
};

// The settings: music, effects and notification switches, language, cloud
// save and load, support mail, privacy page and the version.
class SetupPopup : public PopupSetting {
 public:
  // The settings' music switch turns the music back on at 0.8.
  static constexpr float kMusicVolume = 0.8f;
  static constexpr int kFailedLoadText = 3;
  static constexpr int kNotConnectNetworkText = 5;

  engine::Ref<Toggle> _soundBGM, _soundSFX, _push;
  // Owns the music and effects switches: their icons, the stored settings
  // and the volumes. The notification switch is the popup's own.
  engine::Ref<ToggleManager> soundSwitches;
  // [0] on, [1] off.
  std::array<std::string, 2> _pushImage;
  engine::Ref<engine::Image> _pushImageobj;
  engine::Ref<engine::Object> SaveButton, LoadButton;
  // Sign-in and sign-out of the game services; either may be absent.
  engine::Ref<engine::Object> LoginButton, LogoutButton;
  engine::Ref<engine::Text> versionText;
  // The label of the map button: the stage map the player chose.
  engine::Ref<engine::LocalizedText> mapStyleText;
  engine::Ref<engine::Animator> animator;

  void ChangeToggle(Toggle* toggle);
  // Swaps the stored map choice; the lobby shows it the next time it is built.
  void OnClickMapStyle();
  void OnClickPrivacyPoilicy();
  void OnClickServiceCenter();
  void OnClickLanguage();
  void OnClickSetup();
  void OnClickLogin();
  void OnClickLogout();
  void OnClickSave();
  void OnClickLoad();

  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override;

 private:
  void ShowSignIn(bool signedIn);
  void ShowMapStyle();
  bool set_ = false;
  bool closing_ = false;
};

// Asks for a rating; what follows its close depends on where it was asked.
class RateUsPopup : public PopupSetting {
 public:
  engine::Ref<engine::Animator> animator;

  // 0 back to the map, 1 the stage-info popup of this stage, 2 of the next.
  int valueType() const { return valueType_; }
  void SetvalueType(int v) { valueType_ = v; }

  void OnClickReview();
  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override;

 private:
  int valueType_ = 0;
  bool closing_ = false;
};

// The back key's popup on the map: quit, or stay. It writes the store to
// disk as it opens, so quitting loses nothing whatever ends the process.
class GameExitPopup : public PopupSetting {
 public:
  engine::Ref<engine::Animator> animator;

  void OnClickGameExit();
  void OnClickMoreGame();
  void OnPopupSetting() override;
  void OffPopupSetting() override;

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  bool set_ = false;
  bool closing_ = false;
};

}  // namespace game
