/*
 * Runs the end of a won stage in two popups. The congratulation popup is driven by animation
 * events and hands stars and gold to PopupManager through StartCeremony; the result popup reads
 * them back in Start, records the result in PlayerData and then fills its texts. Star and reward
 * animations lead to the button list, whose end unlocks touch. Leaving for the main scene, a
 * replay or the next stage passes through one button lock and may open the rating popup instead.
 */
#include "game/popups/result/ClearPopups.h"

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/GetStarManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "game/services/firebase/FirebaseManager.h"

namespace game {
void TBClearPopSupport::OnAnimationEvent(const std::string& name) {
  if (!clearPopup) return;
  if (name == "EndStartAnimation") clearPopup->StarAnimationEnd();
  if (name == "EndBoxAnimation") clearPopup->RewardAnimationEnd();
  if (name == "EndButtonAnimation") clearPopup->ButtonAnimationEnd();
}

void CongratulationClearPopup::OnPopupSetting() {
  isSkip_ = false;
  if (PopupManager* manager = Manager()) manager->SetIsStageClear(true);
}

// With an animator the object lives on until the closing animation sends EndDone, which destroys
// it.
void CongratulationClearPopup::OffPopupSetting() {
  if (animator)
    animator->SetTrigger("End");
  else
    DestroySelf();
}

void CongratulationClearPopup::OnSfxFirePlay() { PlaySound(&SoundManager::ClearFirework); }
void CongratulationClearPopup::OnBraboPlay() { PlaySound(&SoundManager::ClearBravo); }

void CongratulationClearPopup::StartCeremony() {
  PopupManager* manager = Manager();
  if (!manager) return;
  StageManager* stage = StageManager::GetInstance();
  // Without a StageManager the ceremony falls back to one star and no gold.
  manager->OnMissionClear(stage ? stage->GetStarCount() : 1, stage ? stage->Gold() : 0);
}

void CongratulationClearPopup::OnAnimationEvent(const std::string& name) {
  if (name == "OnSfxFirePlay") OnSfxFirePlay();
  if (name == "OnBraboPlay") OnBraboPlay();
  if (name == "StartCeremony") StartCeremony();
  if (name == "TouchSkipScreen") TouchSkipScreen();
  if (name == "EndDone") DestroySelf();
}

bool MissionClearPopup::IsRateUsDue(const PlayerData* data, const engine::LocalDateTime& now) {
  if (!data || data->PresentLevel() < kRateUsLevel || data->IsRateUs()) return false;
  if (data->RateUsYear() == 0 && data->RateUsMonth() == 0 && data->RateUsDay() == 0) return true;
  // An all-zero stamp has already counted as due. For other stamps a day count of -1 asks again,
  // while 0 or 1 does not.
  std::optional<int> days =
      PlayerData::DaysToStamp(data->RateUsYear(), data->RateUsMonth(), data->RateUsDay(), now);
  // A stored value that is no date asks again rather than never.
  return !days || *days < 0;
}

void MissionClearPopup::Start() {
  // The manager keeps what the ceremony handed over; the result is
  // recorded before the popup shows.
  if (PopupManager* manager = Manager()) GetStars(manager->ClearStars(), manager->ClearCoins());
  OnPopupSetting();
}

void MissionClearPopup::GetStars(int num, int GetCoin) {
  if (GetCoin <= 0) {
    for (auto& o : NoGoldNotObject)
      if (o) o->SetActive(false);
    if (NoGoldSetObject) NoGoldSetObject->SetActive(true);
  }
  if (rewardText) rewardText->SetText("+" + std::to_string(GetCoin));
  PlayerData* data = PlayerData::GetInstance();
  if (data) data->SetLevelStartCount(StageStatus::StageNumber, num);
  if (starAnimator) {
    // Star counts other than 2 and 3, zero included, play the one-star animation.
    starAnimator->SetTrigger(num == 2 ? "Star_2" : num == 3 ? "Star_3" : "Star_1");
    // No stars fly on to the star chest from here, so the gauge hands
    // touch back as soon as the stars have landed.
    starAnimator->SetBool("StarAnimEnd", true);
    starAnimator->SetInteger("CntStar", 0);
  }
  // Progress only moves up here: clearing stage 5 again at level 12 leaves 12.
  if (data && StageStatus::StageNumber > data->PresentLevel())
    data->SetPresentLevel(StageStatus::StageNumber);
}

void MissionClearPopup::OnPopupSetting() {
  PopupManager* manager = Manager();
  if (manager) {
    manager->SetNotchHighlight(true);
    // Paired with the GoldRemove calls in the main-scene, replay and next-stage handlers.
    if (Gold) manager->GoldAdd(Gold.get());
  }
  // Beneath whatever is opened from it later.
  GetObject().SetAsFirstSibling();
  ++GetStarManager::ClearCount;
  getButton_ = false;
  lockLeft_ = 0;
  const int stage = StageStatus::StageNumber;
  if (StageText)
    StageText->SetText(engine::Localization::GetTerm("Result_Stage") + " " + std::to_string(stage));
  StageManager* stageManager = StageManager::GetInstance();
  std::string score = std::to_string(stageManager ? stageManager->Score() : 0);
  if (ScoreText) ScoreText->SetText(score);
  if (NoGoldScoreText) NoGoldScoreText->SetText(score);
  PlaySound(&SoundManager::ClearPopup);
  FirebaseManager::LogStageEvent("Stage_Clear", stage);
  // The last stage has no successor to open.
  if (nextButton && stage == StageStatus::TotalStage) nextButton->SetActive(false);
  if (RateUsButton) RateUsButton->SetActive(false);
}

void MissionClearPopup::OffPopupSetting() {
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(false);
  OnClickGoMain();
}

void MissionClearPopup::Update() {
  if (!getButton_) return;
  // Unscaled time lets the lock run out even while the time scale is zero.
  lockLeft_ -= GetWorld().GetTime().UnscaledDeltaTime();
  if (lockLeft_ <= 0) getButton_ = false;
}

// Grants one press and refuses others until Update has counted kButtonLockTime down, so a quick
// double tap cannot start two scene changes.
bool MissionClearPopup::TakeButton() {
  if (getButton_) return false;
  getButton_ = true;
  lockLeft_ = kButtonLockTime;
  return true;
}

bool MissionClearPopup::OpenRateUs(int valutType) {
  PopupManager* manager = Manager();
  PlayerData* data = PlayerData::GetInstance();
  // The rating popup comes with the economy; until a scene holds it the
  // request is skipped.
  if (!manager || !manager->HasPopup(PopupList::SlotName(EPopup::Popup_Rate_Us))) return false;
  engine::LocalDateTime now = GetWorld().GetTime().Now();
  if (!IsRateUsDue(data, now)) return false;
  // The date is stamped when the request is shown, not when it is answered. It comes after both
  // refusals above, so a skipped request leaves the old stamp in place.
  data->SetRateUsYear(now.year);
  data->SetRateUsMonth(now.month);
  data->SetRateUsDay(now.day);
  manager->OnClickRateUs(valutType);
  return true;
}

void MissionClearPopup::OpenStage(int stage) {
  if (PopupManager* manager = Manager()) OpenStageOrPlay(*manager, stage);
}

void MissionClearPopup::OnClickGoMain() {
  PopupManager* manager = Manager();
  if (manager && Gold) manager->GoldRemove(Gold.get());
  if (!TakeButton()) return;
  // A shown rating popup ends the handler here: no ad, no scene change, and this popup stays.
  if (OpenRateUs(0)) return;
  if (AdsManager* ads = AdsManager::GetInstance()) {
    ads->HideBanner();
    ads->ShowInterstitialAds(ads->_adMobStageInterstitial);
  }
  if (manager) manager->CallLoadingTutorialPop("MainScene", 0);
}

void MissionClearPopup::OnClickRePlay() {
  if (PopupManager* manager = Manager(); manager && Gold) manager->GoldRemove(Gold.get());
  if (!TakeButton()) return;
  // When the rating popup takes over, the stage is not opened from here, yet this popup is still
  // destroyed below. The 1 marks a replay, as 0 marks the main scene and 2 the next stage.
  if (!OpenRateUs(1)) OpenStage(StageStatus::StageNumber);
  DestroySelf();
}

void MissionClearPopup::OnClickNextStage() {
  if (PopupManager* manager = Manager(); manager && Gold) manager->GoldRemove(Gold.get());
  if (!TakeButton()) return;
  if (!OpenRateUs(2)) OpenStage(StageStatus::StageNumber + 1);
  DestroySelf();
}

void MissionClearPopup::OnClickStarChest() {
  // Respects the lock but does not take it, so opening the chest leaves the other buttons usable.
  if (getButton_) return;
  if (PopupManager* manager = Manager()) manager->OnClickStarChest();
}

void MissionClearPopup::OnClickShopButton() {
  if (PopupManager* manager = Manager()) manager->OnClickShopPlayButton();
}

void MissionClearPopup::OnClickDeveloperPage() {
  if (PopupManager* manager = Manager()) manager->OnClickMoreGame();
}

void MissionClearPopup::StarAnimationEnd() {
  if (buttonListAnimator) buttonListAnimator->SetTrigger("Start");
}

void MissionClearPopup::RewardAnimationEnd() {
  // The same trigger as after the stars, so either animation's end can bring in the buttons.
  if (buttonListAnimator) buttonListAnimator->SetTrigger("Start");
}

void MissionClearPopup::ButtonAnimationEnd() {
  if (PopupManager* manager = Manager()) manager->UnLockTouch();
}

void MissionClearPopup::StarInGaugeStart(int num) {
  // Only a count of 0 unlocks touch; other counts do nothing here.
  if (num == 0) ButtonAnimationEnd();
}

void MissionClearPopup::OnAnimationEvent(const std::string& name) {
  // The relays of the star, reward and button animations.
  if (name == "StarAnimationEnd" || name == "EndStartAnimation") StarAnimationEnd();
  // Each of the three steps answers to two event names; the second is the one TBClearPopSupport
  // also listens for.
  if (name == "RewardAnimationEnd" || name == "EndBoxAnimation") RewardAnimationEnd();
  if (name == "ButtonAnimationEnd" || name == "EndButtonAnimation") ButtonAnimationEnd();
  if (name == "PlaySFX") PlaySound(&SoundManager::ClearPopup);
}

}  // namespace game
