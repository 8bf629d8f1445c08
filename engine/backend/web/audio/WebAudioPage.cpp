// The page's side of the Web Audio back end: calls into web_audio.js
// (linked with --js-library).

#include <emscripten.h>

#include "engine/backend/web/audio/AudioPort.h"
#include "engine/backend/web/audio/WebAudio.h"

extern "C" {
// These names must match the functions in web_audio.js, and C linkage keeps them unmangled. Yes
// and no cross as int, with 0 for no.
int pn_audio_open();
void pn_audio_close();
int pn_audio_running();
int pn_audio_buffer(int channels, int frames, int rate, const float* samples);
int pn_audio_start(int buffer, int loop, float gain, double offset);
void pn_audio_stop(int source);
void pn_audio_gain(int source, float gain);
int pn_audio_ended(int source);
double pn_audio_position(int source);
}

namespace engine {
namespace {

// Holds no state of its own: buffer and source numbers come from the script and go back to it
// unchanged.
class PagePort final : public AudioPort {
 public:
  bool Open() override { return pn_audio_open() != 0; }
  void Close() override { pn_audio_close(); }
  bool Running() const override { return pn_audio_running() != 0; }
  int CreateBuffer(const DecodedClip& clip) override {
    if (clip.frames == 0) return -1;  // Web Audio makes no empty buffer
    // The script gets a pointer into the clip's own vector, good only while the clip lives;
    // LoadClip's clip is gone when it returns.
    return pn_audio_buffer(clip.channels, int(clip.frames), clip.rate, clip.samples.data());
  }
  int Start(int buffer, bool loop, float gain, double offset) override {
    return pn_audio_start(buffer, loop ? 1 : 0, gain, offset);
  }
  void Stop(int source) override { pn_audio_stop(source); }
  void SetGain(int source, float gain) override { pn_audio_gain(source, gain); }
  bool Ended(int source) const override { return pn_audio_ended(source) != 0; }
  double Position(int source) const override { return pn_audio_position(source); }
};

}  // namespace

std::unique_ptr<AudioBackend> CreateWebAudioBackend(const std::string& contentDir) {
  // Passing a port picks the two-argument overload; the port is not opened until Open is called.
  return CreateWebAudioBackend(contentDir, std::make_unique<PagePort>());
}

}  // namespace engine
