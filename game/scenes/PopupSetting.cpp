/*
 * Carries out the steps that popups share when they open and close: a sound, then word to the
 * manager on the parent object about the notch shade and the popup's own coin counter. Sound and
 * manager are both optional, so a popup without them skips those steps.
 */
#include "game/scenes/PopupSetting.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"

namespace game {

PopupManager* PopupSetting::Manager() const {
  engine::Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<PopupManager>() : nullptr;
}

void PopupSetting::OnButtonClick() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
}

void PopupSetting::UsualOpen(CoinCounter* ownCounter) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
  if (PopupManager* manager = Manager()) {
    manager->SetNotchHighlight(true);
    if (ownCounter) manager->GoldAdd(ownCounter);
  }
}

void PopupSetting::UsualClose(engine::Animator* animator, CoinCounter* ownCounter) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
  if (PopupManager* manager = Manager()) {
    manager->SetNotchHighlight(false);
    if (ownCounter) manager->GoldRemove(ownCounter);
  }
  if (animator)
    animator->SetTrigger("Off");
  else
    DestroySelf();
}

void PopupSetting::DestroySelf() {
  // A second request, such as a close repeated, finds the object already destroyed and does
  // nothing.
  if (!GetObject().IsDestroyed()) GetWorld().Destroy(&GetObject());
}

}  // namespace game
