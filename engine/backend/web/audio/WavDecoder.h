#pragma once

#include <string>
#include <vector>

namespace engine {

// A sound as Web Audio takes it: float samples, one block per channel.
struct DecodedClip {
  int channels = 0;
  int rate = 0;        // frames per second
  size_t frames = 0;   // samples per channel
  std::vector<float> samples;  // channel 0's frames, then channel 1's...

  float Seconds() const { return rate > 0 ? float(double(frames) / rate) : 0.0f; }
};

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit
// floats, plain or extensible. False with the reason for anything else.
bool DecodeWav(const std::string& bytes, DecodedClip* out, std::string* why);

}  // namespace engine
