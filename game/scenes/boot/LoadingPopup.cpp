/*
 * Turns a busy spinner that gives up after a time limit, and handles the confirm button of the
 * cloud load question. The button opens the spinner before it asks for the save, then closes its
 * own popup whether or not there is a network.
 */
#include "game/scenes/boot/LoadingPopup.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/util/Log.h"
#include "game/scenes/PopupManager.h"
#include "game/services/gpgs/GpgsSaveManager.h"

namespace game {

void LoadingPopup::OnPopupSetting() { StartSequence(Spin()); }

engine::Sequence LoadingPopup::Spin() {
  while (GetObject().ActiveInHierarchy()) {
    if (engine::Object* spinner = LoadingImage.get())
      spinner->SetLocalRotation(spinner->LocalRotation() - 45.0f);
    // Each turn counts one frame's delta plus the 0.2 s wait: at a steady 60 frames a second the
    // sum passes 8 on the 38th turn.
    failTimer_ += GetWorld().GetTime().DeltaTime();
    if (failTimer_ > kFailTime) {
      OffPopupSetting();
      co_return;
    }
    co_await engine::WaitSeconds(kTurnInterval);
    failTimer_ += kTurnInterval;
  }
}

void LoadQuestionPopup::OnClickLoadButton() {
  OnButtonClick();
  PopupManager* manager = Manager();
  if (manager) {
    if (engine::Device::IsNetworkReachable()) {
      manager->CallLoadingPop();
      if (GpgsSaveManager* saves = GpgsSaveManager::GetInstance())
        saves->LoadFromCloud("SaveData");
      else
        engine::LogInfo("no cloud save service: the load of \"SaveData\" is skipped");
    } else {
      manager->CallTextLog(5);
    }
  }
  DestroySelf();
}

}  // namespace game
