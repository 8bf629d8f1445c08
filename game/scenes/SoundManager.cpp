/*
 * Plays the music and the effects through audio sources on one persistent object, and ties each
 * effect's name to its field and clip path. Create builds the object, its sources and the paths;
 * Play and PlayBGM then put a clip on a source and start it. Update rewrites the volumes from the
 * player's switches every frame, so a switched-off sound still starts, only at volume zero.
 * PauseBGM and ResumeRGM share musicPaused_, which PlayBGM clears. The free functions look up
 * their instance on each call and do nothing when there is none.
 */
#include "game/scenes/SoundManager.h"

#include "engine/core/World.h"
#include "game/progress/PlayerData.h"

namespace game {
namespace {

// Written to the sources on every frame with player data, so another volume set from outside, such
// as the 1.0 of ToggleManager, lasts only until the next Update.
constexpr float kSwitchedOnVolume = 0.8f;

AudioClip SoundPath(const std::string& name) { return "sound/" + name + ".wav"; }

}  // namespace

// On false `out` is untouched and still holds the defaults, both on, so callers must look at the
// result first.
bool ReadSoundSwitches(SoundSwitches* out) {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return false;
  out->music = data->IsPlayBGM();
  out->effects = data->IsPlaySFX();
  return true;
}

void WriteMusicSwitch(bool on) {
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsPlayBGM(on);
}

void WriteEffectsSwitch(bool on) {
  if (PlayerData* data = PlayerData::GetInstance()) data->SetIsPlaySFX(on);
}

// Takes the field, not a string, so the path is read from the live manager at the moment of the
// call.
void PlaySound(const AudioClip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->*clip);
}

// With sources 0 and 1 busy the search stops at 2; with all of them busy the first live source is
// taken and its sound is replaced.
void SoundManager::Play(const AudioClip& audioClip) {
  if (audioClip.empty()) return;
  engine::AudioSource* chosen = nullptr;
  engine::AudioSource* first = nullptr;
  for (const auto& ref : SFXSource) {
    engine::AudioSource* source = ref.get();
    if (!source) continue;
    if (!first) first = source;
    if (!source->IsPlaying()) {
      chosen = source;
      break;
    }
  }
  if (!chosen) chosen = first;
  if (!chosen) return;
  chosen->SetClip(audioClip);
  chosen->SetLoop(false);
  chosen->Play();
}

void SoundManager::Play(int id) {
  // Tested as a signed number, because a negative id cast to size_t would become a huge index.
  if (id < 0 || id >= static_cast<int>(soundClip.size())) return;
  Play(soundClip[static_cast<size_t>(id)]);
}

void SoundManager::PlayBGM(int id) {
  if (id < 0 || id >= static_cast<int>(sceneBGM.size())) return;
  engine::AudioSource* music = BGMSource.get();
  if (!music) return;
  // Stopping comes before the empty-track test, so choosing an empty track silences the music.
  // Clearing the flag keeps a later ResumeRGM from treating the new track as paused.
  music->Stop();
  musicPaused_ = false;
  const AudioClip& track = sceneBGM[static_cast<size_t>(id)];
  if (track.empty()) return;
  music->SetClip(track);
  music->SetLoop(true);
  music->Play();
}

void SoundManager::PauseBGM() {
  engine::AudioSource* music = BGMSource.get();
  if (!music) return;
  // Only ever raised here: a second pause in a row finds nothing playing and must not lose the
  // mark of the first.
  if (music->IsPlaying()) musicPaused_ = true;
  music->Pause();
}

void SoundManager::ResumeRGM() {
  engine::AudioSource* music = BGMSource.get();
  if (!music || music->IsPlaying()) return;
  if (musicPaused_) {
    music->UnPause();
    musicPaused_ = false;
  }
  // A track stopped rather than paused starts again from its beginning.
  if (!music->IsPlaying()) music->Play();
}

void SoundManager::Update() {
  SoundSwitches switches;
  // Without player data the sources keep the volumes they have.
  if (ReadSoundSwitches(&switches)) {
    if (engine::AudioSource* music = BGMSource.get())
      music->SetVolume(switches.music ? kSwitchedOnVolume : 0.0f);
    for (const auto& ref : SFXSource)
      if (engine::AudioSource* source = ref.get())
        source->SetVolume(switches.effects ? kSwitchedOnVolume : 0.0f);
  }
  // Must come after the switches, which would otherwise turn the music up again. Once the flag
  // drops, the code above restores the volume.
  if (IsAdsTime)
    if (engine::AudioSource* music = BGMSource.get()) music->SetVolume(0.0f);
}

// The position in this table is the number Play(id) takes: IntroSFX is 0, DailyBonus 1, GetCoin 2.
// A new effect belongs at the end, since one in the middle shifts every later number. The name is
// also the clip's file name.
const std::vector<std::pair<const char*, AudioClip SoundManager::*>>& SoundManager::NamedEffects() {
  using S = SoundManager;
  static const std::vector<std::pair<const char*, AudioClip S::*>> effects{
      {"IntroSFX", &S::IntroSFX},
      {"DailyBonus", &S::DailyBonus},
      {"GetCoin", &S::GetCoin},
      {"StarBoxComing", &S::StarBoxComing},
      {"StarBoxClose", &S::StarBoxClose},
      {"StarBoxGetItem", &S::StarBoxGetItem},
      {"Popup", &S::Popup},
      {"Popup_Off", &S::Popup_Off},
      {"PopupShop", &S::PopupShop},
      {"ButtonPush", &S::ButtonPush},
      {"PlayButtonPush", &S::PlayButtonPush},
      {"StageButtonPush", &S::StageButtonPush},
      {"MissionPopupOpen", &S::MissionPopupOpen},
      {"MissionPopupClose", &S::MissionPopupClose},
      {"BlockDestroy", &S::BlockDestroy},
      {"Combo_Nice", &S::Combo_Nice},
      {"Combo_Perfect", &S::Combo_Perfect},
      {"Combo_Fantastic", &S::Combo_Fantastic},
      {"GetStarInPlay", &S::GetStarInPlay},
      {"UseHammer", &S::UseHammer},
      {"ClearFirework", &S::ClearFirework},
      {"ClearBravo", &S::ClearBravo},
      {"ClearStar", &S::ClearStar},
      {"ClearPopup", &S::ClearPopup},
      {"FailPopup", &S::FailPopup},
      {"RouletteSpin", &S::RouletteSpin},
      {"RouletteItem", &S::RouletteItem},
      {"RouletteBravo", &S::RouletteBravo},
      {"Shield", &S::Shield},
      {"Item_0", &S::Item_0},
      {"Item_1", &S::Item_1},
      {"Item_2", &S::Item_2},
      {"ShowClearStar", &S::ShowClearStar},
      {"ShowStar", &S::ShowStar},
      {"Snap", &S::Snap},
      {"PlayerTossBall", &S::PlayerTossBall},
      {"LightningBall", &S::LightningBall},
      {"DropGold", &S::DropGold},
      {"Block_Normal", &S::Block_Normal},
      {"Block_Hard", &S::Block_Hard},
      {"Item_BigBall", &S::Item_BigBall},
      {"Boss_Death", &S::Boss_Death},
      {"Boss_hit", &S::Boss_hit},
      {"Item_FireBall_On", &S::Item_FireBall_On},
      {"Item_FireBall_Off", &S::Item_FireBall_Off},
      {"Item_Missile", &S::Item_Missile},
      {"Drop_Relic", &S::Drop_Relic},
      {"Change_Light", &S::Change_Light},
      {"Wall", &S::Wall},
      {"PlayerDeath", &S::PlayerDeath},
      {"GetLife", &S::GetLife},
      {"LongBar", &S::LongBar},
      {"ShortBar", &S::ShortBar},
      {"Magnetic", &S::Magnetic},
      {"Metal", &S::Metal},
      {"Barricade", &S::Barricade},
      {"MobDeath", &S::MobDeath},
      {"Wood", &S::Wood},
      {"laserCharge", &S::laserCharge},
      {"laser", &S::laser},
      {"reinForce", &S::reinForce},
  };
  return effects;
}

void SoundManager::FillStandardSounds() {
  // A second call must not append the list again.
  soundClip.clear();
  for (const auto& [name, field] : NamedEffects()) {
    this->*field = SoundPath(name);
    soundClip.push_back(this->*field);
  }
  CI = SoundPath("CI");
  sceneBGM = {SoundPath("BGM_Main"), SoundPath("BGM_Game")};
}

SoundManager* SoundManager::Create(engine::World& world, int effectPlayers) {
  engine::Object* holder = world.CreateObject("SoundManager");
  holder->SetDontDestroyOnLoad(true);
  world.BeginBatch();
  // Kept out of the effects list, so that a burst of effects cannot take over the music's source.
  auto* music = holder->AddComponent<engine::AudioSource>();
  music->SetLoop(true);
  std::vector<engine::Ref<engine::AudioSource>> effects;
  for (int i = 0; i < effectPlayers; ++i) effects.emplace_back(holder->AddComponent<engine::AudioSource>());
  auto* sound = holder->AddComponent<SoundManager>();
  sound->BGMSource = music;
  sound->SFXSource = std::move(effects);
  sound->FillStandardSounds();
  world.EndBatch();
  return sound;
}

}  // namespace game
