/*
 * Switches a mark object on while the popup stack holds a tutorial page or the mission guide, and
 * off otherwise. The shade reads that mark as its tutorial object.
 */
#include "game/scenes/NotchTutorialMark.h"

#include "engine/core/World.h"
#include "game/popups/result/PopupMissionGuid.h"
#include "game/popups/result/TutorialPopup.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/PopupManager.h"

namespace game {

void NotchTutorialMark::LateUpdate() {
  engine::Object* shown = mark.get();
  if (!shown) return;
  bool tutorial = false;
  if (PopupManager* popups = PopupManager::GetInstance())
    for (engine::Object* popup : popups->Popups())
      if (popup->GetComponent<TutorialPopup>() || popup->GetComponent<PopupMissionGuid>()) tutorial = true;
  if (shown->ActiveSelf() != tutorial) shown->SetActive(tutorial);
}

void AttachTutorialMark(engine::World& world, NotchHighlight& shade) {
  engine::Object& strip = shade.GetObject();
  engine::Object* mark = world.CreateObject("TutorialMark", &strip);
  mark->SetActive(false);
  shade.tutoObj = mark;
  // The shade's update returns early without a background, so its own image fills that slot.
  shade.tutoBackground = shade.image;
  strip.AddComponent<NotchTutorialMark>()->mark = mark;
}

}  // namespace game
