#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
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

// One reward flying out of its day tile to its resting place (the spot the
// item was laid out at). Its animator closes it on "Off": the picture fades,
// coins burst out ("CoinCreate") and the item hides ("EndAnim").
class WeeklyGetItem : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr float kDelay = 0.1f;        // the item sits still this long first
  static constexpr float kSettleTime = 0.75f;  // after landing, before the popup may close
  static constexpr int kCoinCount = 5;

  FlightCurve Curve_X;
  FlightCurve Curve_Y;
  float MoveTime = 0.8f;
  engine::Ref<engine::Image> _mImage;
  engine::Ref<engine::Text> _mText;
  engine::Ref<engine::Object> ParentPop;
  engine::Template _coinBase;
  engine::Ref<engine::ParticleBurst> getItemParticle;

  // Flies from `StartLocalposition` (in the parent's frame) to where the item
  // is now, with `sprite` fitted into a square of 200 x ExceptionSize units.
  void StartMove(const std::string& sprite, int intValue, engine::Vec2 StartLocalposition,
                 float ExceptionSize);
  // After `Time` seconds: the closing animation and the sparkle.
  void ItemClose(float Time);
  void CoinCreate();
  void EndAnim();
  // Ends the flight where it is (the player skipped it).
  void StopMove();

  bool IsMoving() const { return moving_; }
  engine::Vec2 EndPoint() const { return end_; }

  void OnAnimationEvent(const std::string& name) override;

 private:
  engine::Sequence Move();
  engine::Sequence CloseAfter(float seconds);

  engine::Vec2 end_{0, 0};
  bool moving_ = false;
  engine::SequenceId moveId_ = 0;
};

// The login calendar: a row of day tiles; today's tile reveals its reward
// (by itself after RevealDelay, or when the player taps Collect), the reward
// flies out and is credited, the popup says what was collected and closes by
// itself. The streak moves on as soon as the popup opens.
class WeeklyBonusPop : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  static constexpr float kAutoCloseTime = 1.3f;
  static constexpr float kItemCloseDelay = 0.7f;
  // The last day's rewards fly side by side, smaller.
  static constexpr float kLastDayItemSize = 0.6f;

  bool _backKeyable = false;
  std::vector<engine::Ref<engine::Animator>> DailyBonusItem_Cover;
  engine::Ref<engine::Object> AdsButton, NoAdsButton, X_Button, CloseButton;
  engine::Ref<engine::Object> ConfirmButton;
  std::vector<engine::Ref<engine::Object>> _DailyTransform;
  std::vector<RewardItem> _DailyBonusCount;
  std::vector<std::string> _RewardItemSpriteList;
  engine::Ref<WeeklyGetItem> getItem;
  std::vector<engine::Ref<WeeklyGetItem>> LastGetItem;
  std::vector<RewardItem> LastDayRewardItem;
  std::vector<engine::Ref<engine::Object>> LastDayRewardTransform;
  int _xDay = 0;
  bool _isGetCoin = false;
  bool _close = false;
  bool _isChecking = false;
  // Seconds after opening until the reveal starts by itself; below 0 the
  // reveal waits for GetDailyBonus.
  float RevealDelay = -1;
  // Shown once today's reward is credited: one slot (picture and amount) per
  // reward paid, spare slots hidden.
  engine::Ref<engine::Object> CollectedPanel;
  std::vector<engine::Ref<engine::Image>> CollectedPictures;
  std::vector<engine::Ref<engine::Text>> CollectedAmounts;

  // The reveal has been started (by the delay, the animation or a tap).
  bool RevealStarted() const { return revealStarted_; }
  // The Collect button: the first tap starts the reveal when it is still
  // waiting; a tap during the show skips it and pays at once.
  void CollectPressed();

  int DayCount() const { return static_cast<int>(DailyBonusItem_Cover.size()); }
  bool IsLastDay() const { return _xDay + 1 == DayCount(); }
  // The picture of a reward kind (empty for a kind without one).
  std::string SpriteOf(EUseItem kind) const;

  void GetDailyBonus();
  void GetCoinButton();
  void GetReward();
  void AnimationEnd();
  void CheckAnimationEnd() { _isChecking = true; }

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  void OnAnimationEvent(const std::string& name) override;

 protected:
  void Start() override;

 private:
  engine::Sequence Reveal();
  engine::Sequence RevealLater(float seconds);
  engine::Sequence AutoClose();
  void Credit();
  void CreditOne(PlayerData& data, const RewardItem& reward);
  void StartFlight(WeeklyGetItem& item, const RewardItem& reward, engine::Object* from, float size);

  void ShowCollected(const std::vector<RewardItem>& paid);
  bool set_ = false;
  bool revealStarted_ = false;
  bool closing_ = false;
  engine::SequenceId revealId_ = 0;
};

// On a day tile's cover: its reveal animation reports its end through here.
class WeeklyBonusChecker : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<WeeklyBonusPop> weeklyBonusPop;
  void CheckAnimationEnd() {
    if (weeklyBonusPop) weeklyBonusPop->CheckAnimationEnd();
  }
  void OnAnimationEvent(const std::string& name) override {
    if (name == "CheckAnimationEnd") CheckAnimationEnd();
  }
};

}  // namespace game
