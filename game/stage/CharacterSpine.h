#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/stage/Enums.h"

namespace engine {
class Object;
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

namespace game {

// The animated character of the stage screen. It idles, and plays one of
// its one-shot animations (death, continue, clear, fail) when asked; each
// returns to idle at its end event.
class CharacterSpine : public engine::Component {
 public:
  // Names of the animations and of their end events.
  std::string idle = "idle";
  std::string death = "death";
  std::string lifeContinue = "lifeContinue";
  std::string missionClear = "missionClear";
  std::string missionFail = "missionFail";
  std::string death_End = "death_End";
  std::string lifeContinue_End = "lifeContinue_End";
  std::string missionClear_End = "missionClear_End";
  std::string missionFail_End = "missionFail_End";

  void SetSpineTransform(engine::Object* spine) { SpineTransform = spine; }
  engine::SkeletonAnimation* Skeleton() const { return skeletonAnimation.get(); }

  void DeathAnimation();
  void LifeContinueAnimation();
  void MissionClearAnimation();
  void MissionFailAnimation();
  // Plays the one-shot of a state, or idle again.
  void Play(ECharacterAnimation state);
  void HandleEvent(const engine::TrackEntry& trackEntry, const engine::SkeletonEvent& e);
  // The state now playing.
  ECharacterAnimation State() const { return state_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayOnce(const std::string& name, ECharacterAnimation state);

  engine::Ref<engine::Object> SpineTransform;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  int subscription_ = 0;
  ECharacterAnimation state_ = ECharacterAnimation::IDLE;
};

// Cues the character from the stage: a lost ball, a continue, the clear and
// the fail. It watches the stage controller each frame, so the stage logic
// never has to know about it.
class CharacterStageCues : public engine::Component {
 public:
  void SetCharacter(CharacterSpine* character) { character_ = character; }

 protected:
  void Update() override;

 private:
  engine::Ref<CharacterSpine> character_;
  bool seen_ = false;
  bool pause_ = false;
  bool clear_ = false;
  bool lost_ = false;
  bool continueOpen_ = false;
};

}  // namespace game
