#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

class CoinCounter;

// The continue offer when the last life is used: one more ball for coins
// or for a rewarded video, each once a stage. Closing it without buying
// leads to the fail popup.
class BuyToRemainMovePopup : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  static constexpr int kContinuePrice = 500;

  engine::Ref<CoinCounter> Gold;
  engine::Ref<engine::Object> goldContinueButton;
  engine::Ref<engine::Object> rewardContinueButton;
  engine::Ref<engine::Animator> animator;
  bool isBuyMove = false;
  bool isAdsCheck = false;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void OnAnimationEvent(const std::string& name) override;
  void OnClickGoldContinueStage();
  // The video continue: the rewarded-ad button of `rewardContinueButton`;
  // a video watched to the end closes the offer as bought (see Update).
  void OnClickRewardContinue();
  void OnClickShopButton();
  void ContinueCheck();

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override;

 private:
  // Moves a lone continue button into the middle of the two buttons' places.
  void CloseTheGap();
  void ShowPriceState();

  bool waitingForVideo_ = false;
  bool closing_ = false;
  // How the ball was won back, for the notice: 0 coins, 1 a video.
  int continueType_ = 0;
  bool slotsTaken_ = false;
  float goldSlotY_ = 0, videoSlotY_ = 0;
};

// Shown when a stage is lost: the score and the coins gathered, and the
// way back to the map or a replay.
class MissionFailPopup : public PopupSetting {
 public:
  static constexpr float kButtonLockTime = 0.5f;

  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> NoGoldScoreText;
  engine::Ref<engine::Text> gold;
  std::vector<engine::Ref<engine::Object>> NoGoldNotObject;
  engine::Ref<engine::Object> NoGoldSetObject;

  bool getButton() const { return getButton_; }

  void OnPopupSetting() override;
  void OffPopupSetting() override { OnClickGoMain(); }
  void PressedBackKey() override { OnClickGoMain(); }
  void OnClickGoMain();
  void OnClickRePlay();
  void OnClickShopButton();

 protected:
  void Start() override { OnPopupSetting(); }
  void Update() override;

 private:
  bool TakeButton();

  bool getButton_ = false;
  float lockLeft_ = 0;
};

// The stage-info popup of `stage` when the scene holds one, otherwise the
// stage itself through the loading picture.
void OpenStageOrPlay(PopupManager& manager, int stage);

}  // namespace game
