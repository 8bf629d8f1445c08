/*
 * Runs the title overlay and the terms popup that can hold it back. Start settles the language and
 * whether the Korean terms come first; Update then polls until the title may open, and a press on
 * Play closes it. LoadingImageManager::_isGameStart links this to the boot: LoadManager sets it
 * before the main scene comes in, and closing the title clears it, so a later visit skips the
 * title. The popup reports back through the terms flags in PlayerData.
 */
#include "game/scenes/boot/IntroController.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/LanguageSwitch.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/services/LanguageManager.h"

namespace game {
namespace {

constexpr int kKorean = 9;

bool IsDeviceKorean(const std::string& code) { return code == "ko"; }

}  // namespace

int LanguageNumberOfDevice(const std::string& code) {
  // The title maps the languages the game picks from a device; any other
  // leaves the choice open.
  const int n = LanguageManager::NumberOfDeviceLanguage(code);
  // A 1 counts only for "en" itself: "en" stays 1, while another code that maps to 1 becomes 0,
  // which Start reads as no language chosen yet.
  return n == 1 && code != "en" ? 0 : n;
}

std::string LanguageCodeOf(int number) {
  std::string code = engine::LanguageSwitch::CodeOfName(LanguageManager::NameOf(number, true));
  return code.empty() ? "en" : code;
}

void IntroController::ApplyLanguage() const {
  PlayerData* data = PlayerData::GetInstance();
  const std::string code = LanguageCodeOf(data ? data->NumLanguage() : 0);
  // A code Localization does not have leaves its current language in place; the text hint below is
  // set either way.
  if (engine::Localization::HasLanguage(code)) engine::Localization::SetLanguage(code);
  engine::Text::SetLanguageHint(code);
}

void IntroController::Start() {
  if (deviceLanguage.empty()) deviceLanguage = engine::Device::SystemLanguage();
  if (!LoadingImageManager::_isGameStart) {
    // Back from another scene: no title, and the map's music unless it was
    // already playing.
    reentered_ = true;
    const std::string& before = SceneStates::BeforeSceneName;
    if (before != "ThemeScene" && before != "MainScene")
      if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(0);
    if (_weeklyPop) GetWorld().Destroy(_weeklyPop.get());
    GetObject().SetActive(false);
    return;
  }
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  if (data->NumLanguage() == kKorean && !data->IsTermsOfUse_KR()) {
    if (_popupManager) _popupManager->OnClickPrivacyPolicy_KR();
    _isFirst = true;
  } else if (data->NumLanguage() == 0 && !IsDeviceKorean(deviceLanguage)) {
    // This may store 0 again for a language outside the list, which leaves the choice open.
    data->SetNumLanguage(LanguageNumberOfDevice(deviceLanguage));
  } else if (data->NumLanguage() == 0 && IsDeviceKorean(deviceLanguage)) {
    if (!data->IsTermsOfUse_KR() && PopupList::GetInstance()) {
      if (_popupManager) _popupManager->OnClickPrivacyPolicy_KR();
      _isFirst = true;
      // Stored before ApplyLanguage below, so Korean is the language applied at this start; Update
      // also waits for this number together with the accepted flag.
      data->SetNumLanguage(kKorean);
    }
  }
  ApplyLanguage();
}

void IntroController::Update() {
  // Runs every frame but sends one trigger at most: _openStart stops it after that, and a
  // re-entered scene never opens the title.
  if (reentered_ || _openStart) return;
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  if (!_isFirst) {
    if (animator) animator->SetTrigger("Open");
    _openStart = true;
  } else if (data->NumLanguage() == kKorean && data->IsTermsOfUse_KR()) {
    ApplyLanguage();
    if (animator) animator->SetTrigger("First");
    _openStart = true;
  }
}

void IntroController::OnClickPlay() {
  // Nothing in this class clears the flag, so a second press cannot start Play again.
  if (_onClickButton) return;
  _onClickButton = true;
  StartSequence(Play());
}

engine::Sequence IntroController::Play() {
  co_await engine::WaitSeconds(0.1f);
  LoadingImageManager::_isGameStart = false;
  if (animator) animator->SetTrigger("Close");
  engine::Object* weekly = _popupManager ? _popupManager->CallWeeklyBonus() : nullptr;
  // Kept for CheckWeelyBonus, which shows or destroys it when the OffActive animation event
  // arrives.
  _weeklyPop = weekly;
  if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(0);
  // Without a closing animation the title is done at once.
  if (!animator && _activeParnetObject) _activeParnetObject->SetActive(false);
}

void IntroController::OffActive() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(0);
  CheckWeelyBonus();
}

void IntroController::CheckWeelyBonus() {
  if (_activeParnetObject) _activeParnetObject->SetActive(false);
  LoadingImageManager::_isGameStart = false;
  PlayerData* data = PlayerData::GetInstance();
  if (data && data->IsDayGateOpen(EDayStamp::DAILY)) {
    data->StampToday(EDayStamp::DAILY);
    if (_weeklyPop) _weeklyPop->SetActive(true);
  } else if (_weeklyPop) {
    GetWorld().Destroy(_weeklyPop.get());
  }
}

void PrivacyPolicyPopup::PrivacyCheck() {
  OnButtonClick();
  // A missing toggle counts as unticked, and an empty list passes. The early return leaves the
  // popup open, since DestroySelf comes after the loop.
  for (auto& toggle : _toggleList)
    if (!toggle || !toggle->IsOn()) return;
  DestroySelf();
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  std::string device = deviceLanguage.empty() ? engine::Device::SystemLanguage() : deviceLanguage;
  if (IsDeviceKorean(device))
    data->SetIsTermsOfUse_KR(true);
  else
    data->SetIsTermsOfUse_EU(true);
}

void PrivacyPolicyPopup::PrivacyPolicyOpenRUL() {
  OnButtonClick();
  engine::Device::OpenURL(OutsideLinks::PrivacyPolicy);
}

}  // namespace game
