// Sound through SDL_mixer: each voice owns one mixer channel, one-shots share
// a pool of the others. Long clips (the music) stream from their file through
// the mixer's one music stream instead of being decoded whole.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/backend/Backend.h"
#include "engine/backend/common/SoundFile.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// The pool starts with this many channels and grows by as many whenever each of them is busy.
constexpr int kOneShotPoolStep = 8;
// Voice channels and one-shot channels count together against this limit. The pool grows by a
// whole step or not at all, so with 249 channels it is stuck (257 is too many) while CreateVoice
// can still add single ones.
constexpr int kMaxChannels = 256;

// Clamping comes before scaling, so a product above 1 is just full volume: on the mixer's 0 to 128
// scale 0.5 gives 64 and 1.5 gives 128.
int MixerVolume(float volume) { return int(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)); }

// The mixer converts a clip to the device's format in a buffer sized for the
// worst case of every conversion step (16 times a mono 22 kHz file at
// 44.1 kHz stereo); the sound itself fills a quarter of it, and the rest
// would stay resident for as long as the clip is loaded.
void FitToSound(Mix_Chunk* chunk) {
  // A chunk that does not own its buffer must not have it reallocated, and a resize to zero bytes
  // could free it.
  if (!chunk->allocated || chunk->alen == 0) return;
  // When the realloc fails the old buffer is still valid, and the chunk simply keeps it.
  if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
}

// The file as a stream when it lasts at least `fromSeconds`, else null.
Mix_Music* OpenStream(const std::string& file, float fromSeconds, float& seconds) {
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  Mix_Music* music = Mix_LoadMUS(file.c_str());
  if (!music) return nullptr;
  // The duration is negative when the mixer cannot tell it, which falls below a positive threshold
  // and sends the clip to whole decoding. `seconds` is written for rejected clips too, but
  // ClipLength reads it only for streamed ones.
  seconds = float(Mix_MusicDuration(music));
  if (seconds >= fromSeconds) return music;
  Mix_FreeMusic(music);
#else
  (void)file, (void)fromSeconds, (void)seconds;  // no Mix_MusicDuration to tell a long clip
#endif
  return nullptr;
}

// Voices, clips and mixer channels are referred to by index into voices_, clips_ and channels_. A
// voice can sound in three ways: on its own channel, through the single music stream while
// streamVoice_ names it, and through pool channels whose owner it is. Stop, Pause, Resume and
// SetVolume therefore have to reach all three. With no device, calls are handed to silent_
// instead.
class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend(std::string contentDir, float streamFromSeconds)
      : contentDir_(std::move(contentDir)), streamFromSeconds_(streamFromSeconds) {}
  ~SdlAudioBackend() override { Close(); }

  bool Open() override;
  void Close() override;
  bool IsSilent() const override { return !mixerOpen_; }
  int LoadClip(const std::string& path) override;
  float ClipLength(int clip) const override;
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void Play(int voice, int clip, bool loop) override;
  void PlayOneShot(int voice, int clip, float volumeScale) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float realSeconds) override;

 private:
  struct Voice {
    bool alive = false;
    int channel = -1;
    float volume = 1;
  };
  struct Clip {
    // Kept after loading so that ChunkOf can still decode a streamed clip when it is needed as a
    // chunk.
    std::string file;
    Mix_Music* music = nullptr;  // streamed
    Mix_Chunk* chunk = nullptr;  // decoded whole (a streamed clip only when the stream is taken)
    float seconds = 0;
  };
  // What each mixer channel is for.
  struct Channel {
    // False for a voice's own channel, even while it waits in freeVoiceChannels_, which keeps
    // PlayOneShot from taking it.
    bool oneShot = false;
    int owner = -1;  // the voice using the channel, or whose one-shot it plays
    // The one-shot's own volume factor, kept so that SetVolume can recompute the product with the
    // voice's volume.
    float scale = 1;
  };

  bool Usable(const char* what) const;
  Voice* VoiceAt(int voice, const char* what);
  const Voice* VoiceAt(int voice, const char* what) const;
  Clip* ClipAt(int clip, const char* what);
  const Clip* ClipAt(int clip, const char* what) const;
  Mix_Chunk* ChunkOf(Clip& clip);
  // The voice the music stream plays for, if it plays (or is paused) at all.
  bool HasStream(int voice) const;
  void StopStream(int voice);
  bool GrowChannels(int count);
  template <typename F>
  void ForOneShots(int voice, F f);

  std::string contentDir_;
  float streamFromSeconds_;
  bool mixerOpen_ = false;
  // When no device could be opened, state is still kept so that the game
  // behaves the same.
  std::unique_ptr<AudioBackend> silent_;
  // Failed loads are kept as -1, so a missing or unreadable file is looked for once per path until
  // Close.
  std::map<std::string, int> clipIds_;
  std::vector<Clip> clips_;
  // Stays set after the music has ended by itself, so it says who used the stream last; HasStream
  // also asks the mixer whether it is still in use.
  int streamVoice_ = -1;
  std::vector<Voice> voices_;
  // The index is the mixer's channel number, so this must grow in step with Mix_AllocateChannels.
  std::vector<Channel> channels_;
  std::vector<int> freeVoiceChannels_;
  int frequency_ = MIX_DEFAULT_FREQUENCY;
  int bytesPerFrame_ = 4;
};

bool SdlAudioBackend::Open() {
  if (mixerOpen_) return true;
  if (silent_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
      mixerOpen_ = true;
    } else {
      LogDebug("audio: Mix_OpenAudio failed: ", Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else {
    LogDebug("audio: SDL audio did not start: ", SDL_GetError());
  }
  // From here on silent_ answers, and a further Open returns false without trying the device again
  // until Close has dropped it.
  if (!mixerOpen_) {
    Log::Once(LogLevel::Warning, "audio.nodevice", "no audio device: the game runs silently");
    silent_ = CreateSilentAudioBackend();
    silent_->Open();
    return false;
  }
  // SDL_mixer stamps a paused channel with SDL_GetTicks() and reads a stamp
  // of 0 as "not paused": a pause in the first millisecond of SDL's clock
  // would be lost, so the clock is let past it.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  int channels = 2;
  Uint16 format = MIX_DEFAULT_FORMAT;
  // Decoded chunks are in the device's actual format, so ClipLength must divide by what the mixer
  // reports: 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
  Mix_QuerySpec(&frequency_, &format, &channels);
  bytesPerFrame_ = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * channels);
  // The mixer opens with channels of its own. Dropping them lets GrowChannels create the mixer's
  // channels and their entries in channels_ together, so that the indexes agree.
  Mix_AllocateChannels(0);
  channels_.clear();
  GrowChannels(kOneShotPoolStep);
  return true;
}

void SdlAudioBackend::Close() {
  if (silent_) {
    silent_->Close();
    silent_.reset();
  }
  if (mixerOpen_) {
    // Everything is halted before the clips are freed, since the mixer would otherwise read from
    // freed sound, and the clips go before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Clip& clip : clips_) {
      if (clip.chunk) Mix_FreeChunk(clip.chunk);
      if (clip.music) Mix_FreeMusic(clip.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen_ = false;
  }
  // Clip and voice ids handed out earlier mean nothing after this, and a later Open starts from
  // empty tables.
  clipIds_.clear();
  clips_.clear();
  streamVoice_ = -1;
  voices_.clear();
  channels_.clear();
  freeVoiceChannels_.clear();
}

// Used by the calls that load, create or start something, which warn once per call name; the
// others do nothing on a closed back end without a warning.
bool SdlAudioBackend::Usable(const char* what) const {
  if (mixerOpen_) return true;
  Log::Once(LogLevel::Warning, std::string("audio.closed.") + what,
            std::string("audio: ") + what + " before the audio back end is open");
  return false;
}

SdlAudioBackend::Voice* SdlAudioBackend::VoiceAt(int voice, const char* what) {
  return const_cast<Voice*>(static_cast<const SdlAudioBackend*>(this)->VoiceAt(voice, what));
}

// The pointer leads into voices_ and holds only until CreateVoice next grows that vector.
// Destroyed voices fail the `alive` test even though their slot still exists.
const SdlAudioBackend::Voice* SdlAudioBackend::VoiceAt(int voice, const char* what) const {
  if (voice >= 0 && voice < int(voices_.size()) && voices_[voice].alive) return &voices_[voice];
  Log::Once(LogLevel::Warning, std::string("audio.voice.") + what,
            std::string("audio: ") + what + " on voice " + std::to_string(voice) + ", which does not exist");
  return nullptr;
}

SdlAudioBackend::Clip* SdlAudioBackend::ClipAt(int clip, const char* what) {
  return const_cast<Clip*>(static_cast<const SdlAudioBackend*>(this)->ClipAt(clip, what));
}

const SdlAudioBackend::Clip* SdlAudioBackend::ClipAt(int clip, const char* what) const {
  if (clip >= 0 && clip < int(clips_.size())) return &clips_[clip];
  // LoadClip answers -1 for a sound it could not load and has warned already, so -1 passes here
  // without a second message.
  if (clip != -1) {
    Log::Once(
        LogLevel::Warning, std::string("audio.clip.") + what,
        std::string("audio: ") + what + " with clip " + std::to_string(clip) + ", which does not exist");
  }
  return nullptr;
}

// Decodes a streamed clip the first time it is needed as a chunk and keeps the result in the clip,
// so later calls cost nothing. A failure is not remembered: the next call tries the file again,
// but the warning appears once.
Mix_Chunk* SdlAudioBackend::ChunkOf(Clip& clip) {
  if (!clip.chunk) {
    clip.chunk = Mix_LoadWAV(clip.file.c_str());
    if (clip.chunk) {
      FitToSound(clip.chunk);
    } else {
      Log::Once(LogLevel::Warning, "audio.unreadable:" + clip.file,
                "cannot read sound \"" + clip.file + "\": " + Mix_GetError());
    }
  }
  return clip.chunk;
}

bool SdlAudioBackend::HasStream(int voice) const {
  return streamVoice_ == voice && (Mix_PlayingMusic() || Mix_PausedMusic());
}

void SdlAudioBackend::StopStream(int voice) {
  // The check keeps one voice from halting music that another voice is playing.
  if (streamVoice_ != voice) return;
  Mix_HaltMusic();
  streamVoice_ = -1;
}

// Adds all `count` channels or none, so on false the caller's indexes and the mixer are unchanged.
bool SdlAudioBackend::GrowChannels(int count) {
  int total = int(channels_.size()) + count;
  if (total > kMaxChannels) return false;
  Mix_AllocateChannels(total);
  for (int i = 0; i < count; ++i) {
    Channel c;
    c.oneShot = true;
    channels_.push_back(c);
  }
  return true;
}

template <typename F>
void SdlAudioBackend::ForOneShots(int voice, F f) {
  // Mix_Playing is also true for a paused channel, which is how Resume finds the one-shots that
  // Pause held. It also filters out finished ones, whose owner is left standing until the channel
  // is used again.
  for (int ch = 0; ch < int(channels_.size()); ++ch) {
    if (channels_[ch].oneShot && channels_[ch].owner == voice && Mix_Playing(ch)) f(ch, channels_[ch]);
  }
}

int SdlAudioBackend::LoadClip(const std::string& path) {
  if (silent_) {
    // Only clips that exist get an id, as with a device.
    bool found = !FindSoundFile(contentDir_, path).empty();
    if (!found) {
      Log::Once(LogLevel::Warning, "audio.missing:" + path, "missing sound \"" + path + "\"");
      return -1;
    }
    return silent_->LoadClip(path);
  }
  if (!Usable("LoadClip")) return -1;
  // A remembered failure returns -1 here as well, without touching the disk.
  auto known = clipIds_.find(path);
  if (known != clipIds_.end()) return known->second;

  std::string file = FindSoundFile(contentDir_, path);
  int id = -1;
  if (file.empty()) {
    Log::Once(LogLevel::Warning, "audio.missing:" + path,
              "missing sound \"" + path + "\" (looked in \"" + contentDir_ + "\")");
  } else {
    Clip clip;
    clip.file = file;
    clip.music = OpenStream(file, streamFromSeconds_, clip.seconds);
    // Reached when the clip is too short to stream or cannot be opened as a stream, so a failed
    // stream alone does not lose the sound.
    if (!clip.music && (clip.chunk = Mix_LoadWAV(file.c_str()))) FitToSound(clip.chunk);
    if (clip.music || clip.chunk) {
      id = int(clips_.size());
      clips_.push_back(std::move(clip));
    } else {
      Log::Once(LogLevel::Warning, "audio.unreadable:" + path,
                "cannot read sound \"" + file + "\": " + Mix_GetError());
    }
  }
  clipIds_[path] = id;
  return id;
}

float SdlAudioBackend::ClipLength(int clip) const {
  if (silent_) return silent_->ClipLength(clip);
  if (!mixerOpen_) return 0;
  const Clip* c = ClipAt(clip, "ClipLength");
  if (!c) return 0;
  // A streamed clip may have no chunk to measure, so its stream's duration is used.
  if (c->music) return c->seconds;
  if (!c->chunk || frequency_ <= 0) return 0;
  // At 44100 Hz and 4 bytes a frame, 176400 bytes are 44100 frames, or one second.
  return float(c->chunk->alen) / float(bytesPerFrame_) / float(frequency_);
}

int SdlAudioBackend::CreateVoice() {
  if (silent_) return silent_->CreateVoice();
  if (!Usable("CreateVoice")) return -1;
  int channel;
  // Channels of destroyed voices are used first, so creating and destroying voices in turn does
  // not use up the limit.
  if (!freeVoiceChannels_.empty()) {
    channel = freeVoiceChannels_.back();
    freeVoiceChannels_.pop_back();
  } else {
    if (int(channels_.size()) >= kMaxChannels) {
      Log::Once(LogLevel::Error, "audio.voices", "audio: out of mixer channels for new voices");
      return -1;
    }
    // The new channel goes after whatever exists, so voice and pool channels may be mixed in any
    // order; `oneShot` tells them apart, not the index.
    channel = int(channels_.size());
    Mix_AllocateChannels(channel + 1);
    channels_.push_back(Channel());
  }
  channels_[channel] = Channel();
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MIX_MAX_VOLUME);
  // The lowest dead slot is reused, so an id must be forgotten once its voice is destroyed: it may
  // soon name another voice.
  auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive; });
  int id = int(slot - voices_.begin());
  if (slot == voices_.end()) voices_.emplace_back();
  voices_[id] = Voice{true, channel, 1.0f};
  channels_[channel].owner = id;
  return id;
}

void SdlAudioBackend::DestroyVoice(int voice) {
  if (silent_) return silent_->DestroyVoice(voice);
  if (!mixerOpen_) return;
  Voice* v = VoiceAt(voice, "DestroyVoice");
  if (!v) return;
  // Must come while the voice is still alive, as Stop looks it up again. It also silences the
  // voice's one-shots and stream, which would otherwise go on under an id that can be given out
  // anew.
  Stop(voice);
  channels_[v->channel].owner = -1;
  freeVoiceChannels_.push_back(v->channel);
  *v = Voice();
}

void SdlAudioBackend::Play(int voice, int clip, bool loop) {
  if (silent_) return silent_->Play(voice, clip, loop);
  if (!Usable("Play")) return;
  Voice* v = VoiceAt(voice, "Play");
  if (!v) return;
  Clip* c = ClipAt(clip, "Play");
  // Happens before the clip is checked, so playing an absent clip still ends the voice's previous
  // sound; its one-shots go on.
  Mix_HaltChannel(v->channel);
  // The music stream plays one clip at a time: a second long clip playing at
  // once is decoded whole.
  bool streamTaken = streamVoice_ != voice && streamVoice_ >= 0 && HasStream(streamVoice_);
  if (c && c->music && !streamTaken) {
    Mix_HaltMusic();
    streamVoice_ = voice;
    Mix_VolumeMusic(MixerVolume(v->volume));
    // Looping happens inside the stream's decoder, with no gap.
    if (Mix_PlayMusic(c->music, loop ? -1 : 0) < 0) {
      Log::Once(LogLevel::Warning, "audio.play", std::string("audio: cannot play a clip: ") + Mix_GetError());
    }
    return;
  }
  // On the chunk path the voice may still hold the stream from an earlier Play; left running, both
  // would sound together.
  StopStream(voice);
  Mix_Chunk* chunk = c ? ChunkOf(*c) : nullptr;
  if (!chunk) return;
  // Set before the start so that the first samples already have the right volume.
  Mix_Volume(v->channel, MixerVolume(v->volume));
  if (Mix_PlayChannel(v->channel, chunk, loop ? -1 : 0) < 0) {
    Log::Once(LogLevel::Warning, "audio.play", std::string("audio: cannot play a clip: ") + Mix_GetError());
  }
}

void SdlAudioBackend::PlayOneShot(int voice, int clip, float volumeScale) {
  if (silent_) return silent_->PlayOneShot(voice, clip, volumeScale);
  if (!Usable("PlayOneShot")) return;
  Voice* v = VoiceAt(voice, "PlayOneShot");
  Clip* c = ClipAt(clip, "PlayOneShot");
  // A one-shot needs a chunk even for a streamed clip, because the single music stream belongs to
  // a voice.
  Mix_Chunk* chunk = v && c ? ChunkOf(*c) : nullptr;
  if (!chunk) return;
  int free = -1;
  for (int ch = 0; ch < int(channels_.size()) && free < 0; ++ch)
    if (channels_[ch].oneShot && !Mix_Playing(ch)) free = ch;
  if (free < 0) {
    // The index of the first channel that GrowChannels is about to add: with 10 channels it is 10,
    // and 10 to 17 are new.
    free = int(channels_.size());
    if (!GrowChannels(kOneShotPoolStep)) {
      Log::Once(LogLevel::Warning, "audio.oneshots", "audio: too many sounds at once, a one-shot is dropped");
      return;
    }
  }
  // Negative scales become silence. Values above 1 are kept, and only the product with the voice's
  // volume is limited: 0.4 * 2 plays at 0.8.
  float scale = std::max(0.0f, volumeScale);
  channels_[free].owner = voice;
  channels_[free].scale = scale;
  Mix_Volume(free, MixerVolume(v->volume * scale));
  if (Mix_PlayChannel(free, chunk, 0) < 0) {
    Log::Once(LogLevel::Warning, "audio.play", std::string("audio: cannot play a clip: ") + Mix_GetError());
  }
}

void SdlAudioBackend::Stop(int voice) {
  if (silent_) return silent_->Stop(voice);
  if (!mixerOpen_) return;
  Voice* v = VoiceAt(voice, "Stop");
  if (!v) return;
  Mix_HaltChannel(v->channel);
  StopStream(voice);
  ForOneShots(voice, [](int ch, Channel& c) {
    Mix_HaltChannel(ch);
    // Forgets the owner so that a later sound of this voice has no tie to the channel.
    c.owner = -1;
  });
}

// Holds what is sounding now; a one-shot started afterwards on the same voice is heard at once.
void SdlAudioBackend::Pause(int voice) {
  if (silent_) return silent_->Pause(voice);
  if (!mixerOpen_) return;
  Voice* v = VoiceAt(voice, "Pause");
  if (!v) return;
  if (Mix_Playing(v->channel)) Mix_Pause(v->channel);
  if (streamVoice_ == voice && Mix_PlayingMusic()) Mix_PauseMusic();
  ForOneShots(voice, [](int ch, Channel&) { Mix_Pause(ch); });
}

void SdlAudioBackend::Resume(int voice) {
  if (silent_) return silent_->Resume(voice);
  if (!mixerOpen_) return;
  Voice* v = VoiceAt(voice, "Resume");
  if (!v) return;
  Mix_Resume(v->channel);
  if (streamVoice_ == voice) Mix_ResumeMusic();
  ForOneShots(voice, [](int ch, Channel&) { Mix_Resume(ch); });
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
  if (silent_) return silent_->SetVolume(voice, volume);
  if (!mixerOpen_) return;
  Voice* v = VoiceAt(voice, "SetVolume");
  if (!v) return;
  // Stored as well as applied, since Play and PlayOneShot read it for sounds started later.
  v->volume = Clamp01(volume);
  Mix_Volume(v->channel, MixerVolume(v->volume));
  if (streamVoice_ == voice) Mix_VolumeMusic(MixerVolume(v->volume));
  float base = v->volume;
  // Each one-shot keeps its own factor: a voice at 0.5 with a scale of 0.5 gives 0.25, or 32 of
  // 128.
  ForOneShots(voice, [base](int ch, Channel& c) { Mix_Volume(ch, MixerVolume(base * c.scale)); });
}

bool SdlAudioBackend::IsPlaying(int voice) const {
  if (silent_) return silent_->IsPlaying(voice);
  if (!mixerOpen_) return false;
  const Voice* v = VoiceAt(voice, "IsPlaying");
  if (!v) return false;
  // Play halted the voice's own channel when it gave it the stream, so the music alone decides.
  // One-shots do not count as playing in either case.
  if (streamVoice_ == voice) return Mix_PlayingMusic() && !Mix_PausedMusic();
  return Mix_Playing(v->channel) && !Mix_Paused(v->channel);
}

void SdlAudioBackend::Update(float realSeconds) {
  // The mixer keeps its own time.
  if (silent_) silent_->Update(realSeconds);
}

}  // namespace

// The device is not touched until Open is called; destroying the object closes it.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(const std::string& contentDir, float streamFromSeconds) {
  return std::make_unique<SdlAudioBackend>(contentDir, streamFromSeconds);
}

}  // namespace engine
