/*
 * Turns a clip's description into 16-bit samples, and converts such samples to and from WAV bytes.
 * RenderVoice adds each voice into one shared buffer of doubles; RenderClip then runs delay and
 * reverb over that buffer, picks the part to keep and scales it by its measured peak, so levels
 * before Quantise may exceed 1. Oscillator, filter and effect state lives within a single call,
 * and noise depends only on a voice's seed.
 */
#include "tools/synth/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/synth/DetMath.h"

namespace synth {
namespace {

using dmath::Exp;
using dmath::Log;
using dmath::Sin2Pi;

// xorshift32: the same noise for the same seed everywhere.
class Noise {
 public:
  // A zero state would stay zero through every shift, so seed 0 becomes 1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Smooths the step of a saw or square edge over one sample (PolyBLEP), which
// keeps the upper harmonics from folding back as a hiss at this rate.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

// Takes a phase in [0, 1) and dt as cycles per sample, not seconds; Blep needs both on that scale.
double Oscillate(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::Sine:
      return Sin2Pi(phase);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - Blep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += Blep(phase, dt);
      // The falling edge sits at phase == duty, so the phase is shifted to read 0 there.
      v -= Blep(Wrap(phase + 1.0 - duty), dt);
      // A pulse averages 2 * duty - 1: with duty 0.25 the levels 1 and -1 average -0.5, so they
      // become 1.5 and -0.5.
      return v - (2.0 * duty - 1.0);  // no DC for narrow pulses
    }
    case Wave::Triangle:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Noise:
      return 0.0;  // made by the caller
  }
  return 0.0;
}

// Rises linearly, then falls along a squared curve to the sustain level; with s = 0.7, halfway
// through the decay gives 0.7 + 0.3 * 0.25 = 0.775. The release starts from held(gate), the level
// actually reached, so a gate shorter than the attack does not jump.
double EnvelopeAt(const Envelope& e, double gate, double t) {
  auto held = [&](double u) {
    if (u < e.a) return u / e.a;
    u -= e.a;
    if (u < e.d) {
      double x = 1.0 - u / e.d;
      return e.s + (1.0 - e.s) * x * x;
    }
    return e.s;
  };
  if (t < gate) return held(t);
  double x = (t - gate) / e.r;
  if (x >= 1.0) return 0.0;
  x = 1.0 - x;
  return held(gate) * x * x;
}

// A one-pole low pass whose cutoff may glide.
class OnePole {
 public:
  OnePole(const Cutoff& c, int rate) : c_(c), rate_(rate) { coefficient_ = Coefficient(c.from); }
  double Low(double x, double t) {
    // Moves by equal ratios in equal times: 200 to 800 Hz passes 400 Hz halfway. A glide time of 0
    // uses the target at once.
    if (c_.from != c_.to) {
      double u = c_.time > 0 ? std::min(1.0, t / c_.time) : 1.0;
      coefficient_ = Coefficient(c_.from * Exp(u * Log(c_.to / c_.from)));
    }
    y_ += coefficient_ * (x - y_);
    return y_;
  }

 private:
  double Coefficient(double hz) const {
    double limited = std::min(hz, 0.49 * rate_);
    return 1.0 - Exp(-2.0 * dmath::kPi * limited / rate_);
  }
  Cutoff c_;
  int rate_;
  double coefficient_ = 1;
  double y_ = 0;
};

}  // namespace

// Each sample passes through source, low pass, high pass, drive, tremolo and envelope. The
// envelope comes last, so its release also silences what the filters still hold. Only sweep.to is
// read here, so a sweep given in semitones must already have been turned into Hz.
void RenderVoice(const Voice& v, int rate, std::vector<double>& out) {
  const double dt = 1.0 / rate;
  const size_t start = size_t(std::lround(v.start * rate));
  const size_t length = size_t(std::ceil((v.gate + v.env.r) * rate)) + 1;
  if (out.size() < start + length) out.resize(start + length, 0.0);

  // Pitch: a sweep multiplies (or adds to) the frequency each sample until it arrives.
  double freq = v.freq;
  long sweepSamples = v.sweep.on ? std::lround(v.sweep.time * rate) : 0;
  // The step is the n-th root of the frequency ratio, or an n-th of the difference: 440 to 880 Hz
  // linearly over 100 samples adds 4.4 each time.
  double sweepStep = 0;
  if (sweepSamples > 0)
    sweepStep = v.sweep.curve == Curve::Exp ? Exp(Log(v.sweep.to / v.freq) / double(sweepSamples))
                                            : (v.sweep.to - v.freq) / double(sweepSamples);
  const double detuneRatio = Exp(v.detune / 1200.0 * dmath::kLn2);

  std::vector<double> partialPhase(v.partials.size(), 0.0), partialAmp(v.partials.size()),
      partialFade(v.partials.size());
  // Uses the higher end of the sweep, since a partial is kept or dropped once for the whole voice.
  double highest = std::max(v.freq, v.sweep.on ? v.sweep.to : v.freq);
  for (size_t p = 0; p < v.partials.size(); ++p) {
    // A partial above the top of the band would fold back: leave it out.
    partialAmp[p] = highest * v.partials[p].ratio < 0.45 * rate ? v.partials[p].gain : 0.0;
    partialFade[p] = v.partials[p].decay > 0 ? Exp(-dt / v.partials[p].decay) : 1.0;
  }
  // Counts dropped partials too, so leaving one out does not make the others louder.
  double partialNorm = 0;
  for (const Partial& p : v.partials) partialNorm += p.gain;

  Noise noise(v.seed);
  double held = noise.Next(), holdPhase = 0;
  OnePole lp1(v.lowpass, rate), lp2(v.lowpass, rate), hp1(v.highpass, rate), hp2(v.highpass, rate);
  const double driveNorm = v.drive > 0 ? dmath::Tanh(v.drive) : 1.0;
  double phase = 0, phase2 = 0.37;  // the second oscillator starts apart, no sum of equal edges

  for (size_t i = 0; i < length; ++i) {
    double t = double(i) * dt;
    // Vibrato bends this copy only; the sweep keeps advancing freq undisturbed.
    double f = freq;
    if (v.vibrato.depth > 0 && t > v.vibrato.delay) {
      double fadeIn = std::min(1.0, (t - v.vibrato.delay) / 0.1);
      f *=
          Exp(fadeIn * v.vibrato.depth / 12.0 * dmath::kLn2 * Sin2Pi(v.vibrato.rate * (t - v.vibrato.delay)));
    }
    double fdt = std::min(f * dt, 0.5);

    double s = 0;
    if (v.wave == Wave::Noise) {
      if (v.pitchedNoise) {
        holdPhase += fdt;
        if (holdPhase >= 1.0) {
          holdPhase -= 1.0;
          held = noise.Next();
        }
        s = held;
      } else {
        s = noise.Next();
      }
    } else if (!v.partials.empty()) {
      for (size_t p = 0; p < v.partials.size(); ++p) {
        s += partialAmp[p] * Sin2Pi(partialPhase[p]);
        partialPhase[p] = Wrap(partialPhase[p] + fdt * v.partials[p].ratio);
        partialAmp[p] *= partialFade[p];
      }
      s /= partialNorm > 0 ? partialNorm : 1.0;
    } else {
      s = Oscillate(v.wave, phase, fdt, v.duty);
      if (v.detune > 0) {
        s = 0.5 * (s + Oscillate(v.wave, phase2, fdt * detuneRatio, v.duty));
        phase2 = Wrap(phase2 + fdt * detuneRatio);
      }
    }
    phase = Wrap(phase + fdt);

    if (v.lowpass.on) {
      s = lp1.Low(s, t);
      if (v.filterOrder == 2) s = lp2.Low(s, t);
    }
    if (v.highpass.on) {
      s -= hp1.Low(s, t);
      if (v.filterOrder == 2) s -= hp2.Low(s, t);
    }
    if (v.drive > 0) s = dmath::Tanh(s * v.drive) / driveNorm;
    // The quarter-cycle offset starts the tremolo at full gain, without a jump; depth 0.5 swings
    // between 1 and 0.5.
    if (v.tremolo.depth > 0 && t > v.tremolo.delay)
      s *= 1.0 - v.tremolo.depth * 0.5 * (1.0 - Sin2Pi(v.tremolo.rate * (t - v.tremolo.delay) + 0.25));

    out[start + i] += s * EnvelopeAt(v.env, v.gate, t) * v.gain;

    if (sweepSamples > 0 && long(i) < sweepSamples) {
      if (v.sweep.curve == Curve::Exp)
        freq *= sweepStep;
      else
        freq += sweepStep;
      if (freq < 1.0) freq = 1.0;
    }
  }
}

namespace {

// Reading a slot before overwriting it delays the sound by exactly n samples. Damping sits in the
// feedback path only, so the first echo is unfiltered and later ones lose more highs as damp
// rises.
void ApplyDelay(const Delay& d, int rate, std::vector<double>& x) {
  size_t n = std::max<size_t>(1, size_t(std::lround(d.time * rate)));
  std::vector<double> line(n, 0.0);
  double damped = 0;
  size_t at = 0;
  for (double& s : x) {
    double echo = line[at];
    damped += (1.0 - d.damp) * (echo - damped);
    line[at] = s + d.feedback * damped;
    s += d.mix * echo;
    at = (at + 1) % n;
  }
}

// Four damped combs into two all-passes, lengths scaled from 44.1 kHz.
void ApplyReverb(const Reverb& r, int rate, std::vector<double>& x) {
  const int combs[] = {1116, 1277, 1422, 1557};
  const int allpasses[] = {556, 441};
  struct Comb {
    std::vector<double> line;
    size_t at = 0;
    double store = 0;
  };
  std::vector<Comb> c;
  // Integer scaling: at 22050 Hz, 1116 becomes 558 and 1277 becomes 638. Each line needs at least
  // one sample, because the index wraps by its size.
  for (int len : combs) c.push_back({std::vector<double>(size_t(len * rate / 44100), 0.0)});
  std::vector<Comb> a;
  for (int len : allpasses) a.push_back({std::vector<double>(size_t(len * rate / 44100), 0.0)});
  for (double& s : x) {
    double in = s * 0.25, wet = 0;
    for (Comb& k : c) {
      double out = k.line[k.at];
      // A higher damp keeps more of the previous stored value, so highs die faster; room is the
      // loop gain and decides how long the sound lasts.
      k.store = out * (1.0 - r.damp) + k.store * r.damp;
      k.line[k.at] = in + k.store * r.room;
      k.at = (k.at + 1) % k.line.size();
      wet += out;
    }
    for (Comb& k : a) {
      double buffered = k.line[k.at];
      double out = buffered - wet;
      k.line[k.at] = wet + buffered * 0.5;
      k.at = (k.at + 1) % k.line.size();
      wet = out;
    }
    s += r.mix * wet;
  }
}

// Estimates how long the effects ring on. Each echo pass multiplies by the feedback, so Log(0.001)
// / Log(feedback) passes reach -60 dB: feedback 0.3 and time 0.2 give 0.2 * (1 + 5.74) = 1.35 s,
// capped at 6.
double TailSeconds(const Clip& clip) {
  double tail = 0.02;
  if (clip.delay.on && clip.delay.feedback > 0)
    tail += std::min(6.0, clip.delay.time * (1.0 + Log(0.001) / Log(clip.delay.feedback)));
  else if (clip.delay.on)
    tail += clip.delay.time;
  if (clip.reverb.on) tail += 0.5 + 4.0 * clip.reverb.room;
  return tail;
}

std::vector<std::int16_t> Quantise(const std::vector<double>& x, double scale) {
  std::vector<std::int16_t> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // Clamps symmetrically, so -32768 never appears; a -3 dB peak lands on 23197.
    long v = std::lround(x[i] * scale * 32767.0);
    out[i] = std::int16_t(std::clamp(v, -32767L, 32767L));
  }
  return out;
}

double Peak(const std::vector<double>& x, size_t from, size_t to) {
  double peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

void PutLE(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t((v >> (8 * i)) & 0xff));
}

std::uint32_t GetLE(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::int16_t> RenderClip(const Clip& clip) {
  const int rate = clip.rate;
  std::vector<double> mix;
  if (clip.loop) {
    // Three passes: the middle one carries the tails of the pass before it,
    // exactly as the loop will when it plays round again.
    const size_t loop = size_t(std::lround(clip.loopSeconds * rate));
    mix.assign(3 * loop, 0.0);
    for (int pass = 0; pass < 3; ++pass)
      for (Voice v : clip.voices) {
        // Shifts the copy by the rounded length in samples rather than by loopSeconds, so that the
        // passes line up with the cut below.
        v.start += double(pass) * double(loop) / rate;
        RenderVoice(v, rate, mix);
      }
    if (clip.delay.on) ApplyDelay(clip.delay, rate, mix);
    if (clip.reverb.on) ApplyReverb(clip.reverb, rate, mix);
    std::vector<double> middle(mix.begin() + long(loop), mix.begin() + long(2 * loop));
    double peak = Peak(middle, 0, middle.size());
    return Quantise(middle, peak > 0 ? dmath::DbToGain(clip.peakDb) / peak : 0.0);
  }

  for (const Voice& v : clip.voices) RenderVoice(v, rate, mix);
  // The effects work in place and never lengthen the buffer, so room for their tail has to be
  // added first.
  mix.resize(mix.size() + size_t(TailSeconds(clip) * rate), 0.0);
  if (clip.delay.on) ApplyDelay(clip.delay, rate, mix);
  if (clip.reverb.on) ApplyReverb(clip.reverb, rate, mix);

  double peak = Peak(mix, 0, mix.size());
  // Silence has no peak to scale by, so it yields 10 ms of zeros.
  if (peak <= 0) return std::vector<std::int16_t>(size_t(rate / 100), 0);
  // Cut where the tail has fallen 60 dB below the peak, then fade the last 8 ms.
  size_t end = mix.size();
  while (end > 1 && std::fabs(mix[end - 1]) < peak * 0.001) --end;
  const size_t fade = std::min(end, size_t(rate * 8 / 1000));
  // Half the fade lies beyond the cut: at 22050 Hz it spans 176 samples, 88 on each side, if the
  // buffer reaches that far.
  end = std::min(mix.size(), end + fade / 2);
  mix.resize(end);
  for (size_t i = 0; i < fade; ++i) {
    double x = double(i) / double(fade - 1 > 0 ? fade - 1 : 1);  // 0 at the start of the fade, 1 at the end
    mix[end - fade + i] *= 0.5 + 0.5 * Sin2Pi(0.5 * x + 0.25);
  }
  // Judge requires the last sample of a clip that does not loop to be zero.
  mix.back() = 0.0;
  return Quantise(mix, dmath::DbToGain(clip.peakDb) / peak);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<std::uint8_t> b;
  std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  PutLE(b, 36 + dataBytes, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(b, 16, 4);
  PutLE(b, 1, 2);  // PCM
  PutLE(b, 1, 2);  // mono
  PutLE(b, std::uint32_t(rate), 4);
  PutLE(b, std::uint32_t(rate * 2), 4);
  PutLE(b, 2, 2);
  PutLE(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutLE(b, dataBytes, 4);
  for (std::int16_t s : samples) PutLE(b, std::uint16_t(s), 2);
  return b;
}

// Expects the fixed 44-byte header that EncodeWav writes, so a file with another chunk before the
// data is refused. The size test comes first because the reads below use fixed offsets, and `out`
// is changed only once all checks have passed.
bool DecodeWav(const std::vector<std::uint8_t>& b, WavData* out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  if (std::memcmp(b.data() + 12, "fmt ", 4) != 0 || GetLE(b, 16, 4) != 16)
    return fail("unexpected fmt chunk");
  if (GetLE(b, 20, 2) != 1 || GetLE(b, 22, 2) != 1 || GetLE(b, 34, 2) != 16)
    return fail("not 16-bit mono PCM");
  if (std::memcmp(b.data() + 36, "data", 4) != 0) return fail("no data chunk after fmt");
  std::uint32_t bytes = GetLE(b, 40, 4);
  if (bytes % 2 != 0 || 44 + size_t(bytes) > b.size()) return fail("data chunk runs past the end");
  out->rate = int(GetLE(b, 24, 4));
  out->samples.resize(bytes / 2);
  for (size_t i = 0; i < out->samples.size(); ++i)
    out->samples[i] = std::int16_t(std::uint16_t(GetLE(b, 44 + 2 * i, 2)));
  return true;
}

}  // namespace synth
