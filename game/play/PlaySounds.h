#pragma once

#include "game/scenes/SoundManager.h"

namespace game {

// Plays one of the sound manager's named effects; silent in a scene
// without a sound manager.
inline void PlayItemClip(AudioClip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->*clip);
}

}  // namespace game
