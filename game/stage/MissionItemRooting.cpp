/*
 * Flies an icon to its target along one curve per axis and reports the landing once. StartAnim
 * stores target and duration, then either fires a showing trigger, whose event calls MovingStart,
 * or calls it directly. Update moves the icon until the time is up and passes to Land, which
 * finishes a life at once but lets an animator close any other icon first. MovingEnd tells the
 * stage or the board.
 */
#include "game/stage/MissionItemRooting.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"

namespace game {

FlightCurve::FlightCurve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void FlightCurve::SetKeys(std::vector<CurveKey> keys) {
  keys_ = std::move(keys);
  // Evaluate searches for its segment by ascending time; keys with equal times keep the order
  // given.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float FlightCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The time lies strictly between the first and last key here, so the search ends inside the
  // list.
  size_t i = 1;
  while (keys_[i].time < time) ++i;
  const CurveKey& a = keys_[i - 1];
  const CurveKey& b = keys_[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (time - a.time) / span, s2 = s * s, s3 = s2 * s;
  // Slopes are per second but s runs from 0 to 1, so they are scaled by the span: 6 per second
  // over 0.8 s gives 4.8.
  const float m0 = a.outTangent * span, m1 = b.inTangent * span;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * m1;
}

void MissionItemRooting::SetImage(engine::Image* image) { _mImage = image; }

void MissionItemRooting::SetAnimator(engine::Animator* animator) { animator_ = animator; }

void MissionItemRooting::StartAnim(const std::string& sprite, engine::Vec2 StartPosition,
                                   engine::Vec2 EndPosition, int index, int Type, float MoveTime) {
  if (engine::Image* image = _mImage.get()) {
    image->SetPicture(sprite);
    image->SetEnabled(true);
  }
  start_ = StartPosition;
  end_ = EndPosition;
  _moveTime = MoveTime;
  _index = index;
  engine::Object& self = GetObject();
  self.SetWorldPosition(engine::Vec3(StartPosition, self.WorldPosition().z));
  const char* trigger = "Oscillate";
  if (Type == 0) {
    trigger = "Normal";
    _moveTime = std::max(_moveTime, 1.0f);
  } else if (Type == 2) {
    trigger = "Picture";
  }
  if (engine::Animator* animator = animator_.get())
    animator->SetTrigger(trigger);
  else
    MovingStart();
}

void MissionItemRooting::MovingStart() {
  const float T = _moveTime;
  // Reads the present position again, since the icon may have moved during the showing animation.
  const engine::Vec2 S = GetObject().WorldPosition().xy(), E = end_;
  start_ = S;
  // The x slopes start towards the target and end pointing back, so the icon passes the target
  // slightly and returns to it.
  const bool leftwards = S.x > E.x;
  _ItemRootingPosition_X.SetKeys(
      {{0, S.x, 0, leftwards ? -6.0f : 6.0f}, {T, E.x, leftwards ? 2.0f : -2.0f, 0}});
  // A small bounce away from the target first.
  _ItemRootingPosition_Y.SetKeys(
      {{0, S.y, 0, 0}, {0.25f * T, S.y + (S.y - E.y) * 0.15f, 0, 0}, {T, E.y, 0, 0}});
  t_ = 0;
  flying_ = true;
}

void MissionItemRooting::Update() {
  if (!flying_) return;
  t_ += GetWorld().GetTime().DeltaTime();
  engine::Object& self = GetObject();
  if (t_ >= _moveTime) {
    self.SetWorldPosition(engine::Vec3(end_, self.WorldPosition().z));
    Land();
    return;
  }
  self.SetWorldPosition(engine::Vec3(_ItemRootingPosition_X.Evaluate(t_), _ItemRootingPosition_Y.Evaluate(t_),
                                     self.WorldPosition().z));
  // An empty curve evaluates to 0 and would shrink the icon to nothing, so without keys the scale
  // is left alone.
  if (!_ItemRootingScale.Keys().empty()) {
    const float s = _ItemRootingScale.Evaluate(t_);
    self.SetLocalScale({s, s, 1});
    if (engine::Image* image = _mImage.get())
      if (&image->GetObject() != &self) image->GetObject().SetLocalScale({s, s, 1});
  }
}

void MissionItemRooting::Land() {
  flying_ = false;
  landed_ = true;
  if (_index == kLife) {
    MovingEnd();
    PlayStageSound(&SoundManager::GetLife);
    GetWorld().Destroy(&GetObject());
    return;
  }
  if (engine::Animator* animator = animator_.get()) {
    // The icon stays until the closing animation sends its events; OnAnimationEvent then reports
    // and destroys it.
    animator->SetTrigger("End");
    return;
  }
  MovingEnd();
  GetWorld().Destroy(&GetObject());
}

void MissionItemRooting::MovingEnd() {
  // Reported once, however the closing animation is made.
  if (ended_) return;
  ended_ = true;
  if (_index == kLife) {
    if (StageManager* stage = StageManager::GetInstance())
      stage->SetLifeAnimation(stage->LifeAnimation() - 1);
  } else if (_index == kRelic) {
    if (BlockManager* board = BlockManager::GetInstance()) board->RelicDropEnd();
  }
}

void MissionItemRooting::OnAnimationEvent(const std::string& name) {
  if (name == "MovingStart") {
    MovingStart();
  } else if (name == "MovingEnd") {
    MovingEnd();
  } else if (name == "Remove") {
    // Reports here too, in case no MovingEnd event came before; ended_ makes a repeated call do
    // nothing.
    MovingEnd();
    GetWorld().Destroy(&GetObject());
  }
}

}  // namespace game
