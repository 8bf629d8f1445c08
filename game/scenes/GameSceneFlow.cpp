#include "game/scenes/GameSceneFlow.h"

#include "game/popups/result/PopupLoadingTutorial.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

// The loading picture still uncovering the scene asks for the guide itself.
bool IsUncovering(const PopupManager* popups) {
  if (LoadingImageManager::CallLoadingPopup) return true;
  if (!popups) return false;
  for (engine::Object* popup : popups->Popups())
    if (popup->GetComponent<PopupLoadingTutorial>()) return true;
  return false;
}

}  // namespace

void GameSceneFlow::Start() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage) return;
  PopupManager* popups = PopupManager::GetInstance();
  // The uncovering asks for the guide, which then tells of a stage that failed.
  if (IsUncovering(popups)) return;
  if (stage->LoadFailed()) {
    stage->ShowImpossibleMission();
    return;
  }
  // Started straight into the stage, without the loading picture that
  // otherwise starts the game's music.
  if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayBGM(1);
  if (popups && popups->HasPopup("Popup_MissionGuid")) {
    stage->ShowMissionGuid();
  } else {
    stage->SetMoveAble(true);
  }
}

}  // namespace game
