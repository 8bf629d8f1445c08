/*
 * Runs the Web Audio back end against a fake page whose clock moves only when a test moves it. The
 * back end starts, stops and adjusts sources through the AudioPort interface, and the fake records
 * them so that tests can check loops, offsets and gains as well as IsPlaying. Clips are real files
 * from the source content directory. Besides normal playing, the tests cover a page that is not
 * running yet, where clips advance by the time given to Update, and a page without Web Audio at
 * all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/web/audio/AudioPort.h"
#include "engine/backend/web/audio/WebAudio.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

// Web Audio on a clock the test moves: sources start, end and wrap as an
// AudioContext's would.
class FakePage final : public AudioPort {
 public:
  // One playing source. Its place in the clip is offset plus the time since started, which is the
  // page clock at the moment of the start.
  struct Source {
    int buffer = -1;
    bool loop = false;
    float gain = 0;
    double offset = 0, started = 0;
  };
  // A test sets available and running before Open to choose the kind of page; open is written by
  // the back end's own calls.
  bool available = true, running = true, open = false;
  double now = 0;
  std::vector<DecodedClip> buffers;
  std::map<int, Source> sources;  // the ones not stopped
  std::vector<Source> started;    // every start, in order
  // Ids count up from 1 and are not reused, so a test can name the first two sources as sources[1]
  // and sources[2].
  int next = 1;

  bool Open() override { return open = available; }
  void Close() override { open = false; }
  bool Running() const override { return running; }
  int CreateBuffer(const DecodedClip& clip) override {
    buffers.push_back(clip);
    return int(buffers.size()) - 1;
  }
  // The source is stored twice. SetGain and Stop touch only the copy in sources, so started keeps
  // the gain and offset each source began with.
  int Start(int buffer, bool loop, float gain, double offset) override {
    Source s{buffer, loop, gain, offset, now};
    started.push_back(s);
    sources[next] = s;
    return next++;
  }
  void Stop(int source) override { sources.erase(source); }
  // at() throws for a source that was stopped, so a back end that still adjusts one fails its
  // test.
  void SetGain(int source, float gain) override { sources.at(source).gain = gain; }
  // A stopped source counts as ended, and a loop ends only by being stopped.
  bool Ended(int source) const override {
    auto it = sources.find(source);
    if (it == sources.end()) return true;
    return !it->second.loop && Elapsed(it->second) >= Duration(it->second);
  }
  double Position(int source) const override {
    const Source& s = sources.at(source);
    // A loop wraps around: 0.4 s into the 0.3276 s clip is position 0.0724. A clip played once
    // stays at its end instead.
    return s.loop ? std::fmod(Elapsed(s), Duration(s)) : std::min(Elapsed(s), Duration(s));
  }

  double Duration(const Source& s) const { return double(buffers[s.buffer].frames) / buffers[s.buffer].rate; }
  // While the page is not running its sources stand still at their offset, whatever the clock
  // says.
  double Elapsed(const Source& s) const { return s.offset + (running ? now - s.started : 0); }
};

// Barricade.wav: 7224 frames at 22050 Hz; FailPopup.wav: 45962 frames.
constexpr float kShort = 0.327619f;
constexpr float kLong = 2.084444f;

class WebAudioBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    // The back end owns the fake; page is only a view of it, valid as long as audio lives. The
    // back end is left unopened so that a test can still change the page, or try calls before
    // Open.
    auto fake = std::make_unique<FakePage>();
    page = fake.get();
    audio = CreateWebAudioBackend(PADDLENOVA_SOURCE_CONTENT_DIR, std::move(fake));
  }
  void OpenWithClips() {
    ASSERT_TRUE(audio->Open());
    shortClip = audio->LoadClip("sound/Barricade.wav");
    longClip = audio->LoadClip("sound/FailPopup.wav");
    voice = audio->CreateVoice();
    ASSERT_GE(shortClip, 0);
    ASSERT_GE(longClip, 0);
    ASSERT_GE(voice, 0);
  }
  // Time passes for the page and the frame alike.
  void Pass(double seconds) {
    // The page clock moves first, so that Update already sees which sources have ended. Tests of a
    // page that is not running call Update alone.
    page->now += seconds;
    audio->Update(float(seconds));
  }

  testsupport::CapturedLog log;
  FakePage* page = nullptr;
  std::unique_ptr<AudioBackend> audio;
  int shortClip = -1, longClip = -1, voice = -1;
};

TEST_F(WebAudioBackendTest, DecodesEachCommittedClipOnceAndKnowsItsLength) {
  OpenWithClips();
  EXPECT_FALSE(audio->IsSilent());
  EXPECT_EQ(audio->LoadClip("sound/Barricade.wav"), shortClip);
  // Clips are told apart by the name asked for. The bare name reaches the same file but gets a new
  // id and a buffer of its own, which makes three.
  EXPECT_EQ(audio->LoadClip("sound/Barricade"), 2);  // the bare name finds the .wav, as on the desktop
  ASSERT_EQ(page->buffers.size(), 3u);
  EXPECT_EQ(page->buffers[0].channels, 1);
  EXPECT_EQ(page->buffers[0].rate, 22050);
  EXPECT_EQ(page->buffers[0].frames, 7224u);
  EXPECT_NEAR(audio->ClipLength(shortClip), kShort, 1e-5);
  EXPECT_NEAR(audio->ClipLength(longClip), kLong, 1e-5);
  EXPECT_FLOAT_EQ(audio->ClipLength(99), 0);
  EXPECT_TRUE(log.Has("ClipLength with clip 99, which does not exist"));

  EXPECT_EQ(audio->LoadClip("sound/Nothing.wav"), -1);
  EXPECT_TRUE(log.Has("missing sound \"sound/Nothing.wav\""));
  // This file exists but is no sound, so the decoder's own reason must reach the log, unlike the
  // missing file above.
  EXPECT_EQ(audio->LoadClip("lang/terms.json"), -1);
  EXPECT_TRUE(log.Has("lang/terms.json\": not a WAVE file"));
  EXPECT_EQ(audio->LoadClip(""), -1);
  // None of the failed loads may leave a buffer behind on the page.
  EXPECT_EQ(page->buffers.size(), 3u);
}

TEST_F(WebAudioBackendTest, NothingBeforeOpen) {
  EXPECT_EQ(audio->LoadClip("sound/Barricade.wav"), -1);
  EXPECT_EQ(audio->CreateVoice(), -1);
  EXPECT_TRUE(log.Has("LoadClip before the audio back end is open"));
}

TEST_F(WebAudioBackendTest, PlayedOnceEndsWhenItsSourceEnds) {
  OpenWithClips();
  audio->Play(voice, shortClip, false);
  ASSERT_EQ(page->sources.size(), 1u);
  EXPECT_FALSE(page->started[0].loop);
  EXPECT_EQ(page->started[0].offset, 0);
  EXPECT_TRUE(audio->IsPlaying(voice));
  // 0.2 s is short of the clip's 0.3276 s; the second step reaches 0.4 s and is past it.
  Pass(0.2);
  EXPECT_TRUE(audio->IsPlaying(voice));
  Pass(0.2);
  EXPECT_FALSE(audio->IsPlaying(voice));
  EXPECT_TRUE(page->sources.empty());  // let go once over
}

TEST_F(WebAudioBackendTest, ALoopIsOneSourceThatNeverEnds) {
  OpenWithClips();
  audio->Play(voice, shortClip, true);
  // Ten seconds, or about thirty rounds of the short clip.
  for (int i = 0; i < 100; ++i) Pass(0.1);
  EXPECT_TRUE(audio->IsPlaying(voice));
  ASSERT_EQ(page->started.size(), 1u);  // never restarted: no gap at the seam
  EXPECT_TRUE(page->started[0].loop);
  audio->Play(voice, longClip, false);  // another clip takes the voice over
  EXPECT_EQ(page->sources.size(), 1u);
  // The buffer number can be compared with the clip id because each clip loaded here made one
  // buffer, in the same order.
  EXPECT_EQ(page->sources.begin()->second.buffer, longClip);
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
  EXPECT_TRUE(page->sources.empty());
}

TEST_F(WebAudioBackendTest, APauseKeepsThePlaceAndResumeGoesOnFromIt) {
  OpenWithClips();
  audio->Play(voice, longClip, false);
  Pass(0.5);
  audio->Pause(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
  EXPECT_TRUE(page->sources.empty());
  Pass(5.0);  // paused time does not run out
  EXPECT_FALSE(audio->IsPlaying(voice));
  audio->Resume(voice);
  EXPECT_TRUE(audio->IsPlaying(voice));
  // A pause stops the source for good and a resume starts a second one, so the place must be read
  // before the stop and passed on as the offset.
  ASSERT_EQ(page->started.size(), 2u);
  EXPECT_NEAR(page->started[1].offset, 0.5, 1e-9);
  // From 0.5 s this reaches 2.0 s, just short of the clip's 2.0844 s; the next 0.1 s takes it past
  // the end.
  Pass(1.5);
  EXPECT_TRUE(audio->IsPlaying(voice));
  Pass(0.1);
  EXPECT_FALSE(audio->IsPlaying(voice));

  audio->Pause(voice);  // nothing playing: nothing to resume
  audio->Resume(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));
}

TEST_F(WebAudioBackendTest, OneShotsSoundOnTopAtTheVoicesVolume) {
  OpenWithClips();
  audio->SetVolume(voice, 0.5f);
  audio->Play(voice, longClip, true);
  audio->PlayOneShot(voice, shortClip, 0.5f);
  ASSERT_EQ(page->started.size(), 2u);
  EXPECT_FLOAT_EQ(page->started[0].gain, 0.5f);
  // A one-shot sounds at its own scale times the voice's volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(page->started[1].gain, 0.25f);
  audio->SetVolume(voice, 2.0f);  // clamped
  EXPECT_FLOAT_EQ(page->sources[1].gain, 1.0f);
  // The scale is kept apart from the volume. After 2.0 is clamped to 1.0 the one-shot is at 1.0 *
  // 0.5, which could not be worked out from its old gain alone.
  EXPECT_FLOAT_EQ(page->sources[2].gain, 0.5f);

  Pass(0.1);
  audio->Pause(voice);  // the one-shot holds too
  EXPECT_TRUE(page->sources.empty());
  audio->Resume(voice);
  ASSERT_EQ(page->started.size(), 4u);
  EXPECT_NEAR(page->started[3].offset, 0.1, 1e-9);
  // The one-shot goes on from 0.1 s and reaches 0.4 s, beyond its 0.3276 s.
  Pass(0.3);
  EXPECT_EQ(page->sources.size(), 1u);  // the one-shot is over, the loop goes on
  EXPECT_TRUE(audio->IsPlaying(voice));

  audio->PlayOneShot(voice, shortClip, 1.0f);
  // Stop silences the one-shots of the voice together with its loop.
  audio->Stop(voice);
  EXPECT_TRUE(page->sources.empty());
}

TEST_F(WebAudioBackendTest, UntilTheFirstGestureClipsRunOnTheFramesClock) {
  page->running = false;
  OpenWithClips();
  audio->Play(voice, shortClip, false);
  EXPECT_TRUE(audio->IsPlaying(voice));
  EXPECT_TRUE(page->started.empty());
  audio->Update(0.2f);
  EXPECT_TRUE(audio->IsPlaying(voice));
  audio->Update(0.2f);
  EXPECT_FALSE(audio->IsPlaying(voice));  // its end is still reported

  audio->PlayOneShot(voice, shortClip, 1.0f);  // would only come late: dropped
  int music = audio->CreateVoice();
  audio->Play(music, shortClip, true);
  audio->Play(voice, longClip, false);
  // One second passes for both voices, by Update's time alone; the page's clock does not move.
  for (int i = 0; i < 5; ++i) audio->Update(0.2f);
  EXPECT_TRUE(audio->IsPlaying(music));
  EXPECT_TRUE(page->started.empty());

  page->running = true;  // the first touch
  // A step of zero adds no time, so the offsets below are exactly what was counted before. The
  // long clip comes first although the music was played first. Two starts, not three, show that
  // the one-shot was dropped.
  audio->Update(0);
  ASSERT_EQ(page->started.size(), 2u);
  EXPECT_NEAR(page->started[0].offset, 1.0, 1e-4);  // heard from where its clock is
  EXPECT_TRUE(page->started[1].loop);
  // The loop has gone round three times in that second and is 0.0171 s into its fourth round.
  EXPECT_NEAR(page->started[1].offset, std::fmod(1.0, double(kShort)), 1e-4);
  EXPECT_TRUE(audio->IsPlaying(voice));
  Pass(1.1);
  EXPECT_FALSE(audio->IsPlaying(voice));
  EXPECT_TRUE(audio->IsPlaying(music));
}

TEST_F(WebAudioBackendTest, WithoutWebAudioTheGameRunsSilentlyWithTheSameState) {
  page->available = false;
  EXPECT_FALSE(audio->Open());
  EXPECT_TRUE(audio->IsSilent());
  EXPECT_TRUE(log.Has("no Web Audio in this browser: the game runs silently"));
  // The file is still decoded for its length, which decides when a clip ends, but no buffer is
  // made on the page.
  int clip = audio->LoadClip("sound/Barricade.wav");
  int v = audio->CreateVoice();
  ASSERT_GE(clip, 0);
  EXPECT_NEAR(audio->ClipLength(clip), kShort, 1e-5);
  audio->Play(v, clip, false);
  // 0.3 s is within the 0.3276 s of the clip, and the further 0.1 s ends it: the same moment as
  // with sound.
  audio->Update(0.3f);
  EXPECT_TRUE(audio->IsPlaying(v));
  audio->Update(0.1f);
  EXPECT_FALSE(audio->IsPlaying(v));
  EXPECT_TRUE(page->buffers.empty());
}

TEST_F(WebAudioBackendTest, VoicesAndClipsThatDoNotExistAreRefused) {
  OpenWithClips();
  audio->Play(99, shortClip, false);
  EXPECT_TRUE(log.Has("audio: Play on voice 99, which does not exist"));
  EXPECT_FALSE(audio->IsPlaying(99));
  audio->Play(voice, shortClip, true);
  audio->Play(voice, 42, false);  // a bad clip stops the voice
  EXPECT_TRUE(log.Has("audio: Play with clip 42, which does not exist"));
  EXPECT_FALSE(audio->IsPlaying(voice));
  EXPECT_TRUE(page->sources.empty());

  int second = audio->CreateVoice();
  audio->Play(second, shortClip, true);
  audio->DestroyVoice(second);
  EXPECT_TRUE(page->sources.empty());
  EXPECT_EQ(audio->CreateVoice(), second);  // the slot is used again
  EXPECT_FALSE(audio->IsPlaying(second));

  audio->Play(voice, shortClip, true);
  // Close has to stop the sources and close the page, yet keep the port alive: the checks below
  // still read it through page.
  audio->Close();
  EXPECT_TRUE(page->sources.empty());
  EXPECT_FALSE(page->open);
}

}  // namespace
}  // namespace engine
