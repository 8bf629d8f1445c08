// Audio that makes no sound but keeps every voice's state, so that game logic
// waiting for a sound to end behaves as it does with a device.

#include <algorithm>
#include <map>

#include "engine/backend/Backend.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Clip ids index clipLengths_ and voice ids index voices_. Play copies the clip's length into the
// voice and Update counts it down, which is what turns IsPlaying false without a device.
class SilentAudioBackend final : public AudioBackend {
 public:
  bool Open() override { return true; }
  void Close() override {
    // Ids handed out before this no longer resolve, and both numberings start from 0 again.
    clipIds_.clear();
    clipLengths_.clear();
    voices_.clear();
  }
  bool IsSilent() const override { return true; }

  int LoadClip(const std::string& path) override {
    if (path.empty()) {
      Log::Once(LogLevel::Warning, "silent.emptyclip", "audio: LoadClip with an empty path");
      return -1;
    }
    // A path keeps its first id, so loading it twice gives one clip. The file is not opened, so a
    // path with no file behind it gets an id too.
    auto known = clipIds_.find(path);
    if (known != clipIds_.end()) return known->second;
    int id = int(clipLengths_.size());
    clipIds_[path] = id;
    clipLengths_.push_back(0.0f);  // nothing is read, so the length is unknown
    return id;
  }

  float ClipLength(int clip) const override { return ValidClip(clip) ? clipLengths_[clip] : 0.0f; }

  int CreateVoice() override {
    // The lowest destroyed slot is reused before the list grows: with 0 and 2 alive and 1
    // destroyed, the new voice is 1. The id is worked out before emplace_back, which invalidates
    // the iterator.
    auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive; });
    int id = int(slot - voices_.begin());
    if (slot == voices_.end()) voices_.emplace_back();
    voices_[id] = Voice();
    voices_[id].alive = true;
    return id;
  }

  void DestroyVoice(int voice) override {
    if (Voice* v = VoiceAt(voice, "DestroyVoice")) *v = Voice();
  }

  void Play(int voice, int clip, bool loop) override {
    Voice* v = VoiceAt(voice, "Play");
    if (!v) return;
    if (!ValidClip(clip)) {
      // LoadClip answers -1 for an empty path and has logged it already, so -1 passes quietly
      // here. Either way, what the voice was playing stops.
      if (clip != -1)
        Log::Once(LogLevel::Warning, "silent.clip", "audio: Play with a clip that does not exist");
      v->playing = v->paused = false;
      return;
    }
    v->playing = true;
    v->paused = false;
    v->loop = loop;
    v->remaining = clipLengths_[clip];
  }

  // A one-shot is not the voice's clip: nothing to keep.
  void PlayOneShot(int voice, int clip, float) override {
    if (!VoiceAt(voice, "PlayOneShot")) return;
    if (!ValidClip(clip) && clip != -1)
      Log::Once(LogLevel::Warning, "silent.clip", "audio: PlayOneShot with a clip that does not exist");
  }

  void Stop(int voice) override {
    if (Voice* v = VoiceAt(voice, "Stop")) v->playing = v->paused = false;
  }
  void Pause(int voice) override {
    // An idle voice does not become paused, so paused implies playing.
    if (Voice* v = VoiceAt(voice, "Pause")) v->paused = v->playing;
  }
  void Resume(int voice) override {
    if (Voice* v = VoiceAt(voice, "Resume")) v->paused = false;
  }
  void SetVolume(int voice, float volume) override {
    if (Voice* v = VoiceAt(voice, "SetVolume")) v->volume = Clamp01(volume);
  }
  bool IsPlaying(int voice) const override {
    const Voice* v = VoiceAt(voice, "IsPlaying");
    return v && v->playing && !v->paused;
  }

  void Update(float realSeconds) override {
    // A negative step counts as 0 and cannot lengthen a sound.
    float dt = std::max(0.0f, realSeconds);
    for (Voice& v : voices_) {
      // Paused voices keep their remaining time, and looping ones do not run down: they last until
      // stopped, replaced or destroyed.
      if (!v.alive || !v.playing || v.paused || v.loop) continue;
      // A clip of unknown length ends at the first update after it started.
      v.remaining -= dt;
      // The test includes 0, so a clip of length 0 ends even on a step of 0 seconds.
      if (v.remaining <= 0) v.playing = false;
    }
  }

 private:
  struct Voice {
    bool alive = false, playing = false, paused = false, loop = false;
    float volume = 1;
    float remaining = 0;  // seconds left of a clip played once
  };

  bool ValidClip(int clip) const { return clip >= 0 && clip < int(clipLengths_.size()); }

  Voice* VoiceAt(int voice, const char* what) {
    // The const overload does the lookup and the logging; the cast gives back the write access
    // this non-const object already had.
    return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->VoiceAt(voice, what));
  }
  const Voice* VoiceAt(int voice, const char* what) const {
    if (voice >= 0 && voice < int(voices_.size()) && voices_[voice].alive) return &voices_[voice];
    // The operation is part of the key, so a bad voice in Play and one in Stop are logged under
    // separate keys.
    Log::Once(
        LogLevel::Warning, std::string("silent.voice.") + what,
        std::string("audio: ") + what + " on voice " + std::to_string(voice) + ", which does not exist");
    return nullptr;
  }

  std::map<std::string, int> clipIds_;
  std::vector<float> clipLengths_;
  std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine
