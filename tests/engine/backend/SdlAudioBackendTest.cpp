/*
 * Runs the SDL_mixer back end on short WAV files written for each test, acting through the
 * AudioBackend interface and checking its answers against the mixer's own global state: channels,
 * pauses, volumes and the music stream. The back end must be opened before clips are loaded and
 * voices made, which a fixture helper does in that order. Clips end on the mixer's time, so some
 * tests sleep or poll. A derived fixture lowers the length at which clips stream, sending the
 * longer test clip through the music stream instead of a channel. The last test covers the
 * fallback when no device opens.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/Backend.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Also sets the file sizes: at this rate half a second is 11025 frames, or 22050 bytes of samples.
constexpr int kSampleRate = 22050;

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine: 0x2000 in
// two bytes goes out as 0x00, 0x20.
void PutLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV file of a square wave lasting `seconds`.
void WriteWav(const fs::path& file, double seconds) {
  // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting down.
  const uint32_t frames = uint32_t(seconds * kSampleRate + 0.5);
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk with
  // its header and 8 for the data header make 36, plus the samples.
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);               // fmt chunk size
  PutLe(out, 1, 2);                // PCM
  PutLe(out, 1, 2);                // mono
  PutLe(out, kSampleRate, 4);      // frames a second
  PutLe(out, kSampleRate * 2, 4);  // bytes a second
  PutLe(out, 2, 2);                // bytes a frame
  PutLe(out, 16, 2);               // bits a sample
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  // The sign flips every 50 frames, so one wave takes 100. As signed 16-bit values, 0x2000 is 8192
  // and 0xe000 is -8192.
  for (uint32_t i = 0; i < frames; ++i) PutLe(out, (i / 50) % 2 ? 0x2000 : 0xe000, 2);
}

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
 public:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // setenv that follows.
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    Set(driver);
  }
  ~ScopedAudioDriver() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  // SDL looks at the variable when audio starts up, so it has to be set before the back end's
  // Open.
  void Set(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

 private:
  // Empty when the variable was not set at all, which the destructor restores by unsetting it; a
  // variable set to an empty string is put back as such.
  std::optional<std::string> old_;
};

// Waits (briefly) for the mixer thread to get somewhere.
bool Eventually(const std::function<bool()>& condition, milliseconds limit = milliseconds(300)) {
  // The condition is tried before the deadline is looked at, so one that already holds succeeds
  // without sleeping. The steady clock keeps changes to the system time from stretching or cutting
  // the wait.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// Clips in a folder of their own, and a back end reading from it. SDL's
// dummy driver stands in for a sound card.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // name of the real folder.
    std::string pattern = (fs::temp_directory_path() / "audio-backend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Makes a folder that is named like a clip, and with it the Sound folder that the files below
    // need.
    fs::create_directories(dir_ / "Sound" / "folder.wav");
    WriteWav(dir_ / "Sound" / "blip.wav", 0.05);
    WriteWav(dir_ / "Sound" / "tune.wav", 0.5);
    std::ofstream(dir_ / "Sound" / "broken.wav") << "not a sound at all";
    Log::SetCapture(&log_);
    // Created but not opened, so a test can still change the driver or swap in another back end
    // first.
    audio_ = CreateSdlAudioBackend(dir_.string());
  }

  // The back end goes first, while its folder and the captured log still exist. Passing an error
  // code keeps a failed removal from throwing.
  void TearDown() override {
    audio_.reset();
    Log::SetCapture(nullptr);
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // Clips and a voice ready to play.
  void OpenWithClips() {
    ASSERT_TRUE(audio_->Open()) << log_;
    ASSERT_FALSE(audio_->IsSilent());
    // The ids are fetched anew on each call, so a test can call this again after Close without
    // relying on ids from the earlier opening.
    blip_ = audio_->LoadClip("Sound/blip.wav");
    tune_ = audio_->LoadClip("Sound/tune.wav");
    voice_ = audio_->CreateVoice();
    ASSERT_GE(blip_, 0) << log_;
    ASSERT_GE(tune_, 0) << log_;
    ASSERT_GE(voice_, 0) << log_;
  }

  // An argument of -1 asks about all channels at once. The mixer counts a paused channel as
  // playing, and the music stream is not a channel, so it is not counted here.
  static int ChannelsPlaying() { return Mix_Playing(-1); }
  static int ChannelsPaused() { return Mix_Paused(-1); }

  // Declared first, so the driver is chosen before the other members exist and the old value
  // returns only after they are gone.
  ScopedAudioDriver driver_{"dummy"};
  fs::path dir_;
  std::string log_;
  std::unique_ptr<AudioBackend> audio_;
  int blip_ = -1, tune_ = -1, voice_ = -1;
};

TEST_F(SdlAudioBackendTest, KnowsTheLengthOfEachClip) {
  OpenWithClips();
  struct Case {
    const char* path;
    float seconds;
  };
  // The last case leaves out the extension and must still find the half-second file.
  for (Case c : {Case{"Sound/blip.wav", 0.05f}, Case{"Sound/tune.wav", 0.5f}, Case{"Sound/tune", 0.5f}}) {
    int clip = audio_->LoadClip(c.path);
    ASSERT_GE(clip, 0) << c.path;
    EXPECT_NEAR(audio_->ClipLength(clip), c.seconds, 0.002f) << c.path;
    // Loading the same path again must give the same id.
    EXPECT_EQ(audio_->LoadClip(c.path), clip) << "loaded once: " << c.path;
  }
  // Ids that were never handed out, below or above the range, have length 0.
  EXPECT_FLOAT_EQ(audio_->ClipLength(-1), 0);
  EXPECT_FLOAT_EQ(audio_->ClipLength(1234), 0);
}

TEST_F(SdlAudioBackendTest, MissingOrUnreadableClipsAreMinusOne) {
  OpenWithClips();
  struct Case {
    const char* path;
    const char* logged;
  };
  for (Case c :
       {Case{"Sound/none.wav", "missing sound \"Sound/none.wav\""}, Case{"Sound/none", "missing sound"},
        Case{"", "missing sound"}, Case{"Sound/folder.wav", "missing sound \"Sound/folder.wav\""},
        Case{"Sound/broken.wav", "cannot read sound"}}) {
    // Cleared for each case, so the message must come from this load. A folder counts as missing,
    // while broken.wav is found and fails only when read, which gives a different message.
    log_.clear();
    EXPECT_EQ(audio_->LoadClip(c.path), -1) << c.path;
    EXPECT_NE(log_.find(c.logged), std::string::npos) << c.path << ": " << log_;
  }
  // Playing a clip that failed to load is silence, not an error.
  audio_->Play(voice_, -1, false);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_EQ(ChannelsPlaying(), 0);
}

TEST_F(SdlAudioBackendTest, PlayPauseResumeStop) {
  OpenWithClips();
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  // Looped, so the clip cannot run out between the steps below.
  audio_->Play(voice_, tune_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  audio_->Pause(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Resume(voice_);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  audio_->Stop(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Resume(voice_);  // nothing to resume after a stop
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_EQ(ChannelsPlaying(), 0);
}

TEST_F(SdlAudioBackendTest, PlayRestartsAPausedOrStoppedVoice) {
  OpenWithClips();
  audio_->Play(voice_, tune_, true);
  audio_->Pause(voice_);
  audio_->Play(voice_, tune_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  audio_->Pause(voice_);
  // Stopping a paused voice must also clear the pause, or the next Play would start on a channel
  // that stays silent.
  audio_->Stop(voice_);
  audio_->Play(voice_, blip_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  EXPECT_EQ(ChannelsPaused(), 0);
}

TEST_F(SdlAudioBackendTest, AClipPlayedOnceEndsAndALoopDoesNot) {
  OpenWithClips();
  int looping = audio_->CreateVoice();
  audio_->Play(voice_, blip_, false);
  // The same clip starts on both voices, so when the one played once has ended, the loop is at
  // about the end of its first round too.
  audio_->Play(looping, blip_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  EXPECT_TRUE(Eventually([&] { return !audio_->IsPlaying(voice_); })) << "a 0.05 s clip is still playing";
  std::this_thread::sleep_for(milliseconds(60));  // past the end of a second round
  EXPECT_TRUE(audio_->IsPlaying(looping));
}

TEST_F(SdlAudioBackendTest, OneShotsPlayOverTheVoiceAndFollowItsPauseAndStop) {
  OpenWithClips();
  int other = audio_->CreateVoice();
  audio_->Play(voice_, tune_, true);
  for (int i = 0; i < 20; ++i) audio_->PlayOneShot(voice_, tune_, 0.5f);  // more than one pool's worth
  audio_->PlayOneShot(other, tune_, 1.0f);
  // One looping clip and 20 one-shots on voice_, plus one one-shot on the other voice, make 22.
  EXPECT_EQ(ChannelsPlaying(), 22);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  EXPECT_FALSE(audio_->IsPlaying(other));  // a one-shot is not the voice's clip

  audio_->Pause(voice_);
  // The 21 are the clip and the 20 one-shots of voice_; the other voice's one-shot is not held.
  EXPECT_EQ(ChannelsPaused(), 21);
  audio_->Resume(voice_);
  EXPECT_EQ(ChannelsPaused(), 0);
  audio_->Stop(voice_);
  EXPECT_EQ(ChannelsPlaying(), 1);  // the other voice's one-shot plays on
  // This voice never had a clip of its own, yet destroying it must still stop the one-shot played
  // through it.
  audio_->DestroyVoice(other);
  EXPECT_EQ(ChannelsPlaying(), 0);
}

TEST_F(SdlAudioBackendTest, FinishedOneShotsFreeTheirChannels) {
  OpenWithClips();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 8; ++i) audio_->PlayOneShot(voice_, blip_, 1.0f);
    EXPECT_TRUE(Eventually([] { return ChannelsPlaying() == 0; })) << "round " << round;
  }
  // Calling with -1 only reads the count. Nine is one channel for the voice and one for each of
  // the eight one-shots playing at once, so the second round must have reused the channels of the
  // first.
  EXPECT_EQ(Mix_AllocateChannels(-1), 9) << "the pool did not need to grow";
}

TEST_F(SdlAudioBackendTest, VolumeIsClampedAndReachesTheVoiceAndItsOneShots) {
  OpenWithClips();
  audio_->Play(voice_, tune_, true);
  audio_->PlayOneShot(voice_, tune_, 0.5f);
  struct Case {
    float volume;
    int voice, oneShot;  // mixer volumes
  };
  // Full volume in the mixer is 128 and the one-shot is scaled by 0.5. So 0.5 gives 64 and 32,
  // while 2.0 is clamped to 1 and gives 128 and 64.
  for (Case c : {Case{0.5f, 64, 32}, Case{2.0f, 128, 64}, Case{-1.0f, 0, 0}, Case{1.0f, 128, 64}}) {
    audio_->SetVolume(voice_, c.volume);
    // The mixer tells only the average over all channels; the idle ones are at full volume.
    int channels = Mix_AllocateChannels(-1);
    // With nine channels and a volume of 0.5 the sum is 64 + 32 + 7 * 128 = 992, and the
    // whole-number average is 110. Dividing integers drops the remainder just as the mixer does.
    int total = c.voice + c.oneShot + (channels - 2) * MIX_MAX_VOLUME;
    EXPECT_EQ(Mix_Volume(-1, -1), total / channels) << "volume " << c.volume;
  }
}

TEST_F(SdlAudioBackendTest, DestroyedVoiceStopsAndItsChannelIsReused) {
  OpenWithClips();
  int channels = Mix_AllocateChannels(-1);
  audio_->Play(voice_, tune_, true);
  audio_->PlayOneShot(voice_, tune_, 1.0f);
  audio_->DestroyVoice(voice_);
  EXPECT_EQ(ChannelsPlaying(), 0);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  int again = audio_->CreateVoice();
  // The freed id is handed out again, and the new holder must not seem to be playing what the old
  // one played.
  EXPECT_EQ(again, voice_);
  EXPECT_FALSE(audio_->IsPlaying(again));
  EXPECT_EQ(Mix_AllocateChannels(-1), channels);
}

TEST_F(SdlAudioBackendTest, BadVoiceAndClipIdsAreReportedAndIgnored) {
  OpenWithClips();
  // One id below the valid range and one far above the single voice that exists.
  for (int bad : {-1, 57}) {
    audio_->Play(bad, tune_, true);
    audio_->PlayOneShot(bad, tune_, 1.0f);
    audio_->Pause(bad);
    audio_->Resume(bad);
    audio_->SetVolume(bad, 1);
    audio_->Stop(bad);
    audio_->DestroyVoice(bad);
    EXPECT_FALSE(audio_->IsPlaying(bad));
  }
  // Here the voice is good and only the clip is unknown, which must leave the voice idle and log
  // the clip's id.
  audio_->Play(voice_, 1234, false);
  audio_->PlayOneShot(voice_, 1234, 1.0f);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_EQ(ChannelsPlaying(), 0);
  EXPECT_NE(log_.find("on voice -1, which does not exist"), std::string::npos) << log_;
  EXPECT_NE(log_.find("with clip 1234, which does not exist"), std::string::npos) << log_;
}

TEST_F(SdlAudioBackendTest, ClosedBackendRefusesWorkAndOpensAgain) {
  OpenWithClips();
  audio_->Play(voice_, tune_, true);
  audio_->Close();
  EXPECT_TRUE(audio_->IsSilent());
  // The voice id dates from before Close, and asking about it must still be answered with false.
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_EQ(audio_->LoadClip("Sound/tune.wav"), -1);
  EXPECT_EQ(audio_->CreateVoice(), -1);
  EXPECT_NE(log_.find("before the audio back end is open"), std::string::npos) << log_;
  OpenWithClips();
  audio_->Play(voice_, tune_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
}

// Clips from 0.3 s on stream: the half-second tune does, the blip does not.
class SdlAudioStreamTest : public SdlAudioBackendTest {
 protected:
  // The base back end is replaced before it was ever opened; the folder, clips and captured log
  // are kept. With the limit at 0.3 s, the 0.05 s blip stays on channels and the 0.5 s tune
  // streams.
  void SetUp() override {
    SdlAudioBackendTest::SetUp();
    audio_ = CreateSdlAudioBackend(dir_.string(), 0.3f);
    OpenWithClips();
  }
  // The mixer reports paused music as playing, so this tells whether the stream is taken, not
  // whether it can be heard.
  static bool Streaming() { return Mix_PlayingMusic() != 0; }
};

TEST_F(SdlAudioStreamTest, ALongClipStreamsWithItsLengthAndLoops) {
  EXPECT_NEAR(audio_->ClipLength(tune_), 0.5f, 0.002f);
  audio_->Play(voice_, tune_, true);
  EXPECT_TRUE(Streaming());
  EXPECT_EQ(ChannelsPlaying(), 0) << "not decoded onto a channel";
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  std::this_thread::sleep_for(milliseconds(700));  // past the end of the first round
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  audio_->Stop(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_FALSE(Streaming());
}

TEST_F(SdlAudioStreamTest, APausedStreamHoldsItsPlaceUntilResumed) {
  audio_->Play(voice_, tune_, false);
  // Plays about 200 of the clip's 500 ms, leaving some 300 for after the pause.
  std::this_thread::sleep_for(milliseconds(200));
  audio_->Pause(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_TRUE(Mix_PausedMusic());
  std::this_thread::sleep_for(milliseconds(450));  // the whole clip would have ended by now
  audio_->Resume(voice_);
  EXPECT_TRUE(audio_->IsPlaying(voice_)) << "the rest of the clip plays after the pause";
  // About 300 ms should remain, so two seconds leave ample room on a slow machine.
  EXPECT_TRUE(Eventually([&] { return !audio_->IsPlaying(voice_); }, milliseconds(2000)))
      << "a clip played once ends";
  audio_->Resume(voice_);  // nothing to resume after the end
  EXPECT_FALSE(audio_->IsPlaying(voice_));
}

TEST_F(SdlAudioStreamTest, PlayingAgainRestartsAPausedStream) {
  audio_->Play(voice_, tune_, true);
  audio_->Pause(voice_);
  audio_->Play(voice_, tune_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  EXPECT_FALSE(Mix_PausedMusic());
  // A short clip on the same voice ends the stream.
  audio_->Play(voice_, blip_, true);
  // The stream has to be released when its voice moves on to a clip that plays on a channel.
  EXPECT_FALSE(Streaming());
  EXPECT_EQ(ChannelsPlaying(), 1);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
}

// One stream only: a second voice playing a long clip at the same time has it
// decoded whole, and the stream is free again once its voice stops.
TEST_F(SdlAudioStreamTest, ASecondLongClipAtOnceIsDecodedWhole) {
  int other = audio_->CreateVoice();
  audio_->Play(voice_, tune_, true);
  audio_->Pause(voice_);
  audio_->Play(other, tune_, true);
  EXPECT_TRUE(audio_->IsPlaying(other));
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  // The paused clip still holds the stream, so the second voice's clip is the one on a channel.
  EXPECT_EQ(ChannelsPlaying(), 1);
  audio_->Resume(voice_);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  EXPECT_TRUE(Streaming());

  audio_->SetVolume(voice_, 0.5f);
  // Calling with -1 reads the stream's volume without changing it: 0.5 * 128 = 64. The 0.25 below
  // would show as 32 if it reached the stream.
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  audio_->SetVolume(other, 0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the other voice's volume is not the stream's";

  audio_->DestroyVoice(voice_);
  EXPECT_FALSE(Streaming());
  int third = audio_->CreateVoice();
  audio_->Play(third, tune_, false);
  EXPECT_TRUE(Streaming());
  audio_->PlayOneShot(third, tune_, 1.0f);  // a one-shot of a long clip plays on a channel
  // One is the clip still looping on the other voice, the second is this one-shot; the third
  // voice's own clip is on the stream.
  EXPECT_EQ(ChannelsPlaying(), 2);
  audio_->Close();
  EXPECT_FALSE(Streaming());
}

// Without a device the game carries on with the silent back end's rules.
TEST_F(SdlAudioBackendTest, NoDeviceFallsBackToSilence) {
  // Changed after the back end was created but before Open, which is when the driver is needed.
  driver_.Set("no-such-driver");
  EXPECT_FALSE(audio_->Open());
  EXPECT_TRUE(audio_->IsSilent());
  EXPECT_FALSE(audio_->Open()) << "no second try while silent";
  EXPECT_NE(log_.find("no audio device"), std::string::npos) << log_;

  // Clips and voices still get usable ids without a device, so callers need no separate path for
  // silence.
  int tune = audio_->LoadClip("Sound/tune.wav");
  int voice = audio_->CreateVoice();
  ASSERT_GE(tune, 0);
  ASSERT_GE(voice, 0);
  EXPECT_GE(audio_->LoadClip("Sound/tune"), 0);
  EXPECT_EQ(audio_->LoadClip("Sound/absent.wav"), -1) << "only clips that exist get an id";
  audio_->Play(voice, tune, true);
  EXPECT_TRUE(audio_->IsPlaying(voice));
  audio_->Pause(voice);
  EXPECT_FALSE(audio_->IsPlaying(voice));
  audio_->Resume(voice);
  // One second is longer than the half-second tune, so the loop must outlast it here, while the
  // same step below ends the clip played once.
  audio_->Update(1.0f);
  EXPECT_TRUE(audio_->IsPlaying(voice));
  audio_->Play(voice, tune, false);
  audio_->Update(1.0f);
  EXPECT_FALSE(audio_->IsPlaying(voice));

  // Closing forgets the failure: with a device back, the next open uses it.
  audio_->Close();
  driver_.Set("dummy");
  OpenWithClips();
}

}  // namespace
}  // namespace engine
