/*
 * Runs the settings popup, the rating request and the exit confirmation. Each one opens from Start
 * through OnPopupSetting and leaves through OffPopupSetting, where closing_ lets the closing steps
 * run once. The handlers pass their work to PopupManager, PlayerData or a service singleton and
 * test the pointer first, so a missing one just skips its step. Closing the rating popup also
 * decides what the player sees next.
 */
#include "game/economy/settings/SetupPopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/ShowObject.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/ToggleManager.h"
#include "game/scenes/map/SectionMap.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/services/gpgs/GpgsSaveManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

void ShowIcon(const engine::Ref<engine::Image>& image, const std::array<std::string, 2>& pictures, bool on) {
  if (image) image->SetPicture(pictures[on ? 0 : 1]);
}

}  // namespace

// ---------------------------------------------------------------- settings

void SetupPopup::OnPopupSetting() {
  // set_ is not cleared again, so a second call on the same popup leaves the switches and texts as
  // they are.
  if (set_) return;
  set_ = true;
  if (PlayerData* data = PlayerData::GetInstance()) {
    const bool push = data->IsPush();
    if (soundSwitches) soundSwitches->ShowSettings();
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player.
    if (_push) _push->SetIsOnWithoutNotify(push);
    ShowIcon(_pushImageobj, _pushImage, push);
    ShowSignIn(data->IsGpgsLogin());
  }
  ShowMapStyle();
  UsualOpen();
  if (versionText) versionText->SetText("v" + engine::Device::ApplicationVersion());
}

void SetupPopup::ShowMapStyle() {
  if (mapStyleText) mapStyleText->SetTerm(StageMapStyle::Chosen() ? "Setup_MapSections" : "Setup_MapGrid");
}

void SetupPopup::OnClickMapStyle() {
  // Writes the opposite of the stored choice; ShowMapStyle then reads it back, so the label
  // follows what was stored.
  StageMapStyle::Choose(!StageMapStyle::Chosen());
  ShowMapStyle();
}

// Polls the sign-in state, so the buttons follow a login or logout whenever it completes and the
// click handlers need not touch them. Without GpgsManager the flag stored in PlayerData decides.
void SetupPopup::Update() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  // The platform's own state, where there is one.
  GpgsManager* games = GpgsManager::GetInstance();
  ShowSignIn(games ? games->bLogin() : data->IsGpgsLogin());
}

// The two buttons are opposites: signed in shows logout, signed out shows login.
void SetupPopup::ShowSignIn(bool signedIn) {
  Show(LoginButton, !signedIn);
  Show(LogoutButton, signedIn);
}

void SetupPopup::ChangeToggle(Toggle* toggle) {
  if (!toggle) return;
  // The switch is recognised by pointer. The notification switch is stored here; a toggle that is
  // not _push goes to soundSwitches.
  if (toggle == _push.get()) {
    ShowIcon(_pushImageobj, _pushImage, toggle->IsOn());
    if (PlayerData* data = PlayerData::GetInstance()) data->SetIsPush(toggle->IsOn());
  } else if (soundSwitches) {
    soundSwitches->ToggleVlaueChange(toggle);
  }
}

void SetupPopup::OnClickPrivacyPoilicy() {
  if (PopupManager* manager = Manager()) manager->OnClickPrivacyPolicy();
}

void SetupPopup::OnClickServiceCenter() {
  if (PopupManager* manager = Manager()) manager->OnClickServiceCenter();
}

void SetupPopup::OnClickLanguage() {
  if (PopupManager* manager = Manager()) manager->OnClickLanguage();
}

void SetupPopup::OnClickSetup() { OnClickLanguage(); }

// The game services are joined here; this build has none, so sign-in,
// sign-out and the cloud slot say so in the log.
void SetupPopup::OnClickLogin() {
  if (GpgsManager* games = GpgsManager::GetInstance()) games->LoginGPGS();
}

void SetupPopup::OnClickLogout() {
  if (GpgsManager* games = GpgsManager::GetInstance()) games->LogoutGPGS();
}

void SetupPopup::OnClickSave() {
  PopupManager* manager = Manager();
  // The network is tested first, so an offline player gets the message whether or not there is a
  // save service.
  if (!engine::Device::IsNetworkReachable()) {
    if (manager) manager->CallTextLog(kNotConnectNetworkText);
    return;
  }
  GpgsSaveManager* saves = GpgsSaveManager::GetInstance();
  if (!saves) {
    engine::LogInfo("cloud save: no saved-game service, SaveData not written");
    return;
  }
  // The loading popup goes up only once a save is really about to start; the early returns above
  // would leave it with nothing to wait for.
  if (manager) manager->CallLoadingPop();
  saves->SaveToCloud("SaveData");
}

void SetupPopup::OnClickLoad() {
  PopupManager* manager = Manager();
  if (!engine::Device::IsNetworkReachable()) {
    if (manager) manager->CallTextLog(kNotConnectNetworkText);
    return;
  }
  GpgsManager* games = GpgsManager::GetInstance();
  bool signedIn = games && games->bLogin();
  // Not signed in, or no saved-game service to read from: nothing to load.
  if (!signedIn || !GpgsSaveManager::GetInstance()) {
    if (manager) manager->CallTextLog(kFailedLoadText);
    return;
  }
  // Nothing is loaded yet: the manager puts the question to the player first.
  if (manager) manager->OnClickLoadQuestion();
}

void SetupPopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  UsualClose(animator.get());
}

// ---------------------------------------------------------------- rate us

void RateUsPopup::Start() {
  // The manager's value replaces one given earlier through SetvalueType; without a manager the
  // earlier value stays.
  if (PopupManager* manager = Manager()) valueType_ = manager->RateUsValueType();
  OnPopupSetting();
}

void RateUsPopup::OnPopupSetting() {
  PlaySound(&SoundManager::DailyBonus);
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(true);
}

void RateUsPopup::OnClickReview() {
  if (!engine::Device::OpenURL(ReviewLinks::StorePage))
    engine::LogWarning("could not open the store page ", ReviewLinks::StorePage);
  // Stored before the close, because OffPopupSetting goes straight on to what follows the popup.
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsRateUs(true);
  OffPopupSetting();
}

void RateUsPopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  UsualClose(animator.get());
  PopupManager* manager = Manager();
  if (!manager) return;
  // The next step is requested right after the close has begun. With StageNumber 12, value 1
  // passes 12 and value 2 passes 13; a value outside 0 to 2 just closes the popup.
  switch (valueType_) {
    case 0:
      manager->CallLoadingTutorialPop("MainScene", 0);
      break;
    case 1:
      OpenStageOrPlay(*manager, StageStatus::StageNumber);
      break;
    case 2:
      OpenStageOrPlay(*manager, StageStatus::StageNumber + 1);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- exit

void GameExitPopup::OnPopupSetting() {
  if (set_) return;
  set_ = true;
  engine::PreferenceStore::Flush();
  UsualOpen();
  if (AdsManager* ads = AdsManager::GetInstance()) ads->ShowEndBanner();
}

void GameExitPopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  UsualClose(animator.get());
  // Pairs with ShowEndBanner in OnPopupSetting: the banner is up while the popup is.
  if (AdsManager* ads = AdsManager::GetInstance()) ads->HideEndBanner();
}

void GameExitPopup::OnClickGameExit() {
  // Written once more, for settings changed since the flush at opening.
  engine::PreferenceStore::Flush();
  engine::LogInfo("the player quit from the exit popup");
  GetWorld().RequestQuit();
}

void GameExitPopup::OnClickMoreGame() {
  if (PopupManager* manager = Manager()) manager->OnClickMoreGame();
  OffPopupSetting();
}

}  // namespace game
