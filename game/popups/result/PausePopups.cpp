/*
 * Runs the pause popup from opening to closing and its two exits, to the map and to a replay.
 * Opening registers the popup with the stage, and that is undone only when the closing animation
 * has ended. Update holds back closing for a short time after the opening.
 */
#include "game/popups/result/PausePopups.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/ToggleManager.h"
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
    // Remembers that OnPopup was called, so that OffAnimationEnd answers it exactly once, and not
    // at all if there was no stage.
    popupCounted_ = true;
  }
}

void GamePausePopup::Update() {
  if (isOffValue) return;
  // Unscaled time keeps the delay running while the game stands still. With frames of 0.2 seconds
  // it ends on the second, at 0.4.
  openTime_ += GetWorld().GetTime().UnscaledDeltaTime();
  if (openTime_ >= kCloseDelay) isOffValue = true;
}

// True ends the delay early. False does not restart it: openTime_ is kept, so once 0.3 seconds
// have passed the next Update allows closing again.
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
  if (soundSwitches) soundSwitches->ShowSettings();
}

void GamePausePopup::ChangeToggle(Toggle* toggle) {
  if (soundSwitches) soundSwitches->ToggleVlaueChange(toggle);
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
  // Without a stage there is nothing to replay, so no scene is loaded.
  if (!StageManager::GetInstance()) return;
  if (PopupManager* manager = Manager()) manager->CallLoadingTutorialPop("GameScene", 0);
}

}  // namespace game
