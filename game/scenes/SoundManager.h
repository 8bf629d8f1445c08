#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/scenes/Singleton.h"

namespace engine {
class World;
}

namespace game {

// A sound: the content-relative path of a clip ("sound/Popup.wav"); empty is no sound.
using AudioClip = std::string;

// Plays one music track at a time and short effects on a fixed pool of
// players. Lives on a persistent object for the whole run; each frame it sets
// the volumes from the player's music and effect switches.
class SoundManager : public Singleton<SoundManager> {
 public:
  // While set (an advertisement is showing) the music is silent.
  bool IsAdsTime = false;
  // Played with the logo animation.
  AudioClip CI;
  engine::Ref<engine::AudioSource> BGMSource;
  // Music tracks by number: 0 the map's, 1 a stage's.
  std::vector<AudioClip> sceneBGM;
  std::vector<engine::Ref<engine::AudioSource>> SFXSource;
  // Effects by number, for Play(id).
  std::vector<AudioClip> soundClip;

  // The named effects; callers pass the field itself to Play.
  AudioClip IntroSFX, DailyBonus, GetCoin, StarBoxComing, StarBoxClose, StarBoxGetItem, Popup, Popup_Off,
      PopupShop, ButtonPush, PlayButtonPush, StageButtonPush, MissionPopupOpen, MissionPopupClose,
      BlockDestroy, Combo_Nice, Combo_Perfect, Combo_Fantastic, GetStarInPlay, UseHammer, ClearFirework,
      ClearBravo, ClearStar, ClearPopup, FailPopup, RouletteSpin, RouletteItem, RouletteBravo, Shield, Item_0,
      Item_1, Item_2, ShowClearStar, ShowStar, Snap, PlayerTossBall, LightningBall, DropGold, Block_Normal,
      Block_Hard, Item_BigBall, Boss_Death, Boss_hit, Item_FireBall_On, Item_FireBall_Off, Item_Missile,
      Drop_Relic, Change_Light, Wall, PlayerDeath, GetLife, LongBar, ShortBar, Magnetic, Metal, Barricade,
      MobDeath, Wood, laserCharge, laser, reinForce;

  // Once, on the first effect player that is free, else on the first one
  // (effects never queue; a new one may cut into the oldest). An empty sound
  // is ignored.
  void Play(const AudioClip& audioClip);
  // soundClip[id]; an id outside the list is ignored.
  void Play(int id);
  // Stops the music and starts track id, looping; an id outside sceneBGM is
  // ignored and the current music keeps playing.
  void PlayBGM(int id);
  void PauseBGM();
  // Plays the music again when it is not playing (from where it paused).
  void ResumeRGM();

  // The named effects in their fixed order, each with its field.
  static const std::vector<std::pair<const char*, AudioClip SoundManager::*>>& NamedEffects();
  // Points every named effect, `CI`, `sceneBGM` and `soundClip` at the
  // rendered clips in content/sound/.
  void FillStandardSounds();
  // The persistent "SoundManager" object: a music player, `effectPlayers`
  // effect players and the standard sounds.
  static SoundManager* Create(engine::World& world, int effectPlayers = 6);

 protected:
  void Update() override;

 private:
  bool musicPaused_ = false;
};

// Plays a named effect (`&SoundManager::Popup`) when the sound manager runs.
void PlaySound(const AudioClip SoundManager::*clip);

// The player's music and effect switches, read and written in this one place.
struct SoundSwitches {
  bool music = true;
  bool effects = true;
};
// False when there is no player data (the switches are unknown).
bool ReadSoundSwitches(SoundSwitches* out);
void WriteMusicSwitch(bool on);
void WriteEffectsSwitch(bool on);

}  // namespace game
