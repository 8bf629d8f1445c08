/*
 * Runs the weekly calendar from opening to closing, together with the reward items that fly out of
 * its tiles. Opening fixes today's index and moves the stored streak on; the reveal then waits for
 * the tile's cover and either starts flights or pays directly. A landed flight calls back into the
 * popup, which credits the reward, shows what was paid and starts the closing timer. Two shared
 * flags keep this in order: `_backKeyable` says the show is over and closing is allowed,
 * `_isGetCoin` says the payment has been handled.
 */
#include "game/economy/weekly/WeeklyBonusPop.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/util/Log.h"
#include "game/economy/CoinMoveController.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/ShowObject.h"
#include "game/scenes/SoundManager.h"

namespace game {
namespace {

// The position is local and used unconverted, so the tile and the flying item need parent frames
// with the same origin. No object gives {0, 0}.
engine::Vec2 PositionOf(engine::Object* o) {
  if (!o) return {0, 0};
  engine::Vec3 p = o->LocalPosition();
  return {p.x, p.y};
}

}  // namespace

// ---------------------------------------------------------------- the flying reward

void WeeklyGetItem::StartMove(const std::string& sprite, int intValue, engine::Vec2 StartLocalposition,
                              float ExceptionSize) {
  if (_mImage) {
    _mImage->SetPicture(sprite);
    _mImage->SetNativeSize();
    engine::Object& picture = _mImage->GetObject();
    engine::Vec2 native = picture.Size();
    // The picture keeps its proportions and is scaled up or down to fit. With ExceptionSize 0.6
    // the side is 120, so a 300 x 150 picture gets the ratio 0.4 and becomes 120 x 60. The test
    // for sizes above 0 prevents a division by zero.
    const float side = 200 * ExceptionSize;
    if (native.x > 0 && native.y > 0) {
      float ratio = std::min(side / native.x, side / native.y);
      picture.SetSize({native.x * ratio, native.y * ratio});
    }
    picture.SetLocalPosition(engine::Vec2{0, 0});
    picture.SetLocalRotation(0);
  }
  if (_mText) _mText->SetText(std::to_string(intValue));

  engine::Vec3 here = GetObject().LocalPosition();
  // A restart in mid-flight keeps the old target; otherwise the item's current place in the air
  // would become its resting place.
  if (!moving_) end_ = {here.x, here.y};
  const bool fromRight = StartLocalposition.x > end_.x;
  // The x slopes change sign with the side the item comes from, so flights from left and right
  // mirror each other.
  Curve_X.SetKeys({{0, StartLocalposition.x, 0, fromRight ? -6.0f : 6.0f},
                   {MoveTime, end_.x, fromRight ? 2.0f : -2.0f, 0}});
  Curve_Y.SetKeys({{0, StartLocalposition.y, 0, 5.0f}, {MoveTime, end_.y, 0, 0}});
  GetObject().SetLocalPosition(StartLocalposition);
  if (moveId_) StopSequence(moveId_);
  moving_ = true;
  moveId_ = StartSequence(Move());
}

// The sequence lasts MoveTime + kDelay, 0.9 s with the defaults, and then the settle time. The
// curves are read at `elapsed - kDelay`, capped at MoveTime, so a long frame cannot run past the
// last key.
engine::Sequence WeeklyGetItem::Move() {
  float elapsed = 0;
  while (elapsed < MoveTime + kDelay) {
    co_await engine::NextFrame();
    elapsed += GetWorld().GetTime().DeltaTime();
    if (elapsed > kDelay) {
      float t = std::min(elapsed - kDelay, MoveTime);
      GetObject().SetLocalPosition(engine::Vec2{Curve_X.Evaluate(t), Curve_Y.Evaluate(t)});
    }
  }
  GetObject().SetLocalPosition(end_);
  moving_ = false;
  co_await engine::WaitSeconds(kSettleTime);
  if (ParentPop)
    if (auto* pop = ParentPop->GetComponent<WeeklyBonusPop>()) {
      // Set before the call: with the flag still false, GetCoinButton would take its skip branch
      // and stop this very sequence. When several items land on the last day, the first one pays
      // and the later calls return early.
      pop->_backKeyable = true;
      pop->GetCoinButton();
    }
}

// Also cancels the settle wait, so a stopped item no longer calls back into the popup.
void WeeklyGetItem::StopMove() {
  if (moveId_) StopSequence(moveId_);
  moveId_ = 0;
  moving_ = false;
}

void WeeklyGetItem::ItemClose(float Time) { StartSequence(CloseAfter(Time)); }

engine::Sequence WeeklyGetItem::CloseAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Off");
  if (getItemParticle) {
    getItemParticle->GetObject().SetActive(true);
    getItemParticle->Emit();
  }
}

void WeeklyGetItem::CoinCreate() {
  if (!_coinBase || !_mImage) return;
  // The five x offsets are -72, -36, 0, 36 and 72.
  for (int i = 0; i < kCoinCount; ++i) {
    engine::Object* coin = GetWorld().Instantiate(_coinBase, &_mImage->GetObject());
    if (!coin) continue;
    // Fanned out so the five do not fly as one.
    coin->SetLocalPosition(engine::Vec2{(i - (kCoinCount - 1) / 2.0f) * 36, 0});
    coin->SetActive(true);
    if (auto* mover = coin->GetComponent<CoinMoveController>()) mover->StartSequence(mover->StartCurved());
  }
}

void WeeklyGetItem::EndAnim() { GetObject().SetActive(false); }

void WeeklyGetItem::OnAnimationEvent(const std::string& name) {
  if (name == "CoinCreate") CoinCreate();
  if (name == "EndAnim") EndAnim();
}

// ---------------------------------------------------------------- the popup

void WeeklyBonusPop::Start() {
  OnPopupSetting();
  if (RevealDelay >= 0) revealId_ = StartSequence(RevealLater(RevealDelay));
}

// Runs once, guarded by `set_`, because a second pass would move the streak on again. `_xDay`
// keeps today's index for the reveal and the payment, while the stored value already points at the
// next day: with seven tiles, index 2 stores 3 and index 6 stores 0.
void WeeklyBonusPop::OnPopupSetting() {
  if (set_) return;
  set_ = true;
  PlaySound(&SoundManager::ButtonPush);
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(true);
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  const int days = DayCount();
  int d = data->WeeklyXDay();
  if (d < 0 || d >= days) {
    // A streak longer than this calendar (or a bad stored value) starts over.
    if (days > 0) engine::LogWarning("weekly streak ", d, " outside ", days, " days; starting at day 1");
    d = 0;
  }
  // Today's cover gets no trigger here; the reveal sends it "DDay".
  for (int i = 0; i < days; ++i)
    if (DailyBonusItem_Cover[i] && i != d) DailyBonusItem_Cover[i]->SetTrigger(i < d ? "On" : "Off");
  _xDay = d;
  data->SetWeeklyXDay(d + 1 < days ? d + 1 : 0);
}

std::string WeeklyBonusPop::SpriteOf(EUseItem kind) const {
  int i = static_cast<int>(kind);
  return i >= 0 && i < static_cast<int>(_RewardItemSpriteList.size()) ? _RewardItemSpriteList[i]
                                                                      : std::string();
}

engine::Sequence WeeklyBonusPop::RevealLater(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // It must be cleared before the call, since GetDailyBonus stops whatever sequence this id names,
  // and that would be the running one.
  revealId_ = 0;  // this wait is over; the reveal runs as its own sequence
  GetDailyBonus();
}

// An early tap cancels the pending delay here, so the reveal does not start a second time when the
// delay runs out. Once payment has been handled, the call does nothing.
void WeeklyBonusPop::GetDailyBonus() {
  if (_isGetCoin) return;
  revealStarted_ = true;
  if (revealId_) StopSequence(revealId_);
  revealId_ = StartSequence(Reveal());
}

void WeeklyBonusPop::StartFlight(WeeklyGetItem& item, const RewardItem& reward, engine::Object* from,
                                 float size) {
  item.GetObject().SetActive(true);
  PlaySound(&SoundManager::DailyBonus);
  item.StartMove(SpriteOf(reward.useItem), reward.intValue, PositionOf(from), size);
}

// Waits for the cover's animation to report its end through `_isChecking`; a day without a cover
// goes straight on. The last day pairs items and rewards by index up to the shorter list. On other
// days only an item or booster flies, and coins are paid at once.
engine::Sequence WeeklyBonusPop::Reveal() {
  engine::Animator* cover =
      _xDay < DayCount() && DailyBonusItem_Cover[_xDay] ? DailyBonusItem_Cover[_xDay].get() : nullptr;
  if (cover) {
    cover->SetTrigger("DDay");
    co_await engine::WaitUntil([this] { return _isChecking; });
  }
  if (IsLastDay()) {
    for (size_t i = 0; i < LastGetItem.size() && i < LastDayRewardItem.size(); ++i) {
      if (!LastGetItem[i]) continue;
      engine::Object* from = i < LastDayRewardTransform.size() ? LastDayRewardTransform[i].get() : nullptr;
      StartFlight(*LastGetItem[i], LastDayRewardItem[i], from, kLastDayItemSize);
    }
  } else if (_xDay < static_cast<int>(_DailyBonusCount.size())) {
    const RewardItem& reward = _DailyBonusCount[_xDay];
    if (reward.useItem != EUseItem::NONE && getItem) {
      engine::Object* from =
          _xDay < static_cast<int>(_DailyTransform.size()) ? _DailyTransform[_xDay].get() : nullptr;
      StartFlight(*getItem, reward, from, 1);
    } else {
      // The flag goes first so that GetCoinButton does not take the skip branch, which would stop
      // this sequence from inside itself.
      _backKeyable = true;
      GetCoinButton();
    }
  } else {
    _backKeyable = true;
    GetCoinButton();
  }
  co_await engine::WaitUntil([this] { return _backKeyable; });
  co_await engine::NextFrame();
}

// Serves both the normal end of the show and a skip, told apart by `_backKeyable`. A skip makes
// the cover transparent and stops flights and reveal, so none of them can call back later. Payment
// and the closing timer then follow once.
void WeeklyBonusPop::GetCoinButton() {
  if (!_backKeyable) {
    // The player skipped the show: today's tile opens at once.
    _backKeyable = true;
    if (_xDay < DayCount() && DailyBonusItem_Cover[_xDay])
      for (engine::Graphic* g :
           DailyBonusItem_Cover[_xDay]->GetObject().GetComponentsInChildren<engine::Graphic>(true)) {
        engine::Color c = g->GetColor();
        c.a = 0;
        g->SetColor(c);
      }
    if (getItem) getItem->StopMove();
    for (auto& item : LastGetItem)
      if (item) item->StopMove();
    if (revealId_) StopSequence(revealId_);
    revealId_ = 0;
  }
  if (_isGetCoin) return;
  Credit();
  Show(ConfirmButton, false);
  StartSequence(AutoClose());
}

void WeeklyBonusPop::CollectPressed() {
  if (!revealStarted_ && !_isGetCoin) {
    GetDailyBonus();
    return;
  }
  GetCoinButton();
}

// 50 coins read "+50", two items read "x2".
static std::string RewardAmountText(const RewardItem& reward) {
  return (reward.useItem == EUseItem::NONE ? "+" : "x") + std::to_string(reward.intValue);
}

void WeeklyBonusPop::ShowCollected(const std::vector<RewardItem>& paid) {
  // The used slots sit centred under the heading, however many there are.
  const float spacing = 150;
  // Three rewards start at -150 and sit at -150, 0 and 150; a single one sits at 0. The picture
  // goes 30 left of that point and the amount 35 right.
  const float first = -spacing * (static_cast<float>(paid.size()) - 1) / 2;
  // The loop runs over slots rather than rewards, so spare slots are switched off and rewards
  // beyond the last slot are not shown.
  for (size_t i = 0; i < CollectedPictures.size() || i < CollectedAmounts.size(); ++i) {
    const bool used = i < paid.size();
    const float x = first + spacing * static_cast<float>(i);
    if (i < CollectedPictures.size() && CollectedPictures[i]) {
      engine::Object& picture = CollectedPictures[i]->GetObject();
      picture.SetActive(used);
      picture.SetLocalPosition(engine::Vec2{x - 30, picture.LocalPosition().y});
      if (used) CollectedPictures[i]->SetPicture(SpriteOf(paid[i].useItem));
    }
    if (i < CollectedAmounts.size() && CollectedAmounts[i]) {
      engine::Object& amount = CollectedAmounts[i]->GetObject();
      amount.SetActive(used);
      amount.SetLocalPosition(engine::Vec2{x + 35, amount.LocalPosition().y});
      if (used) CollectedAmounts[i]->SetText(RewardAmountText(paid[i]));
    }
  }
  if (!paid.empty()) Show(CollectedPanel, true);
}

void WeeklyBonusPop::CreditOne(PlayerData& data, const RewardItem& reward) {
  std::string why;
  if (!CreditReward(data, reward, &why)) engine::LogWarning("weekly bonus day ", _xDay + 1, ": ", why);
}

// The flag is set before anything is paid, so the landing, a tap and the closing path can all call
// this without paying twice.
void WeeklyBonusPop::Credit() {
  if (_isGetCoin) return;
  _isGetCoin = true;
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  PopupManager* manager = Manager();
  if (IsLastDay()) {
    for (const RewardItem& reward : LastDayRewardItem) {
      CreditOne(*data, reward);
      if (reward.useItem == EUseItem::NONE) {
        if (getItem) getItem->GetObject().SetActive(false);
        if (manager && reward.intValue > 0) manager->GetCoin(reward.intValue);
      }
    }
    for (auto& item : LastGetItem)
      if (item) item->ItemClose(kItemCloseDelay);
    ShowCollected(LastDayRewardItem);
    return;
  }
  if (_xDay >= static_cast<int>(_DailyBonusCount.size())) {
    engine::LogWarning("weekly bonus day ", _xDay + 1, " has no reward");
    return;
  }
  const RewardItem& reward = _DailyBonusCount[_xDay];
  if (reward.useItem == EUseItem::NONE) {
    if (getItem) getItem->GetObject().SetActive(false);
    CreditOne(*data, reward);
    if (manager && reward.intValue > 0) manager->GetCoin(reward.intValue);
  } else {
    if (getItem) getItem->ItemClose(kItemCloseDelay);
    CreditOne(*data, reward);
  }
  ShowCollected({reward});
}

// Starts together with the items' own closing wait of 0.7 s, which leaves their animation about
// 0.6 s before the popup closes.
engine::Sequence WeeklyBonusPop::AutoClose() {
  co_await engine::WaitSeconds(kAutoCloseTime);
  OffPopupSetting();
}

// Allows closing without paying; Credit in OffPopupSetting covers a reward still open then.
void WeeklyBonusPop::GetReward() {
  Show(AdsButton, false);
  Show(ConfirmButton, true);
  _backKeyable = true;
}

void WeeklyBonusPop::AnimationEnd() {
  _backKeyable = true;
  GetCoinButton();
}

// Ignored until the show is over, and `closing_` lets it through once, so a back key and the timer
// do not both close the popup.
void WeeklyBonusPop::OffPopupSetting() {
  if (!_backKeyable || closing_) return;
  closing_ = true;
  PlaySound(&SoundManager::ButtonPush);
  if (PopupManager* manager = Manager()) manager->SetNotchHighlight(false);
  Credit();
  if (auto* animator = GetComponent<engine::Animator>())
    animator->SetTrigger("Off");
  else
    DestroySelf();
}

void WeeklyBonusPop::OnAnimationEvent(const std::string& name) {
  if (name == "GetDailyBonus") GetDailyBonus();
  if (name == "GetReward") GetReward();
  if (name == "AnimationEnd") AnimationEnd();
  if (name == "CheckAnimationEnd") CheckAnimationEnd();
}

}  // namespace game
