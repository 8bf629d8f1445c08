#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"
#include "game/stage/StageClearAnimEnd.h"

namespace engine {
struct LocalDateTime;
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

class CoinCounter;
class PlayerData;

// The ceremony that opens when the last mission is met. Its animation hands
// over to the clear popup ("StartCeremony"); the back key does nothing here.
class CongratulationClearPopup : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  engine::Ref<engine::Animator> animator;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void PressedBackKey() override {}
  void OnButtonClick() override {}
  void OnAnimationEvent(const std::string& name) override;

  void OnSfxFirePlay();
  void OnBraboPlay();
  void StartCeremony();
  void TouchSkipScreen() {}

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  bool isSkip_ = false;
};

// Records the result of a won stage and offers the map, a replay or the
// next stage.
class MissionClearPopup : public PopupSetting,
                          public engine::AnimationEventReceiver,
                          public StarGaugeStarter {
 public:
  static constexpr float kButtonLockTime = 0.5f;
  // The rating request is offered from this reached level on.
  static constexpr int kRateUsLevel = 15;

  engine::Ref<engine::Text> StageText;
  engine::Ref<engine::Text> ScoreText;
  engine::Ref<engine::Text> NoGoldScoreText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Animator> starAnimator;
  engine::Ref<engine::Animator> buttonListAnimator;
  engine::Ref<engine::Object> nextButton;
  engine::Ref<engine::Object> RateUsButton;
  std::vector<engine::Ref<engine::Object>> NoGoldNotObject;
  engine::Ref<engine::Object> NoGoldSetObject;
  // The popup's own coin counter, when the layout has one.
  engine::Ref<CoinCounter> Gold;

  bool getButton() const { return getButton_; }

  // Whether the rating request is due at `now`: at most once a calendar day.
  static bool IsRateUsDue(const PlayerData* data, const engine::LocalDateTime& now);

  void GetStars(int num, int GetCoin);
  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void PressedBackKey() override { OffPopupSetting(); }
  void OnAnimationEvent(const std::string& name) override;
  void StarInGaugeStart(int num) override;

  void OnClickGoMain();
  void OnClickRePlay();
  void OnClickNextStage();
  void OnClickStarChest();
  void OnClickShopButton();
  void OnClickDeveloperPage();

  void StarAnimationEnd();
  void RewardAnimationEnd();
  void ButtonAnimationEnd();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Starts the lock; false when it was already on.
  bool TakeButton();
  // Runs the rating request when due; true when it opened.
  bool OpenRateUs(int valutType);
  // The stage-info popup of `stage`, or the stage itself when this scene
  // has no stage-info popup.
  void OpenStage(int stage);

  bool getButton_ = false;
  float lockLeft_ = 0;
};

// On the clear popup's inner animations: relays their end events to it.
class TBClearPopSupport : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<MissionClearPopup> clearPopup;
  void OnAnimationEvent(const std::string& name) override;
};

}  // namespace game
