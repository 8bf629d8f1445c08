#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/services/ads/AdsManager.h"

namespace engine {
class Animator;
class Image;
class Object;
}  // namespace engine

namespace game {

class PopupManager;

// A button that asks for a rewarded video and pays its reward once. It
// waits up to five seconds for a video that is not ready yet, showing the
// not-available popup meanwhile; without a network it stays hidden.
class RewardAdsButton : public engine::Component {
 public:
  static constexpr float kWaitTime = 5.0f;
  static constexpr float kRewardDelay = 0.1f;

  int RewardCoin = 100;
  ERewardType RewardType = ERewardType::MAIN;
  std::vector<engine::Ref<engine::Object>> RewardImageObj;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Image> _image;
  bool isNetworkOk = true;

  bool IsWaiting() const { return waiting_; }

  // The button's press.
  void ShowAds();
  void GetReward();
  void StartGetReward();
  void SetActiveMode(bool value);
  void CancelReward();
  void CloseRewardPopup();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Sequence WaitForVideo();
  engine::Sequence DelayedReward();
  void SetAnimatorBool(const char* name, bool value);
  PopupManager* ScenePopupManager() const;

  bool waiting_ = false;
  engine::SequenceId wait_{};
};

}  // namespace game
