/*
 * Init serves the start and each resume alike: a kit that is ready hears of the activation at
 * once, otherwise the callback of its initialisation reports it.
 */
#include "game/services/facebook/FacebookManager.h"

#include "engine/core/World.h"
#include "platform/social/SocialKit.h"

namespace game {

using platform::social::SocialKit;

FacebookManager* FacebookManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("FacebookManager");
  holder->SetDontDestroyOnLoad(true);
  return holder->AddComponent<FacebookManager>();
}

void FacebookManager::Init() {
  if (SocialKit::IsInitialized())
    SocialKit::ActivateApp();
  else
    SocialKit::Init([] { SocialKit::ActivateApp(); });
}

}  // namespace game
