#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class LocalizedText;
class Object;
}  // namespace engine

namespace game {

class RewardAdsButton;
class RoulettePopup;

// Shown while a rewarded video is being fetched for a button (or for the
// wheel's video spin); when none
// comes in time it says so and offers its close button.
class NotRewardedAdsPopup : public PopupSetting {
 public:
  bool isLoaded = false;
  engine::Ref<engine::LocalizedText> localize_0;
  engine::Ref<engine::LocalizedText> localize_1;
  engine::Ref<engine::Object> CloseButton;
  engine::Ref<RewardAdsButton> requestAdsButton;
  engine::Ref<RoulettePopup> requestRouletteButton;

  void SetRequestAdsButton(RewardAdsButton* button);
  void SetRequestAdsButton(RoulettePopup* roulette);
  // The wait ended without a video.
  void LoadFail();
  // The cancel button: the requester stops waiting.
  void CancelShowReward();
  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void PressedBackKey() override;
  void OnButtonClick() override;

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  bool closing_ = false;
};

// Opens the not-available popup for `adsButton`; its root, or nullptr when
// the scene has no such popup.
engine::Object* CallRewardLoadingPop(PopupManager& manager, RewardAdsButton* adsButton);
engine::Object* CallRewardLoadingPop(PopupManager& manager, RoulettePopup* roulette);

engine::Template NotRewardedAdsTemplate();

}  // namespace game
