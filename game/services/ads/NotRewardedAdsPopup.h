#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/scenes/PopupSetting.h"
#include "game/services/ads/AdsManager.h"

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

// What asking for a rewarded video led to.
enum class EVideoAsk { SHOWN, OFFLINE, LOADING };
// A ready video of `type` is shown (`watched` hears whether it was seen to
// the end); offline, the "NotConnectNetwork" notice; otherwise a load is
// asked for, and the caller opens the waiting popup and waits.
EVideoAsk AskRewardVideo(ERewardType type, PopupManager* manager, std::function<void(bool)> watched);

engine::Template NotRewardedAdsTemplate();

}  // namespace game
