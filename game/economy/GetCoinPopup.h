#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/economy/UserGold.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/stage/MissionItemRooting.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class PopupManager;

// The coin-gain popup opened for every coin reward: a burst of coins, the
// amount, and its own counter that shows the total before the gift and then
// counts up with every other counter of the scene. It has no popup logic
// (the back key passes it by) and ends itself when its animation is over.
// Animation events: "GoldSetting", "GoldRefrash", "EndAnimation".
class GetCoinPopup : public engine::Component, public engine::AnimationEventReceiver, public CoinGainEnd {
 public:
  engine::Ref<UserGold> gold;
  engine::Ref<engine::Object> moveObject;
  FlightCurve itemRootingPosition_X;
  FlightCurve itemRootingPosition_Y;
  engine::Ref<engine::Text> goldText;
  engine::Template GetCoin_BeforePopup;
  bool isEnd = false;
  int RewardCoinValue = 0;
  engine::Vec3 EndPosition{0, 0, 0};

  // Starts the show for a gift of `value` coins (the caller credits them).
  void AnimationStart(int value);
  bool IsStarted() const { return started_; }

  void GoldSetting();
  void GoldRefrash();
  void EndAnimation();
  void End() override;

  void OnAnimationEvent(const std::string& name) override;

 protected:
  // Opened through the popup manager, the popup takes the amount from it.
  void Start() override;

 private:
  PopupManager* ParentManager() const;

  bool started_ = false;
};

}  // namespace game
