/*
 * Plays clips through one back-end voice, made on demand by EnsureVoice and tied to its back end
 * by id. Clip, loop, volume and mute live in the player, so they outlast a change of back end.
 * Without a voice, playback calls do nothing.
 */
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
AudioBackend* currentBackend = nullptr;
}

void Audio::SetBackend(AudioBackend* backend) { currentBackend = backend; }
AudioBackend* Audio::Backend() { return currentBackend; }

AudioSource::~AudioSource() { ReleaseVoice(); }

AudioBackend* AudioSource::EnsureVoice() {
  AudioBackend* backend = Audio::Backend();
  if (!backend) return nullptr;
  // A new back end: the old voice is gone with the old one. A voice refused
  // earlier (all channels taken) is asked for again.
  if (ownerId_ != backend->Id() || voice_ < 0) {
    ownerId_ = backend->Id();
    voice_ = backend->CreateVoice();
    // Passes on a volume or mute that was set while there was no voice.
    if (voice_ >= 0) backend->SetVolume(voice_, mute_ ? 0.0f : volume_);
  }
  return voice_ >= 0 ? backend : nullptr;
}

void AudioSource::ReleaseVoice() {
  AudioBackend* b = Audio::Backend();
  // A voice number means something only to the back end that gave it; elsewhere it could name
  // another player's voice.
  if (b && b->Id() == ownerId_ && voice_ >= 0) b->DestroyVoice(voice_);
  // OnDestroy and the destructor both come here; after this reset the second call finds nothing to
  // destroy.
  voice_ = -1;
  ownerId_ = 0;
}

void AudioSource::SetClip(std::string clipPath) { clip_ = std::move(clipPath); }

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (AudioBackend* b = EnsureVoice()) b->SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  // volume_ itself stays, so 0.4 goes out as 0 when muted and as 0.4 again afterwards.
  if (AudioBackend* b = EnsureVoice()) b->SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::Play() {
  AudioBackend* b = EnsureVoice();
  if (!b || clip_.empty()) return;
  int clip = b->LoadClip(clip_);
  if (clip < 0) return;
  // The loop flag is handed over only here, so SetLoop on a playing clip waits for the next Play.
  b->Play(voice_, clip, loop_);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
  AudioBackend* b = EnsureVoice();
  if (!b || clipPath.empty()) return;
  int clip = b->LoadClip(clipPath);
  if (clip >= 0) b->PlayOneShot(voice_, clip, volumeScale);
}

void AudioSource::Pause() {
  if (AudioBackend* b = EnsureVoice()) b->Pause(voice_);
}
void AudioSource::UnPause() {
  if (AudioBackend* b = EnsureVoice()) b->Resume(voice_);
}
void AudioSource::Stop() {
  if (AudioBackend* b = EnsureVoice()) b->Stop(voice_);
}
bool AudioSource::IsPlaying() const {
  AudioBackend* b = Audio::Backend();
  return b && b->Id() == ownerId_ && voice_ >= 0 && b->IsPlaying(voice_);
}

void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace engine
