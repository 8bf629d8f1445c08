// Voices over Web Audio: each voice has one source for its clip and one per
// one-shot still sounding. A pause keeps where each stopped and starts a new
// source there on resume (a source cannot be paused). Until the page may
// sound, nothing is started and the voice's clock runs on the frame's time.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/backend/common/SoundFile.h"
#include "engine/backend/web/audio/AudioPort.h"
#include "engine/backend/web/audio/WebAudio.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Voice and clip ids are indexes into voices_ and clips_, and a source number is kept by one
// Sound, which must be halted before it is dropped. Update has to be called each frame: it notices
// ended sources, runs the clocks of clips not yet heard and starts those clips once the page may
// sound.
class WebAudioBackend final : public AudioBackend {
 public:
  WebAudioBackend(std::string contentDir, std::unique_ptr<AudioPort> port)
      : contentDir_(std::move(contentDir)), port_(std::move(port)) {}
  ~WebAudioBackend() override { Close(); }

  bool Open() override;
  void Close() override;
  bool IsSilent() const override { return !portOpen_; }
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
  struct Clip {
    float seconds = 0;
    int buffer = -1;  // none without Web Audio
  };
  // A clip on its way through a voice.
  struct Sound {
    int clip = -1;
    int source = -1;  // the sounding source, -1 while held or not heard yet
    bool loop = false;
    float scale = 1;  // one-shots: share of the voice's volume
    double at = 0;    // seconds into the clip while there is no source
  };
  struct Voice {
    bool alive = false, playing = false, paused = false;
    float volume = 1;
    Sound main;
    std::vector<Sound> oneShots;
  };

  bool Usable(const char* what) const;
  bool Running() const { return portOpen_ && port_->Running(); }
  Voice* VoiceAt(int voice, const char* what);
  const Clip* ClipAt(int clip, const char* what) const;
  void Begin(Sound& sound, float gain);
  void Halt(Sound& sound);
  void Hold(Sound& sound);
  void Advance(Voice& voice, double dt, bool running);

  std::string contentDir_;
  std::unique_ptr<AudioPort> port_;
  // Set by Open even without Web Audio, so that clips and voices still work silently; portOpen_
  // tells whether there is a port to play through.
  bool open_ = false;
  bool portOpen_ = false;
  // Failed loads are kept as -1, so a bad path is not searched for again until Close.
  std::map<std::string, int> clipIds_;
  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
};

bool WebAudioBackend::Open() {
  if (open_) return portOpen_;
  open_ = true;
  portOpen_ = port_->Open();
  if (!portOpen_) Log::Once(LogLevel::Warning, "webaudio.none", "no Web Audio in this browser: the game runs silently");
  return portOpen_;
}

void WebAudioBackend::Close() {
  // Sources are stopped while the port is still open and before the voices that hold their numbers
  // are cleared.
  for (Voice& v : voices_) {
    Halt(v.main);
    for (Sound& s : v.oneShots) Halt(s);
  }
  if (portOpen_) port_->Close();
  open_ = portOpen_ = false;
  clipIds_.clear();
  clips_.clear();
  voices_.clear();
}

bool WebAudioBackend::Usable(const char* what) const {
  if (open_) return true;
  Log::Once(LogLevel::Warning, std::string("webaudio.closed.") + what,
            std::string("audio: ") + what + " before the audio back end is open");
  return false;
}

WebAudioBackend::Voice* WebAudioBackend::VoiceAt(int voice, const char* what) {
  if (voice >= 0 && voice < int(voices_.size()) && voices_[voice].alive) return &voices_[voice];
  Log::Once(LogLevel::Warning, std::string("webaudio.voice.") + what,
            std::string("audio: ") + what + " on voice " + std::to_string(voice) + ", which does not exist");
  return nullptr;
}

const WebAudioBackend::Clip* WebAudioBackend::ClipAt(int clip, const char* what) const {
  if (clip >= 0 && clip < int(clips_.size())) return &clips_[clip];
  // LoadClip gives -1 for a sound it could not load, so that id passes without a warning here.
  if (clip != -1)
    Log::Once(LogLevel::Warning, std::string("webaudio.clip.") + what,
              std::string("audio: ") + what + " with clip " + std::to_string(clip) + ", which does not exist");
  return nullptr;
}

// The file a content path names, with ".wav" or ".ogg" tried after a bare name.
int WebAudioBackend::LoadClip(const std::string& path) {
  if (!Usable("LoadClip")) return -1;
  auto known = clipIds_.find(path);
  if (known != clipIds_.end()) return known->second;
  int id = -1;
  std::string file = FindSoundFile(contentDir_, path);
  if (file.empty()) {
    Log::Once(LogLevel::Warning, "webaudio.missing:" + path,
              "missing sound \"" + path + "\" (looked in \"" + contentDir_ + "\")");
  } else {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedClip decoded;
    std::string why;
    // A file that did not open has the fail bit without end-of-file, so it stops here and is not
    // called a bad WAVE file.
    if (!in.good() && !in.eof()) {
      why = "it cannot be read";
    } else if (DecodeWav(bytes, &decoded, &why)) {
      Clip clip;
      clip.seconds = decoded.Seconds();
      if (portOpen_) {
        // A clip whose buffer is refused still gets an id: its length goes on driving the voice's
        // clock, unheard.
        clip.buffer = port_->CreateBuffer(decoded);
        if (clip.buffer < 0)
          Log::Once(LogLevel::Warning, "webaudio.buffer:" + path, "Web Audio refused the sound \"" + file + "\"");
      }
      id = int(clips_.size());
      clips_.push_back(clip);
    }
    if (id < 0 && !why.empty())
      Log::Once(LogLevel::Warning, "webaudio.unreadable:" + path, "cannot read sound \"" + file + "\": " + why);
  }
  clipIds_[path] = id;
  return id;
}

float WebAudioBackend::ClipLength(int clip) const {
  const Clip* c = ClipAt(clip, "ClipLength");
  return c ? c->seconds : 0.0f;
}

int WebAudioBackend::CreateVoice() {
  if (!Usable("CreateVoice")) return -1;
  // The first dead slot is used again: after voice 1 of 0, 1 and 2 is destroyed, the next voice is
  // 1. A caller must therefore forget an id once it has destroyed it.
  auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.alive; });
  int id = int(slot - voices_.begin());
  if (slot == voices_.end()) voices_.emplace_back();
  voices_[id] = Voice();
  voices_[id].alive = true;
  return id;
}

void WebAudioBackend::DestroyVoice(int voice) {
  if (!VoiceAt(voice, "DestroyVoice")) return;
  // Stopping comes first, since the reset below forgets the source numbers and the sounds would
  // play on.
  Stop(voice);
  voices_[voice] = Voice();
}

void WebAudioBackend::Begin(Sound& sound, float gain) {
  const Clip* clip = ClipAt(sound.clip, "Play");
  // Without a buffer or a running context the source stays -1, which callers read as not heard.
  if (!clip || clip->buffer < 0 || !Running()) return;
  sound.source = port_->Start(clip->buffer, sound.loop, gain, sound.at);
}

void WebAudioBackend::Halt(Sound& sound) {
  if (sound.source >= 0) port_->Stop(sound.source);
  sound.source = -1;
}

void WebAudioBackend::Hold(Sound& sound) {
  if (sound.source < 0) return;
  // The position must be read before Halt forgets the source; a sound with no source already has
  // its place in `at`.
  sound.at = port_->Position(sound.source);
  Halt(sound);
}

void WebAudioBackend::Play(int voice, int clip, bool loop) {
  Voice* v = VoiceAt(voice, "Play");
  if (!v) return;
  // The old clip ends even when the new id is bad. One-shots still sounding are left alone.
  Halt(v->main);
  v->main = Sound();
  v->playing = v->paused = false;
  if (!ClipAt(clip, "Play")) return;
  v->main.clip = clip;
  v->main.loop = loop;
  // The voice counts as playing even if Begin starts nothing; Advance then moves its clock and
  // tries again.
  v->playing = true;
  Begin(v->main, v->volume);
}

// A one-shot the page cannot sound yet would only come late: it is dropped.
void WebAudioBackend::PlayOneShot(int voice, int clip, float volumeScale) {
  Voice* v = VoiceAt(voice, "PlayOneShot");
  if (!v || !ClipAt(clip, "PlayOneShot")) return;
  Sound sound;
  sound.clip = clip;
  sound.scale = std::max(0.0f, volumeScale);
  // The scale has no upper bound, so the gain can pass 1: volume 1 and scale 2 give 2.
  Begin(sound, v->volume * sound.scale);
  if (sound.source >= 0) v->oneShots.push_back(sound);
}

void WebAudioBackend::Stop(int voice) {
  Voice* v = VoiceAt(voice, "Stop");
  if (!v) return;
  Halt(v->main);
  for (Sound& s : v->oneShots) Halt(s);
  v->oneShots.clear();
  v->playing = v->paused = false;
}

void WebAudioBackend::Pause(int voice) {
  Voice* v = VoiceAt(voice, "Pause");
  if (!v) return;
  if (v->playing && !v->paused) Hold(v->main);
  // With no clip playing the voice is not marked paused, yet its one-shots are held and wait for
  // Resume.
  v->paused = v->playing;
  for (Sound& s : v->oneShots) Hold(s);
}

void WebAudioBackend::Resume(int voice) {
  Voice* v = VoiceAt(voice, "Resume");
  if (!v) return;
  // Begin starts from the kept `at`. If nothing can sound now, the clip stays playing and Advance
  // takes it on from there.
  if (v->paused && v->main.source < 0) Begin(v->main, v->volume);
  v->paused = false;
  for (Sound& s : v->oneShots)
    if (s.source < 0) Begin(s, v->volume * s.scale);
  // Held one-shots the page cannot sound now are let go.
  v->oneShots.erase(std::remove_if(v->oneShots.begin(), v->oneShots.end(),
                                   [](const Sound& s) { return s.source < 0; }),
                    v->oneShots.end());
}

void WebAudioBackend::SetVolume(int voice, float volume) {
  Voice* v = VoiceAt(voice, "SetVolume");
  if (!v) return;
  v->volume = Clamp01(volume);
  if (v->main.source >= 0) port_->SetGain(v->main.source, v->volume);
  for (Sound& s : v->oneShots)
    if (s.source >= 0) port_->SetGain(s.source, v->volume * s.scale);
}

bool WebAudioBackend::IsPlaying(int voice) const {
  // The check is written out because VoiceAt is not const and this method is.
  if (voice >= 0 && voice < int(voices_.size()) && voices_[voice].alive)
    return voices_[voice].playing && !voices_[voice].paused;
  Log::Once(LogLevel::Warning, "webaudio.voice.IsPlaying",
            "audio: IsPlaying on voice " + std::to_string(voice) + ", which does not exist");
  return false;
}

void WebAudioBackend::Update(float realSeconds) {
  // Negative time counts as zero, so a clock never runs backwards.
  const double dt = std::max(0.0f, realSeconds);
  const bool running = Running();
  for (Voice& v : voices_)
    if (v.alive) Advance(v, dt, running);
}

void WebAudioBackend::Advance(Voice& v, double dt, bool running) {
  auto over = [this](Sound& s) {
    // A held sound has no source and so is not over; an ended one is halted, which clears its
    // number.
    if (s.source < 0 || !port_->Ended(s.source)) return false;
    Halt(s);
    return true;
  };
  v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(), over), v.oneShots.end());
  if (!v.playing || v.paused) return;
  Sound& m = v.main;
  if (m.source >= 0) {
    if (!m.loop && over(m)) v.playing = false;
    return;
  }
  // playing is set only with an id ClipAt accepted, and Close empties clips and voices together,
  // so the index is in range.
  const double seconds = clips_[m.clip].seconds;
  // Sound has just been allowed: the clip is heard from where its clock is.
  if (running && (m.loop || m.at < seconds)) Begin(m, v.volume);
  // A source just started keeps its own time, so this frame's time is not added.
  if (m.source >= 0) return;
  m.at += dt;
  // With a 2-second clip at 1.9 and a frame of 0.3, a loop goes on from 0.2 while a single play is
  // over. A loop of no length stays at 0, since fmod by zero gives no number.
  if (m.loop)
    m.at = seconds > 0 ? std::fmod(m.at, seconds) : 0;
  else if (m.at >= seconds)
    v.playing = false;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateWebAudioBackend(const std::string& contentDir,
                                                    std::unique_ptr<AudioPort> port) {
  return std::make_unique<WebAudioBackend>(contentDir, std::move(port));
}

}  // namespace engine
