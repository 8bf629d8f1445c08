/*
 * Tests the sound tool from its JSON descriptions to the WAV files it writes. A description is
 * parsed into clips, a clip is rendered to 16-bit samples, and these are either encoded as WAV or
 * measured and judged. Some tests run on small descriptions held in the source, others on the
 * committed sounds, and the folder tests drive the whole tool through RunTool in a temporary
 * folder. Rendering must repeat byte for byte, because both the committed sounds and the tool's
 * check mode are compared with a fresh render.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tools/synth/Description.h"
#include "tools/synth/DetMath.h"
#include "tools/synth/Render.h"
#include "tools/synth/Report.h"
#include "tools/synth/Tool.h"

namespace synth {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For descriptions that hold exactly one clip. The clip is returned by copy, as the vector it came
// from ends with the call.
Clip OneClip(const std::string& json) {
  std::vector<Clip> clips = ParseDescription(json, "test.json");
  EXPECT_EQ(clips.size(), 1u);
  return clips.front();
}

// Mixes noise, filter, sweep, detune, vibrato, delay and reverb, so that a source of variation in
// one of them shows up in the byte comparison.
const char* kNoisyClip = R"({"clips": [{"name": "Hit", "seed": 7, "delay": {"time": 0.05},
  "reverb": {"mix": 0.2}, "voices": [
    {"wave": "noise", "lowpass": {"from": 6000, "to": 500, "time": 0.1}, "env": {"d": 0.1, "s": 0}},
    {"wave": "saw", "note": "C5", "sweep": {"semitones": -12, "time": 0.1}, "detune": 8,
     "vibrato": {"rate": 6, "depth": 0.3}, "env": {"d": 0.1, "s": 0}}]}]})";

TEST(SynthRenderTest, SameDescriptionRendersTheSameBytes) {
  // The text is parsed twice, so the comparison covers parsing as well as rendering.
  Clip first = OneClip(kNoisyClip), second = OneClip(kNoisyClip);
  EXPECT_EQ(EncodeWav(RenderClip(first), first.rate), EncodeWav(RenderClip(second), second.rate));

  // The noise follows the seed: another seed is another sound of the same length.
  std::string reseeded = kNoisyClip;
  // The 9 is the length of the text "seed": 7 with its quotes and space. If the spacing in
  // kNoisyClip changes, find gives npos and replace throws.
  reseeded.replace(reseeded.find("\"seed\": 7"), 9, "\"seed\": 8");
  std::vector<std::int16_t> a = RenderClip(first), b = RenderClip(OneClip(reseeded));
  EXPECT_NE(a, b);
}

TEST(SynthRenderTest, CommittedSoundsMatchTheirDescriptions) {
  std::vector<Clip> clips = LoadDescriptions(PADDLENOVA_SYNTH_SOUNDS_DIR);
  for (const Clip& c : clips) {
    fs::path file = fs::path(PADDLENOVA_SOUND_DIR) / (c.name + ".wav");
    ASSERT_TRUE(fs::exists(file)) << file << " is missing: render the sounds";
    // Compares whole files, header included, so a change to the encoder or the renderer calls for
    // rendering the committed sounds again.
    EXPECT_TRUE(ReadFile(file) == EncodeWav(RenderClip(c), c.rate))
        << c.name << " differs from " << c.source << ": render the sounds again";
  }
  // And nothing in the folder is left over from a clip that is gone.
  for (const auto& entry : fs::directory_iterator(PADDLENOVA_SOUND_DIR)) {
    // Matching is by name without extension, so any other entry in the sound folder fails unless a
    // clip bears its name.
    std::string stem = entry.path().stem().string();
    bool described = false;
    for (const Clip& c : clips) described = described || c.name == stem;
    EXPECT_TRUE(described) << entry.path() << " has no description";
  }
}

// The whole set, measured: every clip passes its checks (no clipping, heard,
// starts at once, no click, in key, lengths within limits) and the
// relations hold (combo levels rising, results in the music's key).
TEST(SynthRenderTest, TheSoundSetPassesItsChecks) {
  std::vector<Clip> clips = LoadDescriptions(PADDLENOVA_SYNTH_SOUNDS_DIR);
  std::map<std::string, Judged> all;
  // Judged keeps a pointer to the clip, so clips must stay unchanged while the map is in use. The
  // map is filled before the first call to Judge, because relations such as risesAbove name other
  // clips that have to be found in it.
  for (const Clip& c : clips) all[c.name] = Judged{&c, Analyse(RenderClip(c), c.rate, c.loop)};
  for (const auto& [name, judged] : all) {
    std::vector<std::string> problems = Judge(judged, all);
    std::string text;
    for (const std::string& p : problems) text += p + "; ";
    EXPECT_TRUE(problems.empty()) << name << ": " << text;
    EXPECT_GT(judged.stats.seconds, 0.02) << name;
    EXPECT_EQ(judged.stats.clipped, 0) << name;
  }
  // The relations the set promises are written down, so the checks above cover them.
  ASSERT_TRUE(all.count("Combo_Fantastic"));
  // Together these two lines fix the chain Combo_Nice, Combo_Perfect, Combo_Fantastic, each above
  // the one before.
  EXPECT_EQ(all["Combo_Perfect"].clip->risesAbove, "Combo_Nice");
  EXPECT_EQ(all["Combo_Fantastic"].clip->risesAbove, "Combo_Perfect");
  EXPECT_EQ(all["ClearBravo"].clip->inKeyOf, "BGM_Game");
  EXPECT_EQ(all["FailPopup"].clip->inKeyOf, "BGM_Game");
  EXPECT_EQ(all["BGM_Main"].clip->key, all["BGM_Game"].clip->key);
  for (const char* music : {"BGM_Main", "BGM_Game"}) {
    EXPECT_TRUE(all[music].clip->loop);
    EXPECT_GT(all[music].stats.seconds, 8.0) << music;
  }
}

TEST(SynthRenderTest, MusicLoopsWithoutASeam) {
  // The bar sign | takes no row, so pattern A has 16 rows and the order A, A gives 32. The last
  // note is held to the final row, and its release, delay and reverb run on beyond the end.
  Clip loop = OneClip(R"({"clips": [{"name": "Loop", "kind": "music", "bpm": 150,
    "reverb": {"mix": 0.3}, "delay": {"time": 0.3, "feedback": 0.5},
    "instruments": {"lead": {"wave": "square", "env": {"r": 0.4}}},
    "patterns": {"A": {"lead": "C5 - - - E5 - G5 - | C6 - - - - - - -"}}, "order": ["A", "A"]}]})");
  // A sixteenth lasts 60 / 150 / 4 = 0.1 s, so the loop lasts 3.2 s, which would be 70560 samples
  // at a rate of 22050. The ringing tail must not lengthen it, or the music would lose its beat on
  // each repeat.
  std::vector<std::int16_t> once = RenderClip(loop);
  // 32 rows of a sixteenth at 150 bpm.
  EXPECT_EQ(once.size(), size_t(std::lround(32 * 0.1 * loop.rate)));
  // The note held at the end still rings at the start: the tail was wrapped round.
  EXPECT_NE(once.front(), 0);
  // The jump from the end back to the start may be no larger than the largest step inside the
  // clip, so the seam does not stand out from the wave itself.
  ClipStats stats = Analyse(once, loop.rate, true);
  EXPECT_LE(stats.seamJump, stats.largestStep);
}

TEST(SynthRenderTest, EffectsStartAndEndQuietly) {
  // Attack and release are both 0 on purpose: a square wave would otherwise jump straight to its
  // level and be cut off from it.
  Clip c = OneClip(R"({"clips": [{"name": "Blip", "voices": [{"wave": "square", "note": 440,
    "env": {"a": 0, "d": 0.05, "s": 0.5, "r": 0}}]}]})");
  std::vector<std::int16_t> s = RenderClip(c);
  // Edges of zero length are stretched so that they do not click.
  EXPECT_LT(std::abs(s.front()), 328);
  EXPECT_EQ(s.back(), 0);
  // The limit of 328 above is about 1% of full scale. A peak of -3 dB is about 0.708 of full
  // scale, or a sample value near 23197.
  EXPECT_NEAR(Analyse(s, c.rate, false).peakDb, -3.0, 0.05);
}

TEST(SynthWavTest, EncodesAndDecodesPcm) {
  std::vector<std::int16_t> samples{0, 1, -1, 32767, -32767, 1234};
  std::vector<std::uint8_t> bytes = EncodeWav(samples, 22050);
  // The header takes 44 bytes and each sample 2, so these 6 samples make 56 bytes.
  EXPECT_EQ(bytes.size(), 44u + 2 * samples.size());
  WavData back;
  std::string why;
  ASSERT_TRUE(DecodeWav(bytes, &back, &why)) << why;
  EXPECT_EQ(back.rate, 22050);
  EXPECT_EQ(back.samples, samples);

  // Leaves 9 of the 12 data bytes while the header still announces 12, so the decoder must compare
  // the stated size with what is there.
  bytes.resize(bytes.size() - 3);
  EXPECT_FALSE(DecodeWav(bytes, &back, &why));
  EXPECT_NE(why.find("past the end"), std::string::npos);
  // Ten bytes are too few even for the header.
  EXPECT_FALSE(DecodeWav(std::vector<std::uint8_t>(10, 0), &back, &why));
}

TEST(SynthMathTest, MatchesTheLibraryClosely) {
  // The step of 0.0137 reaches negative and positive phases over several turns without landing
  // only on round values. Sine is held to an absolute error, exp to a relative one, because
  // exp(-15) and exp(15) differ so much in size.
  for (double x = -3.0; x <= 3.0; x += 0.0137) {
    EXPECT_NEAR(dmath::Sin2Pi(x), std::sin(2 * kPi * x), 1e-12) << x;
    EXPECT_NEAR(dmath::Exp(x * 5), std::exp(x * 5), std::exp(x * 5) * 1e-13) << x;
  }
  // The bound is relative, but with a floor of 1: log(1) is 0, and a purely relative bound would
  // then allow no error at all.
  for (double x : {1e-6, 0.01, 0.5, 1.0, 2.0, 440.0, 1e6})
    EXPECT_NEAR(dmath::Log(x), std::log(x), 1e-13 * std::max(1.0, std::fabs(std::log(x)))) << x;
  // Note 69 is the 440 Hz reference; note 60 lies 9 semitones lower, at 440 * 2^(-9/12), about
  // 261.63 Hz.
  EXPECT_NEAR(dmath::MidiToHz(69), 440.0, 1e-9);
  EXPECT_NEAR(dmath::MidiToHz(60), 261.6255653, 1e-6);
}

TEST(SynthNoteTest, ReadsNotesAndKeys) {
  // The number is 12 * (octave + 1) plus the semitone above C: Bb3 is 12 * 4 + 10 = 58 and G9 is
  // 127, the highest allowed. G#9 would be 128 and C10 would be 132, so both are refused, as are
  // names without an octave.
  struct Case {
    const char* text;
    int midi;  // -1: not a note
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#4", 66}, {"Bb3", 58}, {"C-1", 0},  {"G9", 127},
               {"H4", -1}, {"C", -1},  {"C#", -1},  {"C10", -1}, {"Ab4", 68}, {"G#9", -1}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a parser that reports success without writing the
    // number is caught.
    int midi = -2;
    bool ok = ParseNoteName(c.text, &midi);
    if (c.midi < 0)
      EXPECT_FALSE(ok) << c.text;
    else
      EXPECT_TRUE(ok && midi == c.midi) << c.text << " gave " << midi;
  }
  // Black keys are written as sharps, although flats are accepted on reading.
  EXPECT_EQ(NoteName(61), "C#4");
  std::vector<int> scale;
  ASSERT_TRUE(ParseKey("C major", &scale));
  EXPECT_EQ(scale, (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
  // A scale is a sorted list of semitones above C, not above its own root, so A minor gives the
  // same list as C major.
  ASSERT_TRUE(ParseKey("A minor", &scale));
  EXPECT_EQ(scale, (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
  EXPECT_FALSE(ParseKey("C lydian", &scale));
  EXPECT_FALSE(ParseKey("major", &scale));
}

// Bad descriptions stop with a message that names the place and the fault.
TEST(SynthDescriptionTest, RefusesBadDescriptionsWithTheirPlace) {
  // Here expected is a part of the message. Apart from the first, which is cut-off JSON, the cases
  // are valid JSON that breaks a rule of the description format.
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"clips": []})", "needs \"clips\""},
      {R"({"rate": 16000, "clips": [{"name": "A", "voices": [{"note": "C4"}]}]})", "must be 22050 or 44100"},
      {R"({"clips": [{"name": "A b", "voices": [{"note": "C4"}]}]})", "name of letters"},
      {R"({"clips": [{"name": "A", "voices": [{"note": "C4", "gian": 1}]}]})", "unknown field \"gian\""},
      {R"({"clips": [{"name": "A", "voices": [{"note": "K4"}]}]})", "\"K4\" is not a note"},
      {R"({"clips": [{"name": "A", "voices": [{"wave": "organ", "note": "C4"}]}]})", "wave \"organ\""},
      {R"({"clips": [{"name": "A", "voices": [{"note": "C4", "env": {"s": 2}}]}]})",
       "env.s: must be from 0 to 1"},
      {R"({"clips": [{"name": "A", "voices": [{"wave": "saw"}]}]})", "needs \"note\" or \"notes\""},
      {R"({"clips": [{"name": "A"}]})", "needs \"voices\""},
      {R"({"clips": [{"name": "A", "voices": [{"note": "C4", "sweep": {"time": 0.1}}]}]})",
       "exactly one of \"to\" and \"semitones\""},
      {R"({"clips": [{"name": "A", "voices": [{"wave": "saw", "note": "C4", "partials": [[1, 1]]}]}]})",
       "use wave \"sine\""},
      {R"({"clips": [{"name": "A", "key": "C blues", "voices": [{"note": "C4"}]}]})", "is not a key"},
      {R"({"clips": [{"name": "M", "kind": "music", "instruments": {"i": {}},
          "patterns": {"P": {"i": "- C4"}}, "order": ["P"]}]})",
       "\"-\" at row 0 holds no note"},
      {R"({"clips": [{"name": "M", "kind": "music", "instruments": {"i": {}, "j": {}},
          "patterns": {"P": {"i": "C4 .", "j": "C4"}}, "order": ["P"]}]})",
       "has 1 rows where the pattern's other tracks have 2"},
      {R"({"clips": [{"name": "M", "kind": "music", "instruments": {"i": {}},
          "patterns": {"P": {"i": "C4 x"}}, "order": ["P"]}]})",
       "x needs a \"note\""},
      {R"({"clips": [{"name": "M", "kind": "music", "instruments": {"i": {}},
          "patterns": {"P": {"k": "C4"}}, "order": ["P"]}]})",
       "no instrument \"k\""},
      {R"({"clips": [{"name": "M", "kind": "music", "instruments": {"i": {}},
          "patterns": {"P": {"i": "C4"}}, "order": ["Q"]}]})",
       "no pattern \"Q\""},
  };
  for (const Case& c : cases) {
    try {
      ParseDescription(c.json, "bad.json");
      // Reached only if the parser did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const DescriptionError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      // rfind with position 0 can match only at the very start, so this requires the message to
      // begin with the source name passed in.
      EXPECT_EQ(message.rfind("bad.json", 0), 0u) << message;
    }
  }
}

class SynthFolderTest : public ::testing::Test {
 protected:
  // The test name in the path keeps the tests of this fixture apart. Only the sounds folder is
  // created; the wav folder is left for the tool to make, which lets a test see whether anything
  // was written.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("synth_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sounds");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool runs.
    std::ofstream(dir_ / "sounds" / name) << text;
  }
  // Calls the tool in this process with new streams, so out and err are replaced on each run and
  // never hold text of an earlier one. In these tests status 0 means success, 1 that sounds were
  // found wrong, and 2 that the request or its descriptions were refused.
  int Run(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int status = RunTool(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return status;
  }
  std::string Sounds() const { return (dir_ / "sounds").string(); }
  std::string Wavs() const { return (dir_ / "wav").string(); }
  fs::path dir_;
};

TEST_F(SynthFolderTest, RendersChecksAndReports) {
  Write("a.json", R"({"clips": [{"name": "Ping", "key": "C major", "voices": [{"note": "C5", "dur": 0.1}]},
    {"name": "Pong", "rises_above": "Ping", "voices": [{"note": "G5", "dur": 0.1}]}]})");
  std::string out, err;
  ASSERT_EQ(Run({Sounds(), Wavs()}, &out, &err), 0) << err;
  EXPECT_TRUE(fs::exists(fs::path(Wavs()) / "Ping.wav"));
  EXPECT_EQ(Run({"--check", Sounds(), Wavs()}, &out, &err), 0) << err;

  ASSERT_EQ(Run({"--report", Sounds(), Wavs()}, &out, &err), 0) << out << err;
  EXPECT_NE(out.find("Ping"), std::string::npos);
  EXPECT_NE(out.find("report: 2 ok, 0 with problems"), std::string::npos) << out;

  // A file that no longer matches its description, and one without any.
  std::vector<std::uint8_t> bytes = ReadFile(fs::path(Wavs()) / "Ping.wav");
  // Byte 100 lies beyond the 44-byte header, in the low byte of sample (100 - 44) / 2 = 28.
  // Flipping its lowest bit changes that sample by 1, and check mode must still notice it.
  bytes[100] ^= 1;
  std::ofstream(fs::path(Wavs()) / "Ping.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(fs::path(Wavs()) / "Old.wav") << "x";
  EXPECT_EQ(Run({"--check", Sounds(), Wavs()}, &out, &err), 1);
  EXPECT_NE(err.find("Ping: "), std::string::npos) << err;
  EXPECT_NE(err.find("Old.wav: no description"), std::string::npos) << err;
}

TEST_F(SynthFolderTest, ReportNamesTheFaultsOfAClip) {
  // Ends below the clip it should rise above, and leaves the key.
  Write("a.json", R"({"clips": [{"name": "High", "voices": [{"note": "G5", "dur": 0.1}]},
    {"name": "Low", "key": "C major", "rises_above": "High", "voices": [{"note": "F#4", "dur": 0.1}]}]})");
  std::string out, err;
  // Both switches are given because the wav folder is still empty. F#4 is note 66, far below G5 at
  // 79, and its semitone 6 is not in the C major list.
  ASSERT_EQ(Run({"--render", "--report", Sounds(), Wavs()}, &out, &err), 1) << err;
  EXPECT_NE(out.find("note F#4 is not in C major"), std::string::npos) << out;
  EXPECT_NE(out.find("not above High"), std::string::npos) << out;
  EXPECT_NE(out.find("report: 1 ok, 1 with problems"), std::string::npos) << out;
}

TEST_F(SynthFolderTest, RefusesBadUseAndBadFolders) {
  std::string out, err;
  EXPECT_EQ(Run({Sounds()}, &out, &err), 2);
  EXPECT_NE(err.find("needs a folder of descriptions"), std::string::npos);
  EXPECT_EQ(Run({"--loud", Sounds(), Wavs()}, &out, &err), 2);
  EXPECT_NE(err.find("unknown option --loud"), std::string::npos);
  // The sounds folder exists but nothing has been written to it yet, so this must stay ahead of
  // the Write calls.
  EXPECT_EQ(Run({Sounds(), Wavs()}, &out, &err), 2);
  EXPECT_NE(err.find("holds no .json descriptions"), std::string::npos) << err;

  Write("a.json", R"({"clips": [{"name": "Twice", "voices": [{"note": "C4"}]}]})");
  Write("b.json", R"({"clips": [{"name": "Twice", "voices": [{"note": "C4"}]}]})");
  EXPECT_EQ(Run({Sounds(), Wavs()}, &out, &err), 2);
  // The message names the file that was read first, so descriptions have to be read in name order,
  // a.json before b.json.
  EXPECT_NE(err.find("\"Twice\" is already in a.json"), std::string::npos) << err;

  // Without this the duplicate name would be refused first and the unknown --only name would not
  // be reached.
  fs::remove(fs::path(Sounds()) / "b.json");
  EXPECT_EQ(Run({"--only", "Nobody", Sounds(), Wavs()}, &out, &err), 2);
  EXPECT_NE(err.find("no clip named Nobody"), std::string::npos);
  EXPECT_FALSE(fs::exists(Wavs()));  // nothing written on a refusal
}

// The judge on made-up signals: each fault it exists to catch.
TEST(SynthJudgeTest, CatchesClippingSilenceClicksAndSeams) {
  const int rate = 22050;
  Clip effect;
  effect.name = "E";
  Clip loop = effect;
  loop.loop = true;
  // A 440 Hz tone with straight fades over 200 samples, about 9 ms, at both ends. The fade is 0 at
  // the first and last sample, so the plain tone begins and ends on silence, and each case below
  // spoils one property of it.
  auto tone = [&](size_t n, double amp) {
    std::vector<std::int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
      double fade = std::min(1.0, std::min(double(i), double(n - 1 - i)) / 200.0);
      s[i] = std::int16_t(std::lround(amp * fade * 32767 * std::sin(2 * kPi * 440 * double(i) / rate)));
    }
    return s;
  };
  // The map holds only the clip under test, which is enough because these clips name no relation
  // to others.
  auto problemsOf = [&](const Clip& c, const std::vector<std::int16_t>& s) {
    std::map<std::string, Judged> all;
    all[c.name] = Judged{&c, Analyse(s, rate, c.loop)};
    std::string text;
    for (const std::string& p : Judge(all[c.name], all)) text += p + ";";
    return text;
  };

  EXPECT_EQ(problemsOf(effect, tone(4000, 0.7)), "");

  std::vector<std::int16_t> clipped = tone(4000, 0.7);
  // Three times 0.7 is 2.1 of full scale, so the tops of the waves are cut flat at 32767.
  for (auto& v : clipped) v = std::int16_t(std::clamp(int(v) * 3, -32767, 32767));
  EXPECT_NE(problemsOf(effect, clipped).find("samples at full scale"), std::string::npos);

  EXPECT_NE(problemsOf(effect, tone(4000, 0.1)).find("too quiet"), std::string::npos);

  // Half a second of zeros goes into the middle, so the sound still starts and ends as it should
  // and only the gap is at fault.
  std::vector<std::int16_t> gap = tone(4000, 0.7);
  std::vector<std::int16_t> silence(size_t(rate * 0.5), 0);
  gap.insert(gap.begin() + 2000, silence.begin(), silence.end());
  EXPECT_NE(problemsOf(effect, gap).find("silent for"), std::string::npos);

  std::vector<std::int16_t> late(size_t(rate * 0.1), 0);
  std::vector<std::int16_t> body = tone(4000, 0.7);
  late.insert(late.end(), body.begin(), body.end());
  EXPECT_NE(problemsOf(effect, late).find("ms late"), std::string::npos);

  std::vector<std::int16_t> click = tone(4000, 0.7);
  // Only the two end samples change: the sound now leaps from silence to 12000 and stops at 9000
  // without returning to 0.
  click.front() = 12000;
  click.back() = 9000;
  std::string clicks = problemsOf(effect, click);
  EXPECT_NE(clicks.find("clicks at the start"), std::string::npos) << clicks;
  EXPECT_NE(clicks.find("does not end on silence"), std::string::npos) << clicks;

  // A loop of a whole number of periods is seamless; cut mid-wave it jumps.
  std::vector<std::int16_t> whole(size_t(rate), 0), cut;
  // 441 Hz at 22050 samples a second is a period of 50 samples, so one second holds exactly 441
  // periods and its end runs on into its start.
  for (size_t i = 0; i < whole.size(); ++i)
    whole[i] = std::int16_t(std::lround(16000 * std::sin(2 * kPi * 441 * double(i) / rate)));
  EXPECT_EQ(problemsOf(loop, whole), "");
  // 1013 samples are 20 periods and 13 samples over. The last one is near the crest, about 15970,
  // and the loop then falls to 0, while steps inside the wave are at most about 2000.
  cut.assign(whole.begin(), whole.begin() + 1013);
  EXPECT_NE(problemsOf(loop, cut).find("loop seam"), std::string::npos);
}

}  // namespace
}  // namespace synth
