#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
class LocalizedText;
}  // namespace engine

namespace game {

// Lists the stage's missions before play. Its closing animation opens the
// tutorial ("SerchTutorial") and then lets play move ("EndAnimation").
class PopupMissionGuid : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  std::vector<engine::Ref<engine::Image>> mImages;
  std::vector<engine::Ref<engine::LocalizedText>> mTexts;
  engine::Ref<engine::Animator> animator;
  // Canvas units between the centres of two mission slots.
  static constexpr float kSlotSpacing = 190.0f;

  // The term for a mission entry's block kind, or empty to keep the label.
  static std::string MissionTerm(int missionEntry);

  void SettingMission(const std::vector<int>& MissionData);
  void OnClickScreen();
  void SerchTutorial();
  void StartAnimation() {}
  void EndAnimation();
  bool IsTouchable() const { return _isTouchable; }

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void OnButtonClick() override {}
  void PressedBackKey() override { OnClickScreen(); }
  void OnAnimationEvent(const std::string& name) override;

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  bool _isTouchable = false;
};

}  // namespace game
