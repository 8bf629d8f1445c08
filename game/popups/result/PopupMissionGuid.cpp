/*
 * Runs the mission list shown as a stage begins. OnPopupSetting logs the start and tells the stage
 * that a popup is up, SettingMission fills and centres the slots, and the first tap or back key
 * goes through OnClickScreen to OffPopupSetting. From there the animator's events, or direct calls
 * when there is no animator, run SerchTutorial and then EndAnimation, which lets the stage move
 * again.
 */
#include "game/popups/result/PopupMissionGuid.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/Enums.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "game/services/firebase/FirebaseManager.h"

namespace game {

// The integer division keeps only the thousands of an entry as its block kind, so 2005 and 2999
// both count as kind 2. NORMAL and MOVE share one term.
std::string PopupMissionGuid::MissionTerm(int missionEntry) {
  switch (static_cast<EID>(missionEntry / 1000)) {
    case EID::NORMAL:
    case EID::MOVE:
      return "Mission_0";
    case EID::RELIC:
      return "Mission_1";
    case EID::LIGHT:
      return "Mission_2";
    case EID::MOB:
      return "Mission_3";
    case EID::BOSS:
      return "Mission_4";
    default:
      return {};
  }
}

void PopupMissionGuid::OnPopupSetting() {
  FirebaseManager::LogStageEvent("Stage_Start", StageStatus::StageNumber);
  if (StageManager* stage = StageManager::GetInstance()) stage->OnPopup();
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
}

void PopupMissionGuid::SettingMission(const std::vector<int>& MissionData) {
  SpriteManager* sprites = SpriteManager::GetInstance();
  for (size_t i = 0; i < mImages.size(); ++i) {
    engine::Image* image = mImages[i].get();
    engine::LocalizedText* label = i < mTexts.size() ? mTexts[i].get() : nullptr;
    // mImages and mTexts run in parallel, one pair per slot. A slot without a mission is hidden
    // through the picture's parent; its label is switched off separately because the template
    // hangs it on the panel, not on the slot.
    if (i >= MissionData.size()) {
      if (image && image->GetObject().Parent()) image->GetObject().Parent()->SetActive(false);
      if (label) label->GetObject().SetActive(false);
      continue;
    }
    int entry = MissionData[i];
    if (image && sprites) {
      if (const std::string* picture = sprites->GetMissionSpriteOrNull(static_cast<EID>(entry / 1000))) {
        image->SetPicture(*picture);
        image->SetNativeSize();
      }
    }
    std::string term = MissionTerm(entry);
    if (label && !term.empty()) label->SetTerm(term);
  }
  // The shown slots stand centred, however many there are.
  size_t shown = std::min(MissionData.size(), mImages.size());
  for (size_t i = 0; i < shown; ++i) {
    // Three shown slots land at -190, 0 and 190, two at -95 and 95. With no missions the unsigned
    // shown - 1 would wrap, but then the loop body is not entered.
    float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * kSlotSpacing;
    if (engine::Image* image = mImages[i].get())
      if (engine::Object* slot = image->GetObject().Parent())
        slot->SetLocalPosition(engine::Vec3{x, slot->LocalPosition().y, 0});
    if (i < mTexts.size() && mTexts[i]) {
      engine::Object& o = mTexts[i]->GetObject();
      o.SetLocalPosition(engine::Vec3{x, o.LocalPosition().y, 0});
    }
  }
}

void PopupMissionGuid::OnClickScreen() {
  // The flag starts false and turns true with the first tap, so more taps during the closing
  // animation cannot start the closing again.
  if (_isTouchable) return;
  _isTouchable = true;
  OffPopupSetting();
}

void PopupMissionGuid::OffPopupSetting() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
  if (animator) {
    animator->SetTrigger("Off");
  } else {
    // Without an animation the events happen at once.
    SerchTutorial();
    EndAnimation();
    DestroySelf();
  }
}

void PopupMissionGuid::SerchTutorial() {
  if (PopupManager* manager = Manager()) manager->OnTutorial();
}

void PopupMissionGuid::EndAnimation() {
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->OffPopup();
    stage->SetMoveAble(true);
  }
}

void PopupMissionGuid::OnAnimationEvent(const std::string& name) {
  // These strings must match the event names MissionGuidTemplate gives its animation; other names
  // have no effect.
  if (name == "SerchTutorial") SerchTutorial();
  if (name == "StartAnimation") StartAnimation();
  if (name == "EndAnimation") EndAnimation();
}

}  // namespace game
