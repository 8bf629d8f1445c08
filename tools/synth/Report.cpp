/*
 * Measures finished samples and lists where they break their description. Analyse needs only the
 * samples, the rate and the loop flag; Judge compares its figures with the Clip and looks up
 * related clips by name, so those must be analysed and in the map first. Onset, gaps and end note
 * are found relative to the clip's own peak, so quiet and loud clips are measured alike.
 */
#include "tools/synth/Report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

double ToDb(double x) { return x > 0 ? 20.0 * std::log10(x) : -200.0; }

std::string Fixed(double v, int digits) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << v;
  return s.str();
}

// The semitone from E2 to C8 with the most energy in the window: Goertzel
// filters (Hann-windowed) across each semitone's band, so that a note with
// vibrato still counts whole.
int DominantNote(const std::vector<double>& x, size_t from, size_t to, int rate) {
  if (to <= from + 256) return -1;
  size_t n = to - from;
  std::vector<double> w(n);
  for (size_t i = 0; i < n; ++i)
    w[i] = x[from + i] * (0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(n - 1)));
  int best = -1;
  double bestPower = 0;
  for (int midi = 40; midi <= 108; ++midi) {
    if (440.0 * std::pow(2.0, (midi - 68.5) / 12.0) > 0.45 * rate) break;
    double power = 0;
    for (double offset : {-0.4, -0.2, 0.0, 0.2, 0.4}) {
      double f = 440.0 * std::pow(2.0, (midi + offset - 69) / 12.0);
      // Two state values per probe are enough: k sets the resonance at f, and the sum after the
      // loop gives the squared magnitude without computing a phase.
      double k = 2.0 * std::cos(2.0 * kPi * f / rate), s1 = 0, s2 = 0;
      for (double v : w) {
        double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      power += s1 * s1 + s2 * s2 - k * s1 * s2;
    }
    // Strictly greater, so silence leaves -1 and a tie keeps the lower note.
    if (power > bestPower) {
      bestPower = power;
      best = midi;
    }
  }
  return best;
}

}  // namespace

ClipStats Analyse(const std::vector<std::int16_t>& samples, int rate, bool loop) {
  ClipStats st;
  if (samples.empty() || rate <= 0) return st;
  std::vector<double> x(samples.size());
  double peak = 0, sum = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    x[i] = samples[i] / 32768.0;
    peak = std::max(peak, std::fabs(x[i]));
    sum += x[i];
    // Quantise clamps at 32767 either way, so reaching it counts as clipped.
    if (samples[i] >= 32767 || samples[i] <= -32767) ++st.clipped;
  }
  st.seconds = double(samples.size()) / rate;
  st.peakDb = ToDb(peak);
  st.dcOffset = sum / double(x.size());
  st.firstSample = samples.front();
  st.lastSample = samples.back();
  st.seamJump = std::fabs(x.back() - x.front());
  for (size_t i = 1; i < x.size(); ++i) st.largestStep = std::max(st.largestStep, std::fabs(x[i] - x[i - 1]));
  // The measures below are relative to the peak; a silent clip keeps their defaults, including
  // pitch -1.
  if (peak <= 0) return st;

  size_t onset = 0;
  while (onset < x.size() && std::fabs(x[onset]) < peak * 0.0316) ++onset;
  st.onsetMs = 1000.0 * double(onset) / rate;

  size_t last = x.size();
  while (last > 0 && std::fabs(x[last - 1]) < peak * 0.01) --last;
  // The loudness leaves out the lead-in before the onset and the tail below -40 dB, so neither
  // drags the average down.
  double energy = 0;
  for (size_t i = onset; i < last; ++i) energy += x[i] * x[i];
  st.rmsDb = last > onset ? ToDb(std::sqrt(energy / double(last - onset))) : -200.0;

  // Quiet stretches in 10 ms blocks, between the first and the last loud block.
  const size_t block = size_t(rate / 100);
  std::vector<bool> quiet;
  for (size_t b = 0; b + block <= x.size(); b += block) {
    double e = 0;
    for (size_t i = b; i < b + block; ++i) e += x[i] * x[i];
    quiet.push_back(std::sqrt(e / double(block)) < peak * 0.00562);
  }
  // A loop keeps all its blocks, since quiet at its ends is heard between passes; otherwise
  // lead-in and tail do not count as gaps.
  size_t firstLoud = 0, lastLoud = quiet.size();
  if (!loop) {
    while (firstLoud < quiet.size() && quiet[firstLoud]) ++firstLoud;
    while (lastLoud > firstLoud && quiet[lastLoud - 1]) --lastLoud;
  }
  size_t run = 0, longest = 0;
  for (size_t b = firstLoud; b < lastLoud; ++b) {
    run = quiet[b] ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // At 22050 Hz a block has 220 samples, so 30 quiet blocks in a row give 0.299 s, just inside the
  // default maxGap of 0.3.
  st.longestGap = double(longest * block) / rate;

  if (!loop) {
    // The note the clip ends on: the last 93 ms before it falls 10 dB below
    // its peak, which is the body of the last note rather than its echoes.
    size_t end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) < peak * 0.316) --end;
    // 2050 samples at 22050 Hz, or whatever precedes `end` in a shorter clip, so the start cannot
    // fall below zero.
    size_t window = std::min<size_t>(size_t(rate * 0.093), end);
    st.pitch = DominantNote(x, end - window, end, rate);
  }
  return st;
}

std::vector<std::string> Judge(const Judged& one, const std::map<std::string, Judged>& all) {
  const Clip& c = *one.clip;
  const ClipStats& s = one.stats;
  std::vector<std::string> problems;
  if (s.clipped > 0) problems.push_back(std::to_string(s.clipped) + " samples at full scale");
  if (s.peakDb > -0.5) problems.push_back("peak " + Fixed(s.peakDb, 1) + " dB is at full scale");
  if (s.peakDb < -12) problems.push_back("peak " + Fixed(s.peakDb, 1) + " dB is too quiet to be heard");
  if (std::fabs(s.dcOffset) > 0.02) problems.push_back("DC offset " + Fixed(s.dcOffset, 3));
  if (s.longestGap > c.maxGap)
    problems.push_back("silent for " + Fixed(s.longestGap, 2) + " s inside (at most " + Fixed(c.maxGap, 2) +
                       ")");
  if (c.maxLength > 0 && s.seconds > c.maxLength)
    problems.push_back("lasts " + Fixed(s.seconds, 2) + " s (at most " + Fixed(c.maxLength, 2) + ")");
  if (c.loop) {
    // The step from the last sample to the first may be as large as one inside the clip; only a
    // larger one counts as a click.
    if (s.seamJump > s.largestStep + 1e-9)
      problems.push_back("clicks at the loop seam (jump " + Fixed(s.seamJump, 4) + ")");
  } else {
    if (s.onsetMs > 20) problems.push_back("starts " + Fixed(s.onsetMs, 0) + " ms late");
    // 328 is about 1% of full scale.
    if (std::abs(s.firstSample) > 328) problems.push_back("clicks at the start");
    if (s.lastSample != 0) problems.push_back("does not end on silence");
  }
  if (!c.key.empty()) {
    std::vector<int> scale;
    ParseKey(c.key, &scale);
    // Pitch classes must be in ascending order for the binary search; note 69 gives 69 % 12 = 9,
    // which is A.
    auto inScale = [&](int midi) { return std::binary_search(scale.begin(), scale.end(), midi % 12); };
    std::vector<std::string> outside;
    for (int m : c.melodyNotes)
      if (!inScale(m) && std::find(outside.begin(), outside.end(), NoteName(m)) == outside.end())
        outside.push_back(NoteName(m));
    for (const std::string& n : outside) problems.push_back("note " + n + " is not in " + c.key);
    if (s.pitch >= 0 && !inScale(s.pitch))
      problems.push_back("ends on " + NoteName(s.pitch) + ", which is not in " + c.key);
  }
  // The pointer refers into `all`; null means that no stats were stored under that name.
  auto other = [&](const std::string& name) -> const Judged* {
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
  };
  if (!c.inKeyOf.empty()) {
    // Keys are compared as text, so A minor and C major do not match although they share their
    // notes.
    const Judged* o = other(c.inKeyOf);
    if (!o)
      problems.push_back("no clip " + c.inKeyOf + " to share a key with");
    else if (o->clip->key != c.key)
      problems.push_back("in " + c.key + " but " + c.inKeyOf + " is in " +
                         (o->clip->key.empty() ? "no key" : o->clip->key));
  }
  if (!c.risesAbove.empty()) {
    // An equal note is not enough, and a missing one on either side fails. Analyse gives loops no
    // pitch, so a loop cannot meet this.
    const Judged* o = other(c.risesAbove);
    if (!o)
      problems.push_back("no clip " + c.risesAbove + " to rise above");
    else if (s.pitch < 0 || o->stats.pitch < 0 || s.pitch <= o->stats.pitch)
      problems.push_back("ends on " + (s.pitch < 0 ? std::string("no clear note") : NoteName(s.pitch)) +
                         ", not above " + c.risesAbove + " (" +
                         (o->stats.pitch < 0 ? std::string("no clear note") : NoteName(o->stats.pitch)) +
                         ")");
  }
  return problems;
}

}  // namespace synth
