#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/GameBlock.h"

namespace engine {
class Animator;
class Image;
class Object;
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

namespace game {

// The boss: a 3 x 6 cell monster drawn by the skeletal animation. It
// patrols left and right along the board, every 8 to 10 seconds of play
// summons a fan of six mobs, and dies at exactly its boss hit points. Its
// mission, and so the clear, completes only when the death animation ends.
class SummonBossObstacle : public GameBlock, public engine::AnimationEventReceiver {
 public:
  // World units per frame along the board.
  static constexpr float kPatrolStep = 0.01f;
  // Where a released mob appears, relative to the boss (board units).
  static constexpr float kReleaseOffsetX = 84.0f;
  static constexpr float kReleaseOffsetY = -230.0f;
  static constexpr int kReleaseCount = 6;
  static constexpr float kReleaseSpeed = 0.01f;
  static constexpr int kDefeatScore = 5000;

  float summonDelay_Min = 8.0f;
  float summonDelay_Max = 10.0f;
  // Names of the skeletal animations and of their events.
  std::string idle = "idle";
  std::string summon = "summon";
  std::string death = "death";
  std::string summon_Start = "summon_Start";
  std::string summon_End = "summon_End";
  std::string death_End = "death_End";

  void SettingBlock(const BlockData& data, int MoveProperty) override;
  // The boss has no hit-point pictures.
  void ApplyImage() override {}
  // One hit, at most one per frame; fire and big balls make no difference.
  void Damaged(bool isFire) override;
  void BigBallDamaged(bool isFire) override { Damaged(isFire); }
  void BigBallDamaged_Master(bool isFire) override { Damaged(isFire); }
  // Reacts to the skeletal animation's events by name.
  void HandleEvent(const engine::TrackEntry& trackEntry, const engine::SkeletonEvent& e);
  // Removes the boss; called by its "Death" animation when it ends.
  void DeathAnimationEnd();
  // The "Death" animation ends with the event "DeathAnimationEnd".
  void OnAnimationEvent(const std::string& name) override;
  // 0.1 in item mode, else 1 (also without a stage controller).
  float ItemableSpeed() const;

  int TotalDamage() const { return totalDamage_; }
  bool IsSummoning() const { return isSummoning_; }
  bool IsDead() const { return dead_; }
  float SummonTimer() const { return summonTimer_; }
  engine::Vec2 PatrolStep() const { return step_; }

  // Set by the template.
  void SetSpineTransform(engine::Object* spine) { SpineTransform = spine; }
  void SetHPGauge(engine::Image* fill) { HPGaugeImages = fill; }
  engine::Image* HPGauge() const { return HPGaugeImages.get(); }
  // Its own animation controller, which plays "Death".
  void SetAnimator(engine::Animator* a);
  engine::SkeletonAnimation* Skeleton() const { return skeletonAnimation.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Play runs: no pausing popup, the guide has ended and the ball is launched.
  bool PlayRuns() const;
  bool Paused() const;
  engine::Sequence Patrol();
  engine::Sequence ReleaseMobs();
  engine::Sequence ClearDelayAtEndOfFrame();
  engine::Sequence DeathSounds();

  engine::Ref<engine::Object> SpineTransform;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Image> HPGaugeImages;
  engine::Ref<engine::Animator> animator;
  int eventSubscription_ = 0;
  int totalDamage_ = 0;
  bool isSummoning_ = false;
  bool isDamagedDelay_ = false;
  bool dead_ = false;
  float summonTimer_ = 0;
  engine::Vec2 step_;
  engine::SequenceId patrol_ = 0;
  engine::SequenceId release_ = 0;
};

}  // namespace game
