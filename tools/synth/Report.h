#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/synth/Description.h"

namespace synth {

// What can be measured of a rendered clip without ears.
struct ClipStats {
  double seconds = 0;
  double peakDb = -200;  // of full scale
  double rmsDb = -200;   // over the part louder than -40 dB of the peak
  int clipped = 0;       // samples at full scale
  double onsetMs = 0;    // until the sound first reaches -30 dB of its peak
  int firstSample = 0, lastSample = 0;
  double seamJump = 0;     // |last - first|, full scale 1
  double largestStep = 0;  // largest step between neighbours inside the clip
  double longestGap = 0;   // longest stretch quieter than -45 dB of the peak, seconds
  double dcOffset = 0;     // mean, full scale 1
  int pitch = -1;          // MIDI note that dominates the end of the clip, -1 when none
};

ClipStats Analyse(const std::vector<std::int16_t>& samples, int rate, bool loop);

// Problems of one clip against its description; empty when it passes.
// `all` (clip name to stats and description) serves the relations.
struct Judged {
  const Clip* clip = nullptr;
  ClipStats stats;
};
std::vector<std::string> Judge(const Judged& one, const std::map<std::string, Judged>& all);

}  // namespace synth
