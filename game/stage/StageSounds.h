#pragma once

#include "game/scenes/SoundManager.h"

namespace game {

// Plays one of the sound manager's named effects; nothing without one.
inline void PlayStageSound(AudioClip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->*clip);
}

}  // namespace game
