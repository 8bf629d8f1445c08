/*
 * Passes a tap on as a pause request unless the stage is already decided or failed to load. A true
 * result means the manager was asked, not that the pause popup opened.
 */
#include "game/scenes/PauseButton.h"

#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/StageManager.h"

namespace game {

bool PauseButton::OnClickPause() {
  PopupManager* popups = PopupManager::GetInstance();
  if (!popups || popups->IsStageClear()) return false;
  // Pausing would close the clear ceremony or the fail result.
  if (StageManager* stage = StageManager::GetInstance())
    if (stage->IsClear() || stage->IsLost() || stage->LoadFailed()) return false;
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
  popups->OnGamePause();
  return true;
}

void PauseButton::OnPointerClick(const engine::PointerEventData&) { OnClickPause(); }

}  // namespace game
