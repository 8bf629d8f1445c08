#pragma once

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/boot/BootScenes.h"

namespace game::economy_test {

// The main scene on `app`, past the title and with no popup open: what the
// economy's screenshots are taken over. Null when it could not be built.
inline PopupManager* OpenLobby(engine::Application& app) {
  engine::World& world = app.GetWorld();
  world.Scenes().Register(kMainSceneName, BuildMainScene);
  if (!world.Scenes().LoadSceneNow(kMainSceneName)) return nullptr;
  app.Frame(1.0f / 60, false);
  if (engine::Object* title = world.FindObject("TitleOverlay")) title->SetActive(false);
  PopupManager* popups = PopupManager::GetInstance();
  if (popups)
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
  return popups;
}

}  // namespace game::economy_test
