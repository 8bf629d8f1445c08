/*
 * Runs the two popups at the end of a losing stage: the offer to continue and the fail result.
 * While the offer is open, a coin purchase or a watched video noticed by Update is noted in
 * isBuyMove and continueType_. Closing goes through OffPopupSetting, and ContinueCheck then reads
 * those fields to win the ball back or lose the stage. The fail result shows score and coins, and
 * its map and replay clicks share a short button lock.
 */
#include "game/popups/result/FailPopups.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "game/play/BallManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/RewardAdsButton.h"
#include "game/stage/GetStarManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "game/services/firebase/FirebaseManager.h"

namespace game {

// Only the direct path stores the stage number here, and before the load, because the load call
// itself carries no stage.
void OpenStageOrPlay(PopupManager& manager, int stage) {
  if (manager.HasPopup(PopupList::SlotName(EPopup::Popup_StageInfo))) {
    manager.OnStageInfo(stage);
  } else {
    StageStatus::StageNumber = stage;
    manager.CallLoadingTutorialPop("GameScene", 0);
  }
}

void BuyToRemainMovePopup::OnPopupSetting() {
  PopupManager* manager = Manager();
  if (manager) manager->SetNotchHighlight(true);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
  if (manager && Gold) manager->GoldAdd(Gold.get());
  isBuyMove = false;
  StageManager* stage = StageManager::GetInstance();
  isAdsCheck = stage && stage->IsAdsLife();
  // A video already used in this stage must not count as a new one: Update would find IsAdsLife()
  // true and close the offer as bought.
  waitingForVideo_ = !isAdsCheck;
  closing_ = false;
  if (!stage) return;
  if (goldContinueButton && stage->IsGoldLife()) goldContinueButton->SetActive(false);
  if (rewardContinueButton && stage->IsAdsLife()) rewardContinueButton->SetActive(false);
  CloseTheGap();
  ShowPriceState();
  stage->OnPopup();
}

void BuyToRemainMovePopup::CloseTheGap() {
  engine::Object* gold = goldContinueButton.get();
  engine::Object* video = rewardContinueButton.get();
  if (!gold || !video) return;
  // The places are read once, before a button is moved. Read again after a move, they could both
  // be the middle, and the true places would be lost.
  if (!slotsTaken_) {
    goldSlotY_ = gold->LocalPosition().y;
    videoSlotY_ = video->LocalPosition().y;
    slotsTaken_ = true;
  }
  // The offer left alone stands between the two places, not over a hole.
  const float middle = (goldSlotY_ + videoSlotY_) * 0.5f;
  auto place = [](engine::Object& o, float y) {
    engine::Vec3 p = o.LocalPosition();
    p.y = y;
    o.SetLocalPosition(p);
  };
  // With places at 100 and -60 a lone button goes to 20; when both are shown they return to 100
  // and -60.
  const bool both = gold->ActiveSelf() && video->ActiveSelf();
  place(*gold, both ? goldSlotY_ : middle);
  place(*video, both ? videoSlotY_ : middle);
}

void BuyToRemainMovePopup::ShowPriceState() {
  PlayerData* data = PlayerData::GetInstance();
  if (data && goldContinueButton)
    popup_style::ShowAffordable(*goldContinueButton, data->Gold() >= kContinuePrice);
}

void BuyToRemainMovePopup::Update() {
  // Coins bought in the shop over it make the price payable.
  ShowPriceState();
  // A video watched to the end marks the stage; the offer then closes as
  // bought.
  if (!waitingForVideo_ || closing_) return;
  StageManager* stage = StageManager::GetInstance();
  if (!stage || !stage->IsAdsLife()) return;
  waitingForVideo_ = false;
  isBuyMove = true;
  continueType_ = 1;
  OffPopupSetting();
}

void BuyToRemainMovePopup::OnClickGoldContinueStage() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || isBuyMove || closing_) return;
  // Its button is hidden once used; the coin continue stays once a stage.
  StageManager* stage = StageManager::GetInstance();
  if (stage && stage->IsGoldLife()) return;
  // Exactly 500 coins are enough and leave 0; with 499 the shop is called and the offer is not
  // closed.
  if (data->Gold() < kContinuePrice) {
    OnClickShopButton();
    return;
  }
  // The outcome is set before closing, since without an animator OffPopupSetting runs
  // ContinueCheck at once and would lose the stage.
  isBuyMove = true;
  continueType_ = 0;
  if (stage) stage->SetIsGoldLife(true);
  data->SetGold(data->Gold() - kContinuePrice);
  if (PopupManager* manager = Manager()) manager->GoldRefresh();
  OffPopupSetting();
}

void BuyToRemainMovePopup::OnClickRewardContinue() {
  if (closing_ || !rewardContinueButton) return;
  if (auto* button = rewardContinueButton->GetComponent<RewardAdsButton>()) button->ShowAds();
}

void BuyToRemainMovePopup::OnClickShopButton() {
  if (PopupManager* manager = Manager()) manager->OnClickShopPlayButton();
}

void BuyToRemainMovePopup::OffPopupSetting() {
  // Closing runs once: a second pass would repeat GoldRemove and the stage's OffPopup, which
  // answer the GoldAdd and OnPopup of the opening.
  if (closing_) return;
  closing_ = true;
  waitingForVideo_ = false;
  PopupManager* manager = Manager();
  if (manager) manager->SetNotchHighlight(false);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
  if (manager && Gold) manager->GoldRemove(Gold.get());
  if (StageManager* stage = StageManager::GetInstance()) stage->OffPopup();
  // With an animator the outcome waits for the "ContinueCheck" animation event; without one it is
  // settled here, before the popup is destroyed.
  if (animator) {
    animator->SetTrigger("Off");
  } else {
    ContinueCheck();
    DestroySelf();
  }
}

void BuyToRemainMovePopup::OnAnimationEvent(const std::string& name) {
  if (name == "ContinueCheck") ContinueCheck();
}

void BuyToRemainMovePopup::ContinueCheck() {
  if (isBuyMove) {
    if (BallManager* balls = BallManager::GetInstance()) balls->LifeContinue();
    if (PopupManager* manager = Manager()) manager->OnClickMovePlus(continueType_);
    return;
  }
  if (StageManager* stage = StageManager::GetInstance())
    stage->Lose();
  else if (PopupManager* manager = Manager())
    manager->OnMissionFail();
}

void MissionFailPopup::OnPopupSetting() {
  GetStarManager::ClearCount = 0;
  getButton_ = false;
  lockLeft_ = 0;
  if (StageManager* stage = StageManager::GetInstance()) {
    std::string points = std::to_string(stage->Score());
    if (score) score->SetText(points);
    if (NoGoldScoreText) NoGoldScoreText->SetText(points);
    if (gold) gold->SetText(std::to_string(stage->Gold()));
    // Both score texts are already filled, so the points show in either layout. With coins the
    // layout is left as it was built.
    if (stage->Gold() <= 0) {
      for (auto& o : NoGoldNotObject)
        if (o) o->SetActive(false);
      if (NoGoldSetObject) NoGoldSetObject->SetActive(true);
    }
  }
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(true);
  FirebaseManager::LogStageEvent("Stage_Fail", StageStatus::StageNumber);
  if (SoundManager* sound = SoundManager::GetInstance()) {
    sound->Play(sound->FailPopup);
    sound->PauseBGM();
  }
}

void MissionFailPopup::Update() {
  if (!getButton_) return;
  // Unscaled time lets the lock run out even while game time is stopped. From 0.5, frames of 0.2
  // seconds leave 0.3, then 0.1, then less than 0, which frees the buttons.
  lockLeft_ -= GetWorld().GetTime().UnscaledDeltaTime();
  if (lockLeft_ <= 0) getButton_ = false;
}

// The first click gets true and starts the lock; another map or replay click within the half
// second gets false and must do nothing, or a second scene change could start.
bool MissionFailPopup::TakeButton() {
  if (getButton_) return false;
  getButton_ = true;
  lockLeft_ = kButtonLockTime;
  return true;
}

void MissionFailPopup::OnClickGoMain() {
  if (!TakeButton()) return;
  if (AdsManager* ads = AdsManager::GetInstance()) {
    ads->HideBanner();
    ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  }
  if (PopupManager* manager = Manager()) manager->CallLoadingTutorialPop("MainScene", 0);
  OnButtonClick();
}

void MissionFailPopup::OnClickRePlay() {
  if (!TakeButton()) return;
  if (PopupManager* manager = Manager()) OpenStageOrPlay(*manager, StageStatus::StageNumber);
}

void MissionFailPopup::OnClickShopButton() {
  if (PopupManager* manager = Manager()) manager->OnClickShopPlayButton();
}

}  // namespace game
