/*
 * Runs the prize wheel: the draw, the turning, the display of the prize, an extra spin for a
 * watched video, and the lobby button. StartSpin draws a slot and credits its prize, then sets the
 * end of the rotation curve so that the wheel stops there; Spin plays the curve. AnimationGetItem
 * shows the prize and reports back through animation events. isSpining stays true until that
 * display ends, which blocks further spins and closing. PlayerData stores whether the free and the
 * video spin are used, and RouletteStatus hides the lobby button by those flags.
 */
#include "game/economy/roulette/RoulettePopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/ShowObject.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NotRewardedAdsPopup.h"

namespace game {
namespace {

constexpr int kSoundGetCoin = 1;
constexpr int kSoundRouletteSpin = 64;
constexpr int kSoundRouletteItem = 65;

// Prefers the manager on the world's own "PopupManager" object and falls back to the shared
// instance when that object or its component is missing.
PopupManager* ScenePopupManager(engine::World& world) {
  engine::Object* holder = world.FindObject("PopupManager");
  PopupManager* manager = holder ? holder->GetComponent<PopupManager>() : nullptr;
  return manager ? manager : PopupManager::GetInstance();
}

}  // namespace

// ---------------------------------------------------------------- rules

namespace roulette_rules {

// Subtracts the weights from the draw until it falls below 0 and returns that slot, counted from
// 1. With weights 10, 0, 30 a draw of 25 goes 15, 15, -15 and gives slot 3. A draw equal to the
// sum, 40, ends at 0 without falling below it, so the last slot with weight wins. Without any
// weight the result is 0, which Credit refuses.
int SlotOfDraw(const std::vector<float>& weights, float s) {
  int lastWeighted = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0) lastWeighted = static_cast<int>(i) + 1;
    s -= weights[i];
    // A slot without weight never wins, even on a draw of exactly 0.
    if (s < 0 && weights[i] > 0) return static_cast<int>(i) + 1;
  }
  return lastWeighted;
}

// The division is between integers, so 8 slots give 45 degrees and 7 give 51.
float DegreesPerSlot(int slotCount) {
  if (slotCount <= 0) return 360;
  return static_cast<float>(360 / slotCount);
}

// The reverse of the angle StartSpin aims at. With 8 slots of 45 degrees, 875 becomes 155 and 155
// / 45 gives slot 3; -30 becomes 330 and gives slot 7. The remainder by slotCount folds the
// degrees left over by a rounded-down slot width into the last slot.
int SlotAtRotation(float degrees, float deg, int slotCount) {
  if (deg <= 0 || slotCount <= 0) return 0;
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360;
  int k = static_cast<int>(a / deg) % slotCount;
  // Rotation 0 to deg shows the last slot (the wheel's slot 0 is slot N).
  return k == 0 ? slotCount : k;
}

// Slots count from 1 while kRoulettePrizes counts from 0, hence the shift. Slot 0, the result of a
// draw without weights, pays nothing.
bool Credit(PlayerData* data, int slot) {
  if (!data || slot < 1 || slot > static_cast<int>(kRoulettePrizes.size())) return false;
  const RewardItem& prize = kRoulettePrizes[static_cast<size_t>(slot - 1)];
  data->AddStock(prize.useItem, prize.intValue);
  return true;
}

}  // namespace roulette_rules

// ---------------------------------------------------------------- slot face

std::string RouletteItemStatus::GetImage() const { return mImage ? mImage->Picture() : std::string(); }

// The whole text has to be a number: "5" gives 5, while "x5" and "5 " give 0. The limits of a
// billion either way keep the cast to int in range and also catch the extreme values strtol
// returns on overflow.
int RouletteItemStatus::GetIntValue() const {
  if (!mText) return 0;
  const std::string& s = mText->GetText();
  if (s.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0' || v > 1000000000L || v < -1000000000L) return 0;
  return static_cast<int>(v);
}

void RouletteItemStatus::ChangeItem(const std::string& sprite, const std::string& strings) {
  if (mImage) mImage->SetPicture(sprite);
  if (mText) mText->SetText(strings);
}

// ---------------------------------------------------------------- prize display

void AnimationGetItem::ChangeItem(const std::string& sprite, int intValue, engine::Vec2 rect) {
  if (mImage) {
    mImage->SetPicture(sprite);
    mImage->GetObject().SetSize(rect);
  }
  if (mText) mText->SetText("x" + std::to_string(intValue));
  GetObject().SetActive(true);
  for (auto& o : acitveObject) Show(o, true);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("On");
  PlaySound(&SoundManager::RouletteBravo);
}

// Brings up the collect button, so the player cannot collect before this event arrives.
void AnimationGetItem::AnimationControlEnd() {
  if (ParentObject)
    if (auto* popup = ParentObject->GetComponent<RoulettePopup>()) popup->GetItemAnimationEnd();
}

// Ends the prize display, which lets the waiting Spin sequence go on.
void AnimationGetItem::AnimationControlActive() {
  if (ParentObject)
    if (auto* popup = ParentObject->GetComponent<RoulettePopup>()) popup->GetItemAnimaion_Off_End();
}

void AnimationGetItem::OnAnimationEvent(const std::string& name) {
  if (name == "AnimationControlEnd") AnimationControlEnd();
  if (name == "AnimationControlActive") AnimationControlActive();
}

// ---------------------------------------------------------------- the popup

void RoulettePopup::Start() {
  OnPopupSetting();
  if (PopupManager* manager = Manager()) CheckProgress(manager->RouletteDailySpin());
}

void RoulettePopup::OnPopupSetting() {
  if (set_) return;
  set_ = true;
  UsualOpen();
  // Depends on the size of ItemList, so the weights have to be in place before the popup opens.
  // StartSpin aims with this width.
  deg = roulette_rules::DegreesPerSlot(static_cast<int>(ItemList.size()));
}

// The second key's time is the length of a spin. With fewer than two keys it is 0 and the wheel
// goes straight to its final angle.
float RoulettePopup::SpinTime() const {
  const auto& keys = SpinSpeedController.Keys();
  return keys.size() >= 2 ? keys[1].time : 0.0f;
}

// With the free spin used, what is left is the video spin, and that is offered only while the
// network can be reached.
void RoulettePopup::CheckProgress(bool isDailyRoulette) {
  if (!isDailyRoulette) return;
  Show(SpinButton, false);
  const bool online = engine::Device::IsNetworkReachable();
  Show(MoreAdsButton, online);
  Show(MoreNoAdsButton, !online);
}

void RoulettePopup::OnClickButtonSpin() {
  if (isSpining) return;
  Show(SpinButton, false);
  StartSpin();
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsDailyRoulette(true);
}

void RoulettePopup::OnClickAdsOneMore() {
  if (isSpining) return;
  PopupManager* manager = Manager();
  engine::Ref<RoulettePopup> self(this);
  auto spin = [self](bool watched) {
    // The answer can arrive after the popup has gone or while another spin runs, so both are
    // checked again here.
    if (!watched || !self || self->isSpining) return;
    // Tells Spin that the video spin is used up, so it closes the popup afterwards instead of
    // offering another.
    self->_ShowAdsSpin = true;
    Show(self->MoreAdsButton, false);
    self->StartSpin();
    if (PlayerData* data = PlayerData::GetInstance()) data->SetIsAdsRoulette(true);
  };
  // Only LOADING goes on to wait for a video; any other answer needs nothing more here.
  if (AskRewardVideo(ERewardType::ROULETTE, manager, spin) != EVideoAsk::LOADING) return;
  if (manager) CallRewardLoadingPop(*manager, this);
  if (waiting_) StopSequence(waitId_);
  waitId_ = StartSequence(WaitForVideo());
}

// Polls once per frame until a video is loaded or kVideoWaitTime has passed. Unscaled time keeps
// the limit running while game time is slowed or paused.
engine::Sequence RoulettePopup::WaitForVideo() {
  waiting_ = true;
  auto ready = [] {
    AdsManager* ads = AdsManager::GetInstance();
    return ads && ads->IsNewVideoLoaded(ERewardType::ROULETTE);
  };
  float waited = 0;
  while (waited < kVideoWaitTime && !ready()) {
    co_await engine::NextFrame();
    waited += GetWorld().GetTime().UnscaledDeltaTime();
  }
  // Cleared before OnClickAdsOneMore is called below. If that call has to wait again, it would
  // otherwise stop the very sequence it is running in.
  waiting_ = false;
  PopupManager* manager = ScenePopupManager(GetWorld());
  std::vector<NotRewardedAdsPopup*> waitingPopups;
  if (manager) waitingPopups = manager->GetObject().GetComponentsInChildren<NotRewardedAdsPopup>();
  // Asked again because the loop also ends on a timeout. On success the loading popups close and
  // the request is repeated; otherwise they are told of the failure.
  if (ready()) {
    for (NotRewardedAdsPopup* popup : waitingPopups) popup->OffPopupSetting();
    OnClickAdsOneMore();
  } else {
    for (NotRewardedAdsPopup* popup : waitingPopups) popup->LoadFail();
  }
}

void RoulettePopup::CancelReward() {
  if (waiting_) StopSequence(waitId_);
  waiting_ = false;
}

// The result is fixed before the wheel moves, and the animation only leads to it. Negative weights
// count as 0 both in the sum and in the list, so the draw's range matches the weights it runs
// through.
void RoulettePopup::StartSpin() {
  isSpining = true;
  Show(X_Button, false);
  float sum = 0;
  for (float w : ItemList) sum += std::max(w, 0.0f);
  std::vector<float> weights;
  for (float w : ItemList) weights.push_back(std::max(w, 0.0f));
  lastSlot_ = roulette_rules::SlotOfDraw(weights, engine::Random::Range(0.0f, sum));
  const float turns = engine::Random::Range(0, 2) == 0 ? 2.0f : 3.0f;
  // With 8 slots of 45 degrees, slot 3, two turns and a random part of 20, the angle is 20 + 135 +
  // 720 = 875, which SlotAtRotation reads as slot 3. kSlotMargin keeps the stop away from the
  // borders between slots.
  targetAngle_ = engine::Random::Range(kSlotMargin, deg - kSlotMargin) + deg * static_cast<float>(lastSlot_) +
                 360.0f * turns;
  auto keys = SpinSpeedController.Keys();
  CurveKey first = keys.empty() ? CurveKey{} : keys[0];
  // Only the end value changes; the first key and the duration stay, so a second spin on the same
  // curve lasts as long as the first.
  CurveKey last{keys.size() >= 2 ? keys[1].time : 0.0f, targetAngle_, 0, 0};
  SpinSpeedController.SetKeys({first, last});
  // Paid at once: leaving during the spin loses nothing.
  if (!roulette_rules::Credit(PlayerData::GetInstance(), lastSlot_))
    engine::LogDebug("roulette: slot ", lastSlot_, " paid nothing");
  AnimationListener::Play(kSoundRouletteSpin);
  StartSequence(Spin());
}

engine::Sequence RoulettePopup::Spin() {
  const float T = SpinTime();
  float elapsed = 0;
  while (elapsed < T) {
    if (RouletteBase) RouletteBase->SetLocalRotation(SpinSpeedController.Evaluate(elapsed));
    co_await engine::NextFrame();
    elapsed += GetWorld().GetTime().UnscaledDeltaTime();
  }
  // The last frame usually steps past T without drawing, so the final angle is set once more
  // exactly.
  if (RouletteBase) RouletteBase->SetLocalRotation(SpinSpeedController.Evaluate(T));
  const size_t index = static_cast<size_t>(std::max(lastSlot_ - 1, 0));
  if (animationGetItem && index < RouletteItems_Info.size() && RouletteItems_Info[index]) {
    RouletteItemStatus* slot = RouletteItems_Info[index].get();
    // The prize is shown at twice its size on the wheel, or at 200 by 200 when the slot has no
    // image.
    engine::Vec2 rect = slot->mImage ? slot->mImage->GetObject().Size() : engine::Vec2{100, 100};
    AnimationListener::Play(kSoundRouletteItem);
    animationGetItem->ChangeItem(slot->GetImage(), slot->GetIntValue(), {rect.x * 2, rect.y * 2});
  } else {
    // Nothing to show: the prize counts as collected.
    isSpining = false;
    Show(X_Button, true);
  }
  // Waits for GetItemAnimaion_Off_End to clear the flag. It has to be clear before the close
  // below, because OffPopupSetting ignores calls during a spin.
  co_await engine::WaitUntil([this] { return !isSpining; });
  if (!_ShowAdsSpin && engine::Device::IsNetworkReachable()) {
    Show(GetItemButton, false);
    Show(MoreAdsButton, true);
  } else {
    OffPopupSetting();
  }
}

void RoulettePopup::GetItemAnimationEnd() { Show(GetItemButton, true); }

// The prize was credited when the spin began, so nothing is paid here; the coin counters are only
// brought up to date.
void RoulettePopup::OnClickGetItem() {
  if (animationGetItem)
    if (auto* a = animationGetItem->GetComponent<engine::Animator>()) a->SetTrigger("Off");
  Show(GetItemButton, false);
  Show(X_Button, true);
  if (PopupManager* manager = Manager()) manager->GoldRefresh();
  if (getItemParticle) {
    getItemParticle->GetObject().SetActive(true);
    getItemParticle->Emit();
  }
  AnimationListener::Play(kSoundGetCoin);
  // Without an animation to end it, collecting ends the display at once.
  if (!animationGetItem || !animationGetItem->GetComponent<engine::Animator>()) GetItemAnimaion_Off_End();
}

void RoulettePopup::GetItemAnimaion_Off_End() {
  isSpining = false;
  if (animationGetItem) animationGetItem->GetObject().SetActive(false);
}

void RoulettePopup::OffPopupSetting() {
  if (isSpining || closing_) return;
  closing_ = true;
  // Stops a wait for a video, which could otherwise start a new request while the popup is
  // closing.
  CancelReward();
  UsualClose(animator.get());
}

void RoulettePopup::OnAnimationEvent(const std::string&) {}

// ---------------------------------------------------------------- lobby button

void RouletteStatus::Start() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  // An open gate starts a new round: it is stamped, and both spins become available again.
  if (data->IsDayGateOpen(EDayStamp::ROULETTE)) {
    data->StampToday(EDayStamp::ROULETTE);
    data->SetIsDailyRoulette(false);
    data->SetIsAdsRoulette(false);
  }
  _isDailayRoulette = data->IsDailyRoulette();
  _isAdsRoulette = data->IsAdsRoulette();
  Apply();
}

void RouletteStatus::Update() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  // Within a session the copies only turn from false to true; the reset happens in Start alone.
  if (data->IsDailyRoulette()) _isDailayRoulette = true;
  if (data->IsAdsRoulette()) _isAdsRoulette = true;
  Apply();
}

void RouletteStatus::Apply() {
  // The free spin alone uses up the wheel when offline, since the second one needs a video.
  // Online, the button stays until both are used.
  const bool used = (_isDailayRoulette && _isAdsRoulette) ||
                    (_isDailayRoulette && !engine::Device::IsNetworkReachable());
  engine::Object* target = shown ? shown.get() : &GetObject();
  // Hiding its own object stops this component's updates: only hide.
  if (used && target->ActiveSelf()) target->SetActive(false);
}

void RouletteStatus::OnClickButton() {
  // Passes on whether the free spin is already used.
  if (PopupManager* manager = ScenePopupManager(GetWorld())) manager->OnClickRoulette(_isDailayRoulette);
  PlaySound(&SoundManager::ButtonPush);
}

}  // namespace game
