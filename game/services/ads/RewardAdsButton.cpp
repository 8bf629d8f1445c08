/*
 * Turns a press into a rewarded video and then into its payment. ShowAds asks for a video; when
 * none is ready it opens the waiting popup and starts WaitForVideo, which looks again each frame,
 * then calls ShowAds once more or tells the popup that the load failed. A video watched to the end
 * leads to GetReward, which pays and hides the button. The popup can end the wait through
 * CancelReward.
 */
#include "game/services/ads/RewardAdsButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

// Looks the popups up afresh at each call instead of keeping a pointer, since the player may close
// one during the wait.
std::vector<NotRewardedAdsPopup*> WaitingPopups(PopupManager* manager) {
  if (!manager) return {};
  return manager->GetObject().GetComponentsInChildren<NotRewardedAdsPopup>();
}

}  // namespace

void RewardAdsButton::Awake() {
  if (auto* button = GetComponent<engine::Button>()) {
    engine::Ref<RewardAdsButton> self(this);
    button->AddOnClick([self] {
      if (self) self->ShowAds();
    });
  }
}

void RewardAdsButton::Start() {
  _image = GetComponent<engine::Image>();
  if (!engine::Device::IsNetworkReachable()) {
    isNetworkOk = false;
    GetObject().SetActive(false);
  }
}

void RewardAdsButton::Update() {
  // Once offline at the start, hidden for good.
  if (!isNetworkOk) GetObject().SetActive(false);
}

void RewardAdsButton::SetAnimatorBool(const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

PopupManager* RewardAdsButton::ScenePopupManager() const {
  engine::Object* holder = GetWorld().FindObject("PopupManager");
  PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr;
  // The shared instance serves when the named object or its component is not found.
  return manager ? manager : PopupManager::GetInstance();
}

void RewardAdsButton::ShowAds() {
  SetAnimatorBool("AdsLoading", false);
  PopupManager* manager = ScenePopupManager();
  if (manager) manager->ExceptionPopup();
  engine::Ref<RewardAdsButton> self(this);
  // The button may be gone when the video ends, so the reference is tested before paying.
  auto paid = [self](bool rewarded) {
    if (rewarded && self) self->GetReward();
  };
  if (AskRewardVideo(RewardType, manager, paid) != EVideoAsk::LOADING) return;
  if (manager) CallRewardLoadingPop(*manager, this);
  // One wait at a time: a second press starts the five seconds again.
  if (waiting_) StopSequence(wait_);
  wait_ = StartSequence(WaitForVideo());
}

engine::Sequence RewardAdsButton::WaitForVideo() {
  waiting_ = true;
  SetAnimatorBool("AdsLoading", true);
  auto loaded = [this] {
    AdsManager* ads = AdsManager::GetInstance();
    return ads && ads->IsNewVideoLoaded(RewardType);
  };
  float waited = 0;
  while (waited < kWaitTime) {
    if (loaded()) {
      for (NotRewardedAdsPopup* popup : WaitingPopups(ScenePopupManager())) popup->OffPopupSetting();
      break;
    }
    co_await engine::NextFrame();
    // Unscaled time keeps the wait at five real seconds when the game's time is slowed or paused,
    // about 300 frames at 60 a second.
    waited += GetWorld().GetTime().UnscaledDeltaTime();
  }
  // Cleared before ShowAds, which stops a wait still marked as running; left true, this sequence
  // could be made to stop itself.
  waiting_ = false;
  if (loaded()) {
    ShowAds();
  } else {
    for (NotRewardedAdsPopup* popup : WaitingPopups(ScenePopupManager())) popup->LoadFail();
  }
}

void RewardAdsButton::GetReward() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  if (PopupList::GetInstance()) {
    switch (RewardType) {
      case ERewardType::MAIN:
      case ERewardType::RESULT:
      case ERewardType::SHOP:
        // The gold is stored before the display is told: 250 with a RewardCoin of 100 becomes 350
        // even when no popup manager is found.
        data->SetGold(data->Gold() + RewardCoin);
        if (PopupManager* manager = ScenePopupManager()) {
          manager->GetCoin(RewardCoin);
          manager->GoldRefresh();
        }
        break;
      case ERewardType::MOVE:
        SetAnimatorBool("IsRewarded", true);
        break;
      case ERewardType::CONTINUE:
        if (StageManager* stage = StageManager::GetInstance()) stage->SetIsAdsLife(true);
        break;
      default:
        break;
    }
  }
  // Pays once; gone afterwards.
  SetActiveMode(false);
}

void RewardAdsButton::StartGetReward() { StartSequence(DelayedReward()); }

engine::Sequence RewardAdsButton::DelayedReward() {
  co_await engine::WaitSeconds(kRewardDelay);
  GetReward();
}

void RewardAdsButton::SetActiveMode(bool value) {
  for (auto& o : RewardImageObj)
    if (o) o->SetActive(value);
  GetObject().SetActive(value);
}

void RewardAdsButton::CancelReward() {
  SetAnimatorBool("AdsLoading", false);
  // Ends a delayed reward that is still pending as well as the wait for a video.
  StopAllSequences();
  waiting_ = false;
}

void RewardAdsButton::CloseRewardPopup() { SetAnimatorBool("AdsLoading", false); }

}  // namespace game
