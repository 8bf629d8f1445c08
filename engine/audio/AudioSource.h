#pragma once

#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Component.h"

namespace engine {

// The audio back end the sound players use; none means silence.
class Audio {
 public:
  static void SetBackend(AudioBackend* backend);
  static AudioBackend* Backend();
};

// A sound player: one voice that plays a clip (looping or not), plays one
// shots over it, pauses, stops, and has a volume.
class AudioSource : public Component {
 public:
  // Also frees the voice of a player whose object never woke (and so never
  // had OnDestroy).
  ~AudioSource() override;

  const std::string& Clip() const { return clip_; }
  void SetClip(std::string clipPath);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  void Play();
  void PlayOneShot(const std::string& clipPath, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDestroy() override;

 private:
  AudioBackend* EnsureVoice();
  void ReleaseVoice();
  std::string clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  int voice_ = -1;
  unsigned long long ownerId_ = 0;  // the back end the voice belongs to
};

}  // namespace engine
