/*
 * Walks a summoning boss to and fro on the board, has it release mobs at intervals and takes it
 * through damage and death. Patrol is the main loop: it moves the boss, counts down and starts the
 * summon animation, whose events come back through HandleEvent to launch ReleaseMobs and later to
 * let the walk go on. Damaged counts hits and, on the last one, stops both sequences and plays the
 * death animation, which ends in HandleEvent as well. isSummoning_ holds the patrol still, and
 * dead_ decides which skeleton events still count.
 */
#include "game/stage/SummonBossObstacle.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/play/TouchBoard.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"

namespace game {

void SummonBossObstacle::SetAnimator(engine::Animator* a) { animator = a; }

void SummonBossObstacle::Awake() {
  GameBlock::Awake();
  // Start plays and subscribes through the skeleton found here, so the lookup has to come before
  // it.
  if (engine::Object* spine = SpineTransform.get())
    skeletonAnimation = spine->GetComponent<engine::SkeletonAnimation>();
}

void SummonBossObstacle::SettingBlock(const BlockData& data, int MoveProperty) {
  GameBlock::SettingBlock(data, MoveProperty);
  // Fire balls bounce off the boss and count one hit.
  SetFireBallBouns(true);
}

void SummonBossObstacle::Start() {
  // Off its column and onto the board, where it patrols; its place on
  // screen stays.
  if (BlockManager* board = BlockManager::GetInstance())
    if (GetObject().Parent() != board->Board()) GetObject().SetParent(board->Board(), true);
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
    skeleton->SetAnimation(0, idle, true);
    eventSubscription_ = skeleton->SubscribeEvent(
        [this](const engine::TrackEntry& entry, const engine::SkeletonEvent& e) { HandleEvent(entry, e); });
  }
  patrol_ = StartSequence(Patrol());
}

// The event handler captures this, so it must not stay subscribed once the object is gone.
void SummonBossObstacle::OnDestroy() {
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
    skeleton->UnsubscribeEvent(eventSubscription_);
}

float SummonBossObstacle::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

// Without a stage controller the boss is never paused. ReleaseMobs waits on this test alone, while
// Patrol also needs the touch board to have started.
bool SummonBossObstacle::Paused() const {
  StageManager* stage = StageManager::GetInstance();
  return stage && (stage->popupCount() > 0 || !stage->isMoveAble());
}

bool SummonBossObstacle::PlayRuns() const {
  if (Paused()) return false;
  // Without a touch board nothing holds the ball back.
  TouchBoard* touch = TouchBoard::GetInstance();
  return !touch || touch->IsStart();
}

engine::Sequence SummonBossObstacle::Patrol() {
  engine::Object& self = GetObject();
  step_ = {engine::Random::Range(0, 2) == 0 ? -kPatrolStep : kPatrolStep, 0};
  summonTimer_ = engine::Random::Range(summonDelay_Min, summonDelay_Max);
  while (true) {
    co_await engine::NextFrame();
    // The timer below stands still too while play is held or a summon animation runs, so the wait
    // between summons is counted in play time only.
    if (isSummoning_ || !PlayRuns()) continue;
    if (summonTimer_ <= 0) {
      summonTimer_ = engine::Random::Range(summonDelay_Min, summonDelay_Max);
      engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
      // Once the summon animation starts, the patrol waits for its summon_End event, and the mobs
      // come at its summon_Start event.
      if (skeleton && skeleton->SetAnimation(0, summon, false)) {
        isSummoning_ = true;
      } else {
        // Nothing to play: the mobs come at once.
        StopSequence(release_);
        release_ = StartSequence(ReleaseMobs());
      }
      continue;
    }
    // Item mode stretches the wait: at its speed of 0.1, 3 seconds take 30.
    summonTimer_ -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
    const float W = self.Parent() ? self.Parent()->Size().x : 0.0f, w = self.Size().x;
    const float x = self.LocalPosition().x;
    // The direction is set, not flipped, so a boss still past the edge on the next frame keeps
    // heading back. With a parent 700 wide and a boss 200 wide, it turns left beyond x = 500.
    if (x < 0)
      step_ = {kPatrolStep, 0};
    else if (x > W - w)
      step_ = {-kPatrolStep, 0};
    self.SetWorldPosition(self.WorldPosition() + engine::Vec3{step_ * ItemableSpeed(), 0});
  }
}

engine::Sequence SummonBossObstacle::ReleaseMobs() {
  BlockContainer* container = BlockContainer::GetInstance();
  const engine::Template* recipe = container ? container->GetBlockOrNull(EID::MOB) : nullptr;
  engine::Object& self = GetObject();
  // i advances only once a mob is out, so a paused frame costs none of them. Without a pause the
  // whole group appears in one frame.
  for (int i = 0; i < kReleaseCount;) {
    if (Paused()) {
      co_await engine::NextFrame();
      continue;
    }
    engine::Object* parent = self.Parent();
    engine::Object* object = recipe && parent ? GetWorld().Instantiate(*recipe, parent) : nullptr;
    MobObstacle* mob = object ? object->GetComponent<MobObstacle>() : nullptr;
    if (object && !mob) {
      engine::LogError("Mob template '", recipe->name, "' has no MobObstacle; the boss releases none");
      GetWorld().Destroy(object);
      co_return;
    }
    // A missing container, template or parent ends the release without a message.
    if (!mob) co_return;
    const engine::Vec3 at = self.LocalPosition();
    object->SetLocalPosition(engine::Vec2{at.x + kReleaseOffsetX, at.y + kReleaseOffsetY});
    if (engine::Animator* body = mob->GetAnimator()) body->SetTrigger("Summon");
    mob->SettingBlock({EID::MOB, 1, EColor::NONE, 0, 0}, 0);
    object->SetLocalScale(self.LocalScale());
    // Six directions 36 degrees apart, from left through down to right.
    const float a = (36.0f * static_cast<float>(i) + 90.0f) * engine::kDegToRad;
    // i = 0 gives 90 degrees and (-1, 0), i = 1 gives 126 degrees and about (-0.81, -0.59), and i
    // = 5 gives 270 degrees and (1, 0).
    mob->SetMoveForce(engine::Vec2{-std::sin(a), std::cos(a)}.Normalized() * kReleaseSpeed);
    ++i;
  }
  co_await engine::NextFrame();
}

void SummonBossObstacle::HandleEvent(const engine::TrackEntry& /*trackEntry*/,
                                     const engine::SkeletonEvent& e) {
  if (e.name == summon_End) {
    // A late summon event must not put the idle animation over the death animation.
    if (dead_) return;
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) skeleton->SetAnimation(0, idle, true);
    isSummoning_ = false;
  } else if (e.name == summon_Start) {
    if (dead_) return;
    // A release still waiting out a pause is dropped, so two never run side by side.
    StopSequence(release_);
    release_ = StartSequence(ReleaseMobs());
  } else if (e.name == death_End) {
    if (!dead_) return;
    if (engine::Image* gauge = HPGaugeImages.get()) {
      engine::Object& bar = gauge->GetObject();
      (bar.Parent() ? bar.Parent() : &bar)->SetActive(false);
    }
    if (BlockManager* board = BlockManager::GetInstance()) board->BossDeathAnimationEnd();
    // With an animator the object lives on until OnAnimationEvent receives "DeathAnimationEnd";
    // without one it is destroyed here.
    if (engine::Animator* a = animator.get())
      a->SetTrigger("Death");
    else
      DeathAnimationEnd();
  }
}

void SummonBossObstacle::Damaged(bool /*isFire*/) {
  // Several contacts in one frame count as one hit, because the flag is cleared only at the end of
  // the frame.
  if (isDamagedDelay_) return;
  ++totalDamage_;
  PlayStageSound(&SoundManager::Boss_hit);
  FlashHit();
  // Damage rises by one at a time, so the equality test cannot step over BossHP.
  if (totalDamage_ == property.BossHP) {
    dead_ = true;
    isDamagedDelay_ = true;  // for good
    isSummoning_ = false;
    StopSequence(patrol_);
    StopSequence(release_);
    engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
    // The result decides who reports death_End: the skeleton's own event, or the direct call
    // below. dead_ must be set by then, since HandleEvent ignores death_End on a living boss.
    const bool playing = skeleton && skeleton->SetAnimation(0, death, false);
    CreateBurstEffect(EID::BOSS, EColor::NONE, GetBlockCenter());
    BlockManager* board = BlockManager::GetInstance();
    if (board) {
      board->BossDeathAnimationStart();
      // The board lets go of the boss now, while the object itself stays until its death animation
      // is over.
      board->RemoveBlock(this);
    }
    if (StageManager* stage = StageManager::GetInstance()) stage->SetScore(stage->Score() + kDefeatScore);
    StartSequence(DeathSounds());
    // Without a death animation nothing would ever end it.
    if (!playing) HandleEvent({}, engine::SkeletonEvent{death_End, 0, std::nullopt});
  } else {
    isDamagedDelay_ = true;
    StartSequence(ClearDelayAtEndOfFrame());
  }
  // With BossHP 4 the first hit leaves the gauge at 0.75 and the fourth at 0.
  if (engine::Image* gauge = HPGaugeImages.get())
    if (property.BossHP > 0)
      gauge->SetFillAmount(1.0f - static_cast<float>(totalDamage_) / static_cast<float>(property.BossHP));
}

engine::Sequence SummonBossObstacle::ClearDelayAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (!dead_) isDamagedDelay_ = false;
}

engine::Sequence SummonBossObstacle::DeathSounds() {
  for (int i = 0; i < 6; ++i) {
    PlayStageSound(&SoundManager::Boss_Death);
    co_await engine::WaitSeconds(0.3f);
  }
}

void SummonBossObstacle::DeathAnimationEnd() { GetWorld().Destroy(&GetObject()); }

void SummonBossObstacle::OnAnimationEvent(const std::string& name) {
  if (name == "DeathAnimationEnd") DeathAnimationEnd();
}

}  // namespace game
