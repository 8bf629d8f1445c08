#include "game/scenes/GameSceneFlow.h"

#include "game/scenes/PopupManager.h"
#include "game/stage/StageManager.h"

namespace game {

void GameSceneFlow::Start() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage || stage->LoadFailed()) return;
  PopupManager* popups = PopupManager::GetInstance();
  if (popups && popups->HasPopup("Popup_MissionGuid")) {
    stage->ShowMissionGuid();
  } else {
    stage->SetMoveAble(true);
  }
}

}  // namespace game
