/*
 * Decides what a request for a rewarded video leads to and runs the popup shown during the wait.
 * AskRewardVideo shows a ready video, reports being offline or asks for a load; after LOADING the
 * caller opens the popup with CallRewardLoadingPop, which hands it the requester. The popup keeps
 * no time itself: it stays until the requester's wait calls LoadFail or OffPopupSetting, or the
 * player cancels. OpenFor fills just one of the two requester references, so cancelling tests
 * both.
 */
#include "game/services/ads/NotRewardedAdsPopup.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/economy/roulette/RoulettePopup.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/RewardAdsButton.h"

namespace game {

void NotRewardedAdsPopup::OnPopupSetting() {
  closing_ = false;
  // Hidden while the wait runs; LoadFail brings it back.
  if (CloseButton) CloseButton->SetActive(false);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
}

void NotRewardedAdsPopup::SetRequestAdsButton(RewardAdsButton* button) { requestAdsButton = button; }
void NotRewardedAdsPopup::SetRequestAdsButton(RoulettePopup* roulette) { requestRouletteButton = roulette; }

void NotRewardedAdsPopup::LoadFail() {
  // Means that the wait is over, not that a video arrived; from here on the back key may close the
  // popup.
  isLoaded = true;
  if (CloseButton) CloseButton->SetActive(true);
  if (localize_0) localize_0->SetTerm("NoReward_0");
  if (localize_1) localize_1->SetTerm("NoReward_1");
}

void NotRewardedAdsPopup::CancelShowReward() {
  // The requester is stopped before the popup closes. Otherwise its wait would go on, and a video
  // that loaded later would start although the player had cancelled.
  if (RewardAdsButton* button = requestAdsButton.get()) button->CancelReward();
  if (RoulettePopup* roulette = requestRouletteButton.get()) roulette->CancelReward();
  OffPopupSetting();
}

void NotRewardedAdsPopup::OffPopupSetting() {
  // The player and the requester's wait can both ask to close; the second call does nothing.
  if (closing_) return;
  closing_ = true;
  if (RewardAdsButton* button = requestAdsButton.get()) button->CloseRewardPopup();
  DestroySelf();
}

void NotRewardedAdsPopup::PressedBackKey() {
  // Only once the wait is over; before, the cancel button is the way out.
  if (isLoaded) OffPopupSetting();
}

void NotRewardedAdsPopup::OnButtonClick() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
}

namespace {

template <typename Requester>
engine::Object* OpenFor(PopupManager& manager, Requester* requester) {
  // The requester is set only when the opened object carries this component, but the object is
  // returned either way.
  engine::Object* o = manager.Open(EPopup::Popup_NotRewardedAds);
  if (o)
    if (auto* popup = o->GetComponent<NotRewardedAdsPopup>()) popup->SetRequestAdsButton(requester);
  return o;
}

}  // namespace

engine::Object* CallRewardLoadingPop(PopupManager& manager, RewardAdsButton* adsButton) {
  return OpenFor(manager, adsButton);
}

engine::Object* CallRewardLoadingPop(PopupManager& manager, RoulettePopup* roulette) {
  return OpenFor(manager, roulette);
}

EVideoAsk AskRewardVideo(ERewardType type, PopupManager* manager, std::function<void(bool)> watched) {
  constexpr int kNotConnectNetworkText = 5;
  AdsManager* ads = AdsManager::GetInstance();
  // Readiness is tested before the network, so a video that is already loaded is shown even
  // offline. The callback is passed on only here; after OFFLINE or LOADING it is dropped, and the
  // caller must ask again with a new one.
  if (ads && ads->IsNewVideoLoaded(type)) {
    ads->ShowNewRewardVideo(std::move(watched), type);
    return EVideoAsk::SHOWN;
  }
  if (!engine::Device::IsNetworkReachable()) {
    if (manager) manager->CallTextLog(kNotConnectNetworkText);
    return EVideoAsk::OFFLINE;
  }
  // Without an ads manager the answer is still LOADING, so the caller's wait runs out and ends in
  // LoadFail.
  if (ads) ads->LoadRewardAds();
  return EVideoAsk::LOADING;
}

engine::Template NotRewardedAdsTemplate() {
  namespace style = popup_style;
  return {"Popup_NotRewardedAds", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<NotRewardedAdsPopup>();
            engine::Ref<NotRewardedAdsPopup> self(popup);
            auto bind = [self](engine::Button* button, void (NotRewardedAdsPopup::*action)()) {
              button->AddOnClick([self, action] {
                if (!self) return;
                // The sound comes before the action, because the action can destroy the popup.
                self->OnButtonClick();
                (self.get()->*action)();
              });
            };
            engine::Object* panel = style::AddPanel(root, {580, 460}, {0, 40});
            style::AddTitle(*panel, "Continue_Video");
            popup->localize_0 = style::AddLabel(*panel, "Text_0", "Ads_Loading", {0, 90}, {520, 70},
                                                style::kBodySize, style::kAccentColor)
                                    ->GetComponent<engine::LocalizedText>();
            popup->localize_1 = style::AddLabel(*panel, "Text_1", "", {0, 10}, {520, 80}, style::kSmallSize)
                                    ->GetComponent<engine::LocalizedText>();
            bind(style::AddButton(*panel, "Cancel", "Button_Close", {0, -130}),
                 &NotRewardedAdsPopup::CancelShowReward);
            engine::Button* close =
                style::AddButton(*panel, "Close", "", {240, 190}, style::ButtonStyle::Blue, {80, 80});
            if (auto* text = close->GetObject().GetComponentInChildren<engine::LocalizedText>())
              text->SetPlainText("X");
            // Closing does not stop the requester as cancelling does; the button appears only
            // after LoadFail, when the wait has already ended.
            bind(close, &NotRewardedAdsPopup::OffPopupSetting);
            popup->CloseButton = &close->GetObject();
            style::AddGrowIn(*panel);
          }};
}

}  // namespace game
