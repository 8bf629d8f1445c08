#include "game/popups/result/PausePopups.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/GetStarManager.h"
#include "game/stage/StageManager.h"

namespace game {

void GamePausePopup::OnPopupSetting() {
  if (animator) animator->SetTrigger("Pause");
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(true);
  ToggleCheck();
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
  isOffValue = false;
  openTime_ = 0;
  closing_ = false;
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->OnPopup();
    popupCounted_ = true;
  }
}

void GamePausePopup::Update() {
  if (isOffValue) return;
  openTime_ += GetWorld().GetTime().UnscaledDeltaTime();
  if (openTime_ >= kCloseDelay) isOffValue = true;
}

void GamePausePopup::SetIsOffValue(bool v) { isOffValue = v; }

void GamePausePopup::OffPopupSetting() {
  if (!isOffValue || closing_) return;
  closing_ = true;
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(false);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
  if (animator) {
    animator->SetTrigger("Off");
  } else {
    OffAnimationEnd();
    DestroySelf();
  }
}

void GamePausePopup::OffAnimationEnd() {
  if (!popupCounted_) return;
  popupCounted_ = false;
  if (StageManager* stage = StageManager::GetInstance()) stage->OffPopup();
}

void GamePausePopup::OnAnimationEvent(const std::string& name) {
  if (name == "OffAnimationEnd") OffAnimationEnd();
}

void GamePausePopup::ToggleCheck() {
  SoundSwitches switches;
  if (!ReadSoundSwitches(&switches)) return;
  // Without notifying: reading the switches changes nothing.
  if (_soundBGM) _soundBGM->SetIsOnWithoutNotify(switches.music);
  if (_soundSFX) _soundSFX->SetIsOnWithoutNotify(switches.effects);
  if (_soundBGMImage && _bgmImage.size() >= 2) _soundBGMImage->SetPicture(_bgmImage[switches.music ? 0 : 1]);
  if (_soundSFXImage && _sfxImage.size() >= 2)
    _soundSFXImage->SetPicture(_sfxImage[switches.effects ? 0 : 1]);
}

void GamePausePopup::ChangeToggle(Toggle* toggle) {
  if (!toggle) return;
  SoundManager* sound = SoundManager::GetInstance();
  bool on = toggle->IsOn();
  if (toggle == _soundBGM.get()) {
    if (_soundBGMImage && _bgmImage.size() >= 2) _soundBGMImage->SetPicture(_bgmImage[on ? 0 : 1]);
    if (sound && sound->BGMSource) sound->BGMSource->SetVolume(on ? kMusicVolume : 0.0f);
    WriteMusicSwitch(on);
  } else if (toggle == _soundSFX.get()) {
    if (_soundSFXImage && _sfxImage.size() >= 2) _soundSFXImage->SetPicture(_sfxImage[on ? 0 : 1]);
    if (sound)
      for (auto& source : sound->SFXSource)
        if (source) source->SetVolume(on ? 1.0f : 0.0f);
    WriteEffectsSwitch(on);
  }
}

void GamePausePopup::OnClickGoMain() {
  GetStarManager::ClearCount = 0;
  if (AdsManager* ads = AdsManager::GetInstance()) {
    ads->HideBanner();
    ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  }
  if (PopupManager* manager = Manager()) manager->CallLoadingTutorialPop("MainScene", 0);
}

void GamePausePopup::OnClickRePlay() {
  GetStarManager::ClearCount = 0;
  // Every second replay brings the play-again interstitial.
  if (AdsManager* ads = AdsManager::GetInstance()) ads->ShowContinueStage();
  if (!StageManager::GetInstance()) return;
  if (PopupManager* manager = Manager()) manager->CallLoadingTutorialPop("GameScene", 0);
}

}  // namespace game
