/*
 * Drives the stage character's animations. CharacterSpine loops the idle animation, plays a
 * one-shot on request over the same track, and returns to idle when that animation's end event
 * arrives. CharacterStageCues makes the requests: it polls the stage and the balls each frame,
 * compares them with the values kept from the frame before, and reacts to the changes.
 */
#include "game/stage/CharacterSpine.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "game/play/BallManager.h"
#include "game/stage/StageManager.h"

namespace game {

void CharacterSpine::Start() {
  if (engine::Object* spine = SpineTransform.get())
    skeletonAnimation = spine->GetComponent<engine::SkeletonAnimation>();
  engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
  // Without a skeleton nothing is subscribed, and later PlayOnce calls do nothing.
  if (!skeleton) return;
  skeleton->SetAnimation(0, idle, true);
  subscription_ = skeleton->SubscribeEvent(
      [this](const engine::TrackEntry& entry, const engine::SkeletonEvent& e) { HandleEvent(entry, e); });
}

void CharacterSpine::OnDestroy() {
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
    skeleton->UnsubscribeEvent(subscription_);
}

void CharacterSpine::PlayOnce(const std::string& name, ECharacterAnimation state) {
  engine::SkeletonAnimation* skeleton = skeletonAnimation.get();
  // The state changes only if the skeleton accepts the animation, so an unknown name leaves the
  // old state in place.
  if (skeleton && skeleton->SetAnimation(0, name, false)) state_ = state;
}

void CharacterSpine::DeathAnimation() { PlayOnce(death, ECharacterAnimation::DEATH); }
void CharacterSpine::LifeContinueAnimation() { PlayOnce(lifeContinue, ECharacterAnimation::CONTINUE); }
void CharacterSpine::MissionClearAnimation() { PlayOnce(missionClear, ECharacterAnimation::MISSION_CLEAR); }
void CharacterSpine::MissionFailAnimation() { PlayOnce(missionFail, ECharacterAnimation::MISSION_FAIL); }

void CharacterSpine::Play(ECharacterAnimation state) {
  switch (state) {
    case ECharacterAnimation::DEATH:
      DeathAnimation();
      break;
    case ECharacterAnimation::CONTINUE:
      LifeContinueAnimation();
      break;
    case ECharacterAnimation::MISSION_CLEAR:
      MissionClearAnimation();
      break;
    case ECharacterAnimation::MISSION_FAIL:
      MissionFailAnimation();
      break;
    // Idle loops and has no end event to wait for, so it does not go through PlayOnce.
    case ECharacterAnimation::IDLE:
      if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
        skeleton->SetAnimation(0, idle, true);
      state_ = ECharacterAnimation::IDLE;
      break;
  }
}

// Events other than the four end events are ignored, so a clip may carry further events without
// being cut short.
void CharacterSpine::HandleEvent(const engine::TrackEntry& /*trackEntry*/, const engine::SkeletonEvent& e) {
  if (e.name != death_End && e.name != lifeContinue_End && e.name != missionClear_End &&
      e.name != missionFail_End)
    return;
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) skeleton->SetAnimation(0, idle, true);
  state_ = ECharacterAnimation::IDLE;
}

void CharacterStageCues::Update() {
  CharacterSpine* character = character_.get();
  StageManager* stage = StageManager::GetInstance();
  BallManager* balls = BallManager::GetInstance();
  if (!character || !stage) return;
  const bool pause = balls && balls->IsDeathPauseRunning();
  const int ballCount = balls ? balls->GetBallCount() : 0;
  const bool clear = stage->IsClear(), lost = stage->IsLost();
  // A continue offer is open while no life is left and no ball is in play.
  const bool continueOpen = stage->Life() < 0 && ballCount == 0 && !lost;
  // The first pass only records the values; a condition that already holds then is not taken for a
  // change.
  if (seen_) {
    // At most one animation starts per frame, in this order of priority: clear, lost, death pause,
    // continue. The first three react when their flag turns on, the last when the offer closes
    // with a ball in play.
    if (clear && !clear_)
      character->MissionClearAnimation();
    else if (lost && !lost_)
      character->MissionFailAnimation();
    else if (pause && !pause_)
      character->DeathAnimation();
    else if (continueOpen_ && !continueOpen && ballCount > 0)
      character->LifeContinueAnimation();
  }
  // Stored after the comparisons, which need the previous frame's values.
  seen_ = true;
  clear_ = clear;
  lost_ = lost;
  pause_ = pause;
  continueOpen_ = continueOpen;
}

}  // namespace game
