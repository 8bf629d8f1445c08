#include "tools/synth/Description.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/synth/DetMath.h"

namespace synth {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  throw DescriptionError(where + ": " + why);
}

// Reads the fields of one JSON object and refuses the ones it never asked
// for, so that a misspelt field is an error instead of a silent default.
class Fields {
 public:
  Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) Fail(where_, "must be an object");
  }

  const std::string& Where() const { return where_; }
  bool Has(const std::string& key) const { return object_.contains(key); }

  const json* Get(const std::string& key) {
    used_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  double Number(const std::string& key, double fallback, double lo, double hi) {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(where_ + "." + key, "must be a number");
    double d = v->get<double>();
    if (!(d >= lo && d <= hi)) {
      std::ostringstream why;
      why << "must be from " << lo << " to " << hi << " (is " << d << ")";
      Fail(where_ + "." + key, why.str());
    }
    return d;
  }

  std::string String(const std::string& key, const std::string& fallback) {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(where_ + "." + key, "must be a text");
    return v->get<std::string>();
  }

  bool Bool(const std::string& key, bool fallback) {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(where_ + "." + key, "must be true or false");
    return v->get<bool>();
  }

  void RefuseUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!used_.count(it.key())) Fail(where_, "unknown field \"" + it.key() + "\"");
  }

 private:
  const json& object_;
  std::string where_;
  std::set<std::string> used_;
};

std::uint32_t Fnv1a(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t index) {
  std::uint32_t h = seed ^ (index * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h ? h : 1u;
}

// A pitch: a note name or a frequency in Hz. Names are remembered for the key check.
double Pitch(const json& v, const std::string& where, std::vector<int>* melody) {
  if (v.is_number()) {
    double hz = v.get<double>();
    if (!(hz >= 10 && hz <= 20000)) Fail(where, "a frequency must be from 10 to 20000 Hz");
    return hz;
  }
  if (v.is_string()) {
    int midi = 0;
    if (!ParseNoteName(v.get<std::string>(), &midi))
      Fail(where, "\"" + v.get<std::string>() + "\" is not a note (like C5, F#4, Bb3) or a frequency");
    if (melody) melody->push_back(midi);
    return dmath::MidiToHz(midi);
  }
  Fail(where, "must be a note name or a frequency");
}

Wave ParseWave(const std::string& name, const std::string& where) {
  static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                 {"square", Wave::Square},
                                                 {"saw", Wave::Saw},
                                                 {"triangle", Wave::Triangle},
                                                 {"noise", Wave::Noise}};
  auto it = waves.find(name);
  if (it == waves.end())
    Fail(where, "wave \"" + name + "\" is not one of sine, square, saw, triangle, noise");
  return it->second;
}

Cutoff ParseCutoff(const json& v, const std::string& where) {
  Cutoff c;
  c.on = true;
  if (v.is_number()) {
    c.from = c.to = v.get<double>();
  } else {
    Fields f(v, where);
    c.from = f.Number("from", 0, 10, 20000);
    c.to = f.Number("to", c.from, 10, 20000);
    c.time = f.Number("time", 0, 0, 60);
    if (!f.Has("from")) Fail(where, "needs \"from\"");
    f.RefuseUnknown();
  }
  if (!(c.from >= 10 && c.from <= 20000)) Fail(where, "a cutoff must be from 10 to 20000 Hz");
  return c;
}

Lfo ParseLfo(const json& v, const std::string& where, double maxDepth) {
  Fields f(v, where);
  Lfo l;
  l.rate = f.Number("rate", 5, 0.01, 100);
  l.depth = f.Number("depth", 0, 0, maxDepth);
  l.delay = f.Number("delay", 0, 0, 60);
  f.RefuseUnknown();
  return l;
}

// The sound of a voice: everything but its pitch and time, which notes,
// rows and "at" give. Used for voices and for music instruments alike.
void ParseTimbre(Fields& f, Voice& v) {
  const std::string& where = f.Where();
  v.wave = ParseWave(f.String("wave", "sine"), where + ".wave");
  v.duty = f.Number("duty", 0.5, 0.05, 0.95);
  v.gain = f.Number("gain", 1, 0, 4);
  v.drive = f.Number("drive", 0, 0, 50);
  v.detune = f.Number("detune", 0, 0, 100);
  v.filterOrder = int(f.Number("filter_order", 1, 1, 2));
  v.pitchedNoise = f.Bool("pitched", false);
  if (const json* e = f.Get("env")) {
    Fields ef(*e, where + ".env");
    v.env.a = ef.Number("a", v.env.a, 0, 30);
    v.env.d = ef.Number("d", v.env.d, 0, 30);
    v.env.s = ef.Number("s", v.env.s, 0, 1);
    v.env.r = ef.Number("r", v.env.r, 0, 30);
    ef.RefuseUnknown();
  }
  // Shorter edges than these click.
  v.env.a = std::max(v.env.a, 0.0005);
  v.env.r = std::max(v.env.r, 0.002);
  if (const json* s = f.Get("sweep")) {
    Fields sf(*s, where + ".sweep");
    v.sweep.on = true;
    v.sweep.time = sf.Number("time", 0.1, 0.001, 60);
    std::string curve = sf.String("curve", "exp");
    if (curve != "exp" && curve != "linear") Fail(where + ".sweep.curve", "must be \"exp\" or \"linear\"");
    v.sweep.curve = curve == "exp" ? Curve::Exp : Curve::Linear;
    bool hasTo = sf.Has("to"), hasSemis = sf.Has("semitones");
    if (hasTo == hasSemis) Fail(where + ".sweep", "needs exactly one of \"to\" and \"semitones\"");
    if (hasTo) {
      v.sweep.to = Pitch(*sf.Get("to"), where + ".sweep.to", nullptr);
    } else {
      // Resolved per note, once the note is known.
      v.sweep.relative = true;
      v.sweep.semitones = sf.Number("semitones", 0, -96, 96);
    }
    sf.RefuseUnknown();
  }
  if (const json* l = f.Get("vibrato")) v.vibrato = ParseLfo(*l, where + ".vibrato", 12);
  if (const json* l = f.Get("tremolo")) v.tremolo = ParseLfo(*l, where + ".tremolo", 1);
  if (const json* c = f.Get("lowpass")) v.lowpass = ParseCutoff(*c, where + ".lowpass");
  if (const json* c = f.Get("highpass")) v.highpass = ParseCutoff(*c, where + ".highpass");
  if (const json* p = f.Get("partials")) {
    if (!p->is_array() || p->empty()) Fail(where + ".partials", "must be a list of [ratio, gain, decay]");
    for (size_t i = 0; i < p->size(); ++i) {
      const json& e = (*p)[i];
      std::string at = where + ".partials[" + std::to_string(i) + "]";
      if (!e.is_array() || e.size() < 2 || e.size() > 3)
        Fail(at, "must be [ratio, gain] or [ratio, gain, decay seconds]");
      for (const json& n : e)
        if (!n.is_number()) Fail(at, "must hold numbers");
      Partial part{e[0].get<double>(), e[1].get<double>(), e.size() == 3 ? e[2].get<double>() : 0.0};
      if (!(part.ratio > 0 && part.ratio <= 64)) Fail(at, "ratio must be above 0 and at most 64");
      if (!(part.gain >= 0 && part.gain <= 4)) Fail(at, "gain must be from 0 to 4");
      if (!(part.decay >= 0 && part.decay <= 60)) Fail(at, "decay must be from 0 to 60 seconds");
      v.partials.push_back(part);
    }
    if (v.wave != Wave::Sine) Fail(where + ".partials", "partials are sine partials: use wave \"sine\"");
  }
}

void ResolveSweep(Voice& v) {
  if (v.sweep.on && v.sweep.relative) {
    v.sweep.to = std::max(10.0, v.freq * dmath::Exp(v.sweep.semitones / 12.0 * dmath::kLn2));
    v.sweep.relative = false;
  }
}

void ParseEffects(Fields& f, Clip& clip) {
  if (const json* d = f.Get("delay")) {
    Fields df(*d, f.Where() + ".delay");
    clip.delay.on = true;
    clip.delay.time = df.Number("time", 0.2, 0.005, 2);
    clip.delay.feedback = df.Number("feedback", 0.3, 0, 0.9);
    clip.delay.mix = df.Number("mix", 0.3, 0, 1);
    clip.delay.damp = df.Number("damp", 0.3, 0, 0.95);
    df.RefuseUnknown();
  }
  if (const json* r = f.Get("reverb")) {
    Fields rf(*r, f.Where() + ".reverb");
    clip.reverb.on = true;
    clip.reverb.room = rf.Number("room", 0.8, 0, 0.97);
    clip.reverb.damp = rf.Number("damp", 0.4, 0, 0.95);
    clip.reverb.mix = rf.Number("mix", 0.2, 0, 1);
    rf.RefuseUnknown();
  }
}

// Voices of an effect: each entry sounds one note, or one note per entry
// of "notes", `step` seconds apart.
void ParseEffectVoices(Fields& f, Clip& clip, std::uint32_t seed) {
  const json* list = f.Get("voices");
  if (!list || !list->is_array() || list->empty()) Fail(f.Where(), "needs \"voices\", a list of voices");
  std::uint32_t index = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    Fields vf((*list)[i], f.Where() + ".voices[" + std::to_string(i) + "]");
    Voice base;
    ParseTimbre(vf, base);
    base.start = vf.Number("at", 0, 0, 60);
    base.gate = vf.Number("dur", base.env.a + base.env.d, 0.001, 60);
    double step = vf.Number("step", 0, 0, 10);
    std::vector<std::pair<double, bool>> pitches;  // Hz, written as a name
    bool hasNote = vf.Has("note"), hasNotes = vf.Has("notes");
    if (hasNote && hasNotes) Fail(vf.Where(), "has both \"note\" and \"notes\"");
    if (hasNotes) {
      const json* notes = vf.Get("notes");
      if (!notes->is_array() || notes->empty()) Fail(vf.Where() + ".notes", "must be a list of notes");
      for (size_t n = 0; n < notes->size(); ++n)
        pitches.push_back(
            {Pitch((*notes)[n], vf.Where() + ".notes[" + std::to_string(n) + "]", &clip.melodyNotes), true});
    } else if (hasNote) {
      pitches.push_back({Pitch(*vf.Get("note"), vf.Where() + ".note", &clip.melodyNotes), true});
    } else if (base.wave == Wave::Noise && !base.pitchedNoise) {
      pitches.push_back({1000, false});  // white noise has no pitch
    } else {
      Fail(vf.Where(), "needs \"note\" or \"notes\"");
    }
    vf.RefuseUnknown();
    for (size_t n = 0; n < pitches.size(); ++n) {
      Voice v = base;
      v.freq = pitches[n].first;
      v.start = base.start + step * double(n);
      v.seed = MixSeed(seed, index++);
      ResolveSweep(v);
      clip.voices.push_back(v);
    }
  }
}

struct Instrument {
  Voice voice;
  bool hasNote = false;  // drums: "x" plays this pitch
};

// Rows of one track: note names, chords joined with "+", "x"/"X" hits,
// "-" holds the previous note, "." rests, "|" marks bars and is skipped.
struct RowEvent {
  int row = 0, length = 1;
  std::vector<double> pitches;  // Hz; empty means the instrument's own
  double velocity = 1;
};

std::vector<RowEvent> ParseRows(const std::string& text, const std::string& where, int* rowCount,
                                std::vector<int>* melody) {
  std::istringstream in(text);
  std::string token;
  std::vector<RowEvent> events;
  int row = 0;
  bool holding = false;
  while (in >> token) {
    if (token == "|") continue;
    if (token == "-") {
      if (!holding) Fail(where, "\"-\" at row " + std::to_string(row) + " holds no note");
      ++events.back().length;
    } else if (token == ".") {
      holding = false;
    } else if (token == "x" || token == "X") {
      events.push_back({row, 1, {}, token == "X" ? 1.0 : 0.6});
      holding = true;
    } else {
      RowEvent e{row, 1, {}, 1.0};
      std::string part;
      std::istringstream chord(token);
      while (std::getline(chord, part, '+')) {
        int midi = 0;
        if (!ParseNoteName(part, &midi))
          Fail(where, "row " + std::to_string(row) + ": \"" + token +
                          "\" is not a note, a chord (C4+E4+G4), x, X, - or .");
        if (melody) melody->push_back(midi);
        e.pitches.push_back(dmath::MidiToHz(midi));
      }
      events.push_back(e);
      holding = true;
    }
    ++row;
  }
  *rowCount = row;
  return events;
}

void ParseMusic(Fields& f, Clip& clip, std::uint32_t seed) {
  const std::string& where = f.Where();
  clip.loop = true;
  double bpm = f.Number("bpm", 120, 30, 300);
  int rowsPerBeat = int(f.Number("rows_per_beat", 4, 1, 16));
  double rowSeconds = 60.0 / (bpm * rowsPerBeat);

  std::map<std::string, Instrument> instruments;
  const json* inst = f.Get("instruments");
  if (!inst || !inst->is_object() || inst->empty()) Fail(where, "needs \"instruments\", an object of voices");
  for (auto it = inst->begin(); it != inst->end(); ++it) {
    Fields vf(it.value(), where + ".instruments." + it.key());
    Instrument in;
    ParseTimbre(vf, in.voice);
    if (vf.Has("note")) {
      in.voice.freq = Pitch(*vf.Get("note"), vf.Where() + ".note", nullptr);
      in.hasNote = true;
    } else if (in.voice.wave == Wave::Noise && !in.voice.pitchedNoise) {
      in.voice.freq = 1000;  // white noise has no pitch to give
      in.hasNote = true;
    }
    in.voice.gate = 0;
    vf.RefuseUnknown();
    instruments[it.key()] = in;
  }

  struct Pattern {
    int rows = 0;
    std::vector<std::pair<std::string, std::vector<RowEvent>>> tracks;
  };
  std::map<std::string, Pattern> patterns;
  const json* pats = f.Get("patterns");
  if (!pats || !pats->is_object() || pats->empty()) Fail(where, "needs \"patterns\"");
  for (auto it = pats->begin(); it != pats->end(); ++it) {
    std::string pw = where + ".patterns." + it.key();
    if (!it.value().is_object() || it.value().empty()) Fail(pw, "must be an object of instrument rows");
    Pattern p;
    p.rows = -1;
    for (auto t = it.value().begin(); t != it.value().end(); ++t) {
      std::string tw = pw + "." + t.key();
      auto known = instruments.find(t.key());
      if (known == instruments.end()) Fail(tw, "no instrument \"" + t.key() + "\"");
      if (!t.value().is_string()) Fail(tw, "must be a text of rows");
      int rows = 0;
      auto events = ParseRows(t.value().get<std::string>(), tw, &rows, &clip.melodyNotes);
      if (p.rows >= 0 && rows != p.rows)
        Fail(tw, "has " + std::to_string(rows) + " rows where the pattern's other tracks have " +
                     std::to_string(p.rows));
      p.rows = rows;
      for (const RowEvent& e : events)
        if (e.pitches.empty() && !known->second.hasNote)
          Fail(tw, "row " + std::to_string(e.row) + ": x needs a \"note\" on the instrument");
      p.tracks.push_back({t.key(), events});
    }
    if (p.rows <= 0) Fail(pw, "has no rows");
    patterns[it.key()] = p;
  }

  const json* order = f.Get("order");
  if (!order || !order->is_array() || order->empty()) Fail(where, "needs \"order\", a list of pattern names");
  struct Placed {
    double seconds;
    const Pattern* pattern;
  };
  std::vector<Placed> placed;
  int totalRows = 0;
  for (size_t i = 0; i < order->size(); ++i) {
    const json& name = (*order)[i];
    std::string ow = where + ".order[" + std::to_string(i) + "]";
    if (!name.is_string()) Fail(ow, "must be a pattern name");
    auto p = patterns.find(name.get<std::string>());
    if (p == patterns.end()) Fail(ow, "no pattern \"" + name.get<std::string>() + "\"");
    placed.push_back({totalRows * rowSeconds, &p->second});
    totalRows += p->second.rows;
  }
  // A whole number of samples per pass, so that every pass lines up.
  long loopSamples = std::lround(totalRows * rowSeconds * clip.rate);
  clip.loopSeconds = double(loopSamples) / clip.rate;

  // One pass of notes; rendering repeats it to reach the steady loop.
  std::uint32_t index = 0;
  for (const Placed& pl : placed) {
    for (const auto& [instrument, events] : pl.pattern->tracks) {
      const Instrument& in = instruments[instrument];
      for (const RowEvent& e : events) {
        std::vector<double> pitches = e.pitches;
        if (pitches.empty()) pitches.push_back(in.voice.freq);
        for (double hz : pitches) {
          Voice v = in.voice;
          v.freq = hz;
          v.start = std::lround((pl.seconds + e.row * rowSeconds) * clip.rate) / double(clip.rate);
          v.gate = e.length * rowSeconds;
          v.gain *= e.velocity;
          v.seed = MixSeed(seed, index++);
          ResolveSweep(v);
          clip.voices.push_back(v);
        }
      }
    }
  }
}

Clip ParseClip(const json& object, const std::string& where, int rate) {
  if (!object.is_object()) Fail(where, "must be an object");
  Clip clip;
  if (auto n = object.find("name"); n != object.end() && n->is_string()) clip.name = n->get<std::string>();
  if (clip.name.empty() || clip.name.size() > 64 ||
      !std::all_of(clip.name.begin(), clip.name.end(),
                   [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
    Fail(where + ".name", "needs a name of letters, digits and _ (it is the file name)");
  std::string at = where + " (" + clip.name + ")";
  Fields named(object, at);  // the same fields, with the clip's name in messages
  clip.rate = rate;
  clip.peakDb = named.Number("peak", -3, -30, -0.5);
  clip.maxLength = named.Number("max_length", 0, 0, 600);
  clip.maxGap = named.Number("max_gap", 0.3, 0.01, 60);
  clip.key = named.String("key", "");
  std::vector<int> scale;
  if (!clip.key.empty() && !ParseKey(clip.key, &scale))
    Fail(at + ".key", "\"" + clip.key + "\" is not a key like \"C major\" or \"A minor\"");
  clip.inKeyOf = named.String("in_key_of", "");
  clip.risesAbove = named.String("rises_above", "");
  std::uint32_t seed = std::uint32_t(named.Number("seed", Fnv1a(clip.name), 0, 4294967295.0));
  named.Get("name");
  ParseEffects(named, clip);
  std::string kind = named.String("kind", "effect");
  if (kind == "effect")
    ParseEffectVoices(named, clip, seed);
  else if (kind == "music")
    ParseMusic(named, clip, seed);
  else
    Fail(at + ".kind", "must be \"effect\" or \"music\"");
  named.RefuseUnknown();
  return clip;
}

}  // namespace

bool ParseNoteName(const std::string& text, int* midi) {
  if (text.size() < 2 || text.size() > 4) return false;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return false;
  int pc = base[letter - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++pc;
    ++i;
  } else if (text[i] == 'b') {
    --pc;
    ++i;
  }
  std::string octave = text.substr(i);
  if (octave.empty()) return false;
  bool negative = octave[0] == '-';
  std::string digits = negative ? octave.substr(1) : octave;
  if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) return false;
  int oct = (digits[0] - '0') * (negative ? -1 : 1);
  int m = 12 * (oct + 1) + pc;
  if (m < 0 || m > 127) return false;
  *midi = m;
  return true;
}

std::string NoteName(int midi) {
  static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  int pc = ((midi % 12) + 12) % 12;
  return std::string(names[pc]) + std::to_string(midi / 12 - 1);
}

bool ParseKey(const std::string& text, std::vector<int>* pitchClasses) {
  std::istringstream in(text);
  std::string tonic, mode, rest;
  if (!(in >> tonic >> mode) || (in >> rest)) return false;
  int midi = 0;
  if (!ParseNoteName(tonic + "4", &midi)) return false;
  static const int major[] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[] = {0, 2, 3, 5, 7, 8, 10};
  const int* steps = nullptr;
  if (mode == "major")
    steps = major;
  else if (mode == "minor")
    steps = minor;
  else
    return false;
  pitchClasses->clear();
  for (int i = 0; i < 7; ++i) pitchClasses->push_back((midi + steps[i]) % 12);
  std::sort(pitchClasses->begin(), pitchClasses->end());
  return true;
}

std::vector<Clip> ParseDescription(const std::string& text, const std::string& sourceName) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    Fail(sourceName, std::string("is not valid JSON: ") + e.what());
  }
  Fields top(doc, sourceName);
  int rate = int(top.Number("rate", 22050, 8000, 48000));
  if (rate != 22050 && rate != 44100) Fail(sourceName + ".rate", "must be 22050 or 44100");
  const json* clips = top.Get("clips");
  if (!clips || !clips->is_array() || clips->empty()) Fail(sourceName, "needs \"clips\", a list of clips");
  top.RefuseUnknown();
  std::vector<Clip> out;
  for (size_t i = 0; i < clips->size(); ++i) {
    Clip c = ParseClip((*clips)[i], sourceName + ": clips[" + std::to_string(i) + "]", rate);
    c.source = sourceName;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<Clip> LoadDescriptions(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw DescriptionError(folder + ": is not a folder of descriptions");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw DescriptionError(folder + ": cannot be read: " + ec.message());
  std::sort(files.begin(), files.end());
  if (files.empty()) throw DescriptionError(folder + ": holds no .json descriptions");

  std::vector<Clip> all;
  std::map<std::string, std::string> seen;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DescriptionError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    for (Clip& c : ParseDescription(text.str(), file.filename().string())) {
      auto [it, fresh] = seen.emplace(c.name, c.source);
      if (!fresh) throw DescriptionError(c.source + ": clip \"" + c.name + "\" is already in " + it->second);
      all.push_back(std::move(c));
    }
  }
  // Relations name clips that must exist.
  for (const Clip& c : all) {
    for (const std::string* other : {&c.inKeyOf, &c.risesAbove})
      if (!other->empty() && !seen.count(*other))
        throw DescriptionError(c.source + ": clip \"" + c.name + "\" refers to \"" + *other +
                               "\", which no description has");
    if (!c.inKeyOf.empty() && c.key.empty())
      throw DescriptionError(c.source + ": clip \"" + c.name + "\" has in_key_of but no key of its own");
  }
  return all;
}

}  // namespace synth
