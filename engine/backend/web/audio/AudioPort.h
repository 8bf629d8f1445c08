#pragma once

#include "engine/backend/web/audio/WavDecoder.h"

namespace engine {

// The page's Web Audio as the back end drives it: buffers made once per
// clip, and sources, each one buffer playing through its own gain.
class AudioPort {
 public:
  virtual ~AudioPort() = default;

  // Makes the audio context; false when the browser has no Web Audio. The
  // context may wait for the first touch, click or key to run.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Sound is heard (the context runs); until then nothing is started.
  virtual bool Running() const = 0;

  virtual int CreateBuffer(const DecodedClip& clip) = 0;  // -1 when refused
  // Starts `buffer` `offset` seconds in; -1 when it could not.
  virtual int Start(int buffer, bool loop, float gain, double offset) = 0;
  virtual void Stop(int source) = 0;
  virtual void SetGain(int source, float gain) = 0;
  // A source played once has reached its end.
  virtual bool Ended(int source) const = 0;
  // Seconds into the buffer, wrapped when looping.
  virtual double Position(int source) const = 0;
};

}  // namespace engine
