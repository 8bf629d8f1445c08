#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Scheduler.h"
#include "engine/sequence/Sequence.h"
#include "game/economy/weekly/RewardItem.h"
#include "game/scenes/PopupSetting.h"
#include "game/stage/MissionItemRooting.h"

namespace engine {
class Image;
class Object;
class ParticleBurst;
class Text;
}  // namespace engine

namespace game {

class AnimationListener;
class PlayerData;

// The prize of each slot of the wheel, slot 1 first.
inline constexpr std::array<RewardItem, 8> kRoulettePrizes = {{
    {EUseItem::NONE, 1000},
    {EUseItem::BIGBALL, 2},
    {EUseItem::LIGHTNINGBALL, 2},
    {EUseItem::FIREBALL, 1},
    {EUseItem::MISSILE, 1},
    {EUseItem::BOOSTER_LONGBAR, 3},
    {EUseItem::BOOSTER_LIFE, 2},
    {EUseItem::BOOSTER_THREEBALL, 1},
}};

// The wheel's rules, apart from its popup so they can be checked alone.
namespace roulette_rules {

// The slot (1-based) a draw `s` in [0, sum of weights] lands on: the first
// at which the remainder drops below 0; a draw of the whole sum takes the
// last slot that has a weight. 0 when no slot has a weight.
int SlotOfDraw(const std::vector<float>& weights, float s);
// Degrees per slot: 360 over the slot count, as a whole number.
float DegreesPerSlot(int slotCount);
// The slot under the pointer for a wheel rotation (degrees, any sign).
int SlotAtRotation(float degrees, float deg, int slotCount);
// Pays the prize of `slot` into the player's data; false for no such slot.
bool Credit(PlayerData* data, int slot);

}  // namespace roulette_rules

// One slot's face on the wheel: its picture and its amount.
class RouletteItemStatus : public engine::Component {
 public:
  engine::Ref<engine::Image> mImage;
  engine::Ref<engine::Text> mText;

  std::string GetImage() const;
  // The amount text as a whole number (0 when it is none).
  int GetIntValue() const;
  void ChangeItem(const std::string& sprite, const std::string& strings);
};

// The prize shown large once the wheel stops. Its animator plays "On" to
// appear (ending in "AnimationControlEnd") and "Off" to go (ending in
// "AnimationControlActive").
class AnimationGetItem : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<engine::Image> mImage;
  engine::Ref<engine::Text> mText;
  engine::Ref<engine::Object> ParentObject;
  std::vector<engine::Ref<engine::Object>> acitveObject;

  // Shows `sprite` fitted to `rect` with "x" and the amount, and its companions.
  void ChangeItem(const std::string& sprite, int intValue, engine::Vec2 rect);
  void AnimationControlEnd();
  void AnimationControlActive();
  void OnAnimationEvent(const std::string& name) override;
};

// The daily prize wheel: one free spin a day, then one more for a video.
// The prize is paid the moment the slot is drawn; the wheel then slows to
// a stop inside that slot.
class RoulettePopup : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  static constexpr float kVideoWaitTime = 5.0f;
  static constexpr float kSlotMargin = 5.0f;  // degrees kept off each border

  engine::Ref<engine::Object> MoreAdsButton, MoreNoAdsButton, SpinButton, SpinCloseButton, GetItemButton;
  engine::Ref<engine::Object> RouletteBase;
  engine::Ref<engine::Object> X_Button;
  std::vector<float> ItemList;
  std::vector<engine::Ref<RouletteItemStatus>> RouletteItems_Info;
  FlightCurve SpinSpeedController;
  engine::Ref<AnimationGetItem> animationGetItem;
  engine::Ref<AnimationListener> _listener;
  engine::Ref<engine::ParticleBurst> getItemParticle;
  engine::Ref<engine::Animator> animator;

  float deg = 45;
  bool isSpining = false;
  bool _ShowAdsSpin = false;

  int LastSlot() const { return lastSlot_; }
  float TargetAngle() const { return targetAngle_; }
  float SpinTime() const;
  bool IsWaitingForVideo() const { return waiting_; }

  void CheckProgress(bool isDailyRoulette);
  void OnClickButtonSpin();
  void OnClickAdsOneMore();
  void OnClickGetItem();
  void CancelReward();
  void GetItemAnimationEnd();
  void GetItemAnimaion_Off_End();

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void OnAnimationEvent(const std::string& name) override;

 protected:
  void Start() override;

 private:
  engine::Sequence Spin();
  engine::Sequence WaitForVideo();
  void StartSpin();

  bool set_ = false;
  bool closing_ = false;
  bool waiting_ = false;
  engine::SequenceId waitId_ = 0;
  int lastSlot_ = 0;
  float targetAngle_ = 0;
};

// The lobby's wheel button: resets the day's spins at the first sight of a
// new day and hides once they are used (or, offline, once the free one is).
class RouletteStatus : public engine::Component {
 public:
  bool _isDailayRoulette = false;
  bool _isAdsRoulette = false;
  // What hides; the button's own object when empty.
  engine::Ref<engine::Object> shown;

  void OnClickButton();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
};

}  // namespace game
