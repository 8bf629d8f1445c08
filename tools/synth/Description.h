#pragma once

// What a clip is made of, read from the JSON descriptions in sounds/.
// The format is described in sounds/README.md.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A description that cannot be rendered; the message names the file, the
// clip and the field.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class Curve { Exp, Linear };

struct Envelope {
  double a = 0.002, d = 0.1, s = 0.7, r = 0.05;  // seconds, level 0..1, seconds
};

struct Sweep {
  bool on = false;
  double to = 0;    // Hz
  double time = 0;  // seconds from the note's start
  Curve curve = Curve::Exp;
  bool relative = false;  // `semitones` from the note, until the note is known
  double semitones = 0;
};

// A filter cutoff that may glide (exponentially) from `from` to `to`.
struct Cutoff {
  bool on = false;
  double from = 0, to = 0, time = 0;
};

struct Lfo {
  double rate = 0, depth = 0, delay = 0;
};

struct Partial {
  double ratio = 1, gain = 1, decay = 0;  // decay 0: held by the envelope only
};

// One sounding note.
struct Voice {
  Wave wave = Wave::Sine;
  double duty = 0.5;
  double freq = 440;
  double start = 0;  // seconds
  double gate = 0.1;
  Envelope env;
  double gain = 1;
  Sweep sweep;
  Lfo vibrato;  // depth in semitones
  Lfo tremolo;  // depth 0..1
  Cutoff lowpass, highpass;
  int filterOrder = 1;
  double detune = 0;  // cents of a second oscillator; 0 for none
  std::vector<Partial> partials;
  double drive = 0;
  bool pitchedNoise = false;  // noise held for one period of freq
  std::uint32_t seed = 1;
};

struct Delay {
  bool on = false;
  double time = 0.2, feedback = 0.3, mix = 0.3, damp = 0.3;
};

struct Reverb {
  bool on = false;
  double room = 0.8, damp = 0.4, mix = 0.2;
};

struct Clip {
  std::string name;
  std::string source;  // description file it came from
  int rate = 22050;
  bool loop = false;
  double loopSeconds = 0;  // music only: one pass of the order
  double peakDb = -3;      // the rendered clip is scaled to this peak
  double maxLength = 0;    // seconds; 0 means no limit
  double maxGap = 0.3;     // longest quiet stretch inside the clip, seconds
  std::string key;         // "C major", "A minor" or empty
  std::string inKeyOf;     // a clip whose key this one must share
  std::string risesAbove;  // a clip this one must end higher than
  Delay delay;
  Reverb reverb;
  std::vector<Voice> voices;
  std::vector<int> melodyNotes;  // MIDI notes written as names, for the key check
};

// Every *.json in the folder, in file-name order; names are unique.
std::vector<Clip> LoadDescriptions(const std::string& folder);
// One description file's clips; sourceName appears in error messages.
std::vector<Clip> ParseDescription(const std::string& text, const std::string& sourceName);

// "C5", "F#4", "Bb3" to a MIDI note number; false when it is not a note.
bool ParseNoteName(const std::string& text, int* midi);
std::string NoteName(int midi);
// The pitch classes (0 = C) of "C major" or "A minor"; false when unknown.
bool ParseKey(const std::string& text, std::vector<int>* pitchClasses);

}  // namespace synth
