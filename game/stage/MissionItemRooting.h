#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

// A key of a flight curve: value and slopes (per second) on either side.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A smooth curve through its keys (cubic Hermite segments); before the
// first key it holds the first value, after the last key the last one.
class FlightCurve {
 public:
  FlightCurve() = default;
  explicit FlightCurve(std::vector<CurveKey> keys);
  void SetKeys(std::vector<CurveKey> keys);
  const std::vector<CurveKey>& Keys() const { return keys_; }
  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> keys_;
};

// The pickup flight: a small icon that swoops from where something was
// gained to its place in the header (a relic to its mission slot, a life to
// its life icon). Its animator plays "Normal", "Picture" or "Oscillate" to
// show it; that animation starts the flight (event "MovingStart"). A relic
// closes with "End", whose animation reports the landing ("MovingEnd") and
// removes the icon ("Remove"). Without an animator the flight starts at
// once and lands without the closing animation.
class MissionItemRooting : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr int kRelic = 0;
  static constexpr int kLife = 1;

  // Set by the template.
  void SetImage(engine::Image* image);
  void SetAnimator(engine::Animator* animator);
  void SetScaleCurve(FlightCurve curve) { _ItemRootingScale = std::move(curve); }

  // Shows `sprite`, puts the icon at StartPosition (world) and plays the
  // showing animation of Type: 0 "Normal" (the flight then takes at least
  // 1 s), 2 "Picture", any other "Oscillate".
  void StartAnim(const std::string& sprite, engine::Vec2 StartPosition, engine::Vec2 EndPosition, int index,
                 int Type, float MoveTime);
  // Builds the flight curves and starts the flight.
  void MovingStart();
  // The icon has landed: a life lights up its header icon, a relic counts
  // in its mission label.
  void MovingEnd();

  void OnAnimationEvent(const std::string& name) override;

  float MoveTime() const { return _moveTime; }
  int Index() const { return _index; }
  bool IsFlying() const { return flying_; }
  bool HasLanded() const { return landed_; }
  const FlightCurve& CurveX() const { return _ItemRootingPosition_X; }
  const FlightCurve& CurveY() const { return _ItemRootingPosition_Y; }

 protected:
  void Update() override;

 private:
  void Land();

  engine::Ref<engine::Image> _mImage;
  engine::Ref<engine::Animator> animator_;
  FlightCurve _ItemRootingPosition_X;
  FlightCurve _ItemRootingPosition_Y;
  FlightCurve _ItemRootingScale;
  float _moveTime = 0.8f;
  int _index = 0;
  engine::Vec2 start_;
  engine::Vec2 end_;
  float t_ = 0;
  bool flying_ = false;
  bool landed_ = false;
  bool ended_ = false;
};

}  // namespace game
