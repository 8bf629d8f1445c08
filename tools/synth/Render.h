#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/Description.h"

namespace synth {

// Adds one voice into `out` (grown as needed), at the voice's start.
void RenderVoice(const Voice& voice, int rate, std::vector<double>& out);

// The finished clip as 16-bit samples: voices mixed, delay and reverb,
// scaled to its peak. An effect is cut after its tail has died away and
// ends on a short fade; a music loop is one pass taken from the steady
// state, so that its last sample runs on into its first.
std::vector<std::int16_t> RenderClip(const Clip& clip);

// The WAV file (PCM, 16-bit, mono) of a clip's samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int rate);

struct WavData {
  int rate = 0;
  std::vector<std::int16_t> samples;
};
// Reads what EncodeWav writes (16-bit mono PCM); false with a reason otherwise.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavData* out, std::string* error);

}  // namespace synth
