/*
 * Drives an AudioSource component inside a World and checks what reaches the audio back end behind
 * it. A recording wrapper around the silent back end is installed as the global back end before
 * the source is made, so the source's calls pass through the wrapper, which notes some of them and
 * forwards them. The tests compare what the source reports with what the wrapper noted. Playback
 * time is moved on by calling Update with a number of seconds, not by waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// The silent back end, with what reached it written down: the volume each
// voice was last given and which voices are alive.
class WatchedAudio final : public AudioBackend {
 public:
  bool Open() override { return inner_->Open(); }
  void Close() override { inner_->Close(); }
  bool IsSilent() const override { return inner_->IsSilent(); }
  int LoadClip(const std::string& path) override { return inner_->LoadClip(path); }
  float ClipLength(int clip) const override { return inner_->ClipLength(clip); }
  // A refusal returns before inner_ is asked, so neither it nor the alive map learns of the
  // attempt.
  int CreateVoice() override {
    if (refuseVoices) return -1;
    int voice = inner_->CreateVoice();
    alive[voice] = true;
    return voice;
  }
  // The entry is set to false, not erased, so an empty map means no voice was ever made, while
  // AliveVoices counts only those still held.
  void DestroyVoice(int voice) override {
    alive[voice] = false;
    inner_->DestroyVoice(voice);
  }
  void Play(int voice, int clip, bool loop) override { inner_->Play(voice, clip, loop); }
  void PlayOneShot(int voice, int clip, float volumeScale) override {
    ++oneShots;
    inner_->PlayOneShot(voice, clip, volumeScale);
  }
  void Stop(int voice) override { inner_->Stop(voice); }
  void Pause(int voice) override { inner_->Pause(voice); }
  void Resume(int voice) override { inner_->Resume(voice); }
  // The value is noted as it came, before inner_ can change it, so a clamped volume seen here was
  // clamped by the source.
  void SetVolume(int voice, float volume) override {
    volumes[voice] = volume;
    inner_->SetVolume(voice, volume);
  }
  bool IsPlaying(int voice) const override { return inner_->IsPlaying(voice); }
  void Update(float realSeconds) override { inner_->Update(realSeconds); }

  int AliveVoices() const {
    int n = 0;
    for (const auto& [voice, on] : alive) n += on ? 1 : 0;
    return n;
  }

  // A voice gets an entry only once a volume is sent to it, so an empty map proves that none was.
  std::map<int, float> volumes;
  std::map<int, bool> alive;
  int oneShots = 0;
  bool refuseVoices = false;

 private:
  // Lives and dies with the wrapper, so a new WatchedAudio starts with no voices on either side.
  std::unique_ptr<AudioBackend> inner_ = CreateSilentAudioBackend();
};

class AudioSourceTest : public ::testing::Test {
 protected:
  // The order matters: the log is captured before anything can write to it, and the back end is
  // open and installed before the source exists.
  void SetUp() override {
    Log::SetCapture(&log_);
    ASSERT_TRUE(audio_->Open());
    Audio::SetBackend(audio_.get());
    source_ = world_.CreateObject("Speaker")->AddComponent<AudioSource>();
    source_->SetClip("Sound/bgm.wav");
  }
  // The world is emptied while the back end is still installed, so sources can hand back their
  // voices. Only then are the global pointers to audio_ and log_ dropped, before the fixture
  // destroys both.
  void TearDown() override {
    world_.Clear();
    Audio::SetBackend(nullptr);
    Log::SetCapture(nullptr);
  }

  // The volume the source's voice was last given.
  float VoiceVolume() const {
    // Meant for tests with a single voice; with more, the lowest id would be read. The check does
    // not stop the test, so an empty map yields -1, which no clamped volume can equal.
    EXPECT_EQ(audio_->volumes.size(), 1u);
    return audio_->volumes.empty() ? -1.0f : audio_->volumes.begin()->second;
  }

  std::string log_;
  std::unique_ptr<WatchedAudio> audio_ = std::make_unique<WatchedAudio>();
  // Declared after audio_, so it is destroyed first. Objects and components made through it are
  // not deleted by the tests themselves.
  World world_;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStop) {
  EXPECT_FALSE(source_->IsPlaying());
  source_->SetLoop(true);
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  source_->Pause();
  EXPECT_FALSE(source_->IsPlaying());
  audio_->Update(5.0f);  // paused time does not run out
  source_->UnPause();
  EXPECT_TRUE(source_->IsPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  source_->UnPause();  // nothing to resume after a stop
  EXPECT_FALSE(source_->IsPlaying());
  // The whole cycle, including the UnPause after the stop, must pass without a logged warning.
  EXPECT_EQ(log_.find("warning"), std::string::npos) << log_;
}

TEST_F(AudioSourceTest, LoopDecidesWhetherTheClipEnds) {
  source_->SetLoop(false);
  source_->Play();
  // On the silent back end this one short step is enough to end a clip played once, while the ten
  // seconds below leave the loop running.
  audio_->Update(0.016f);
  EXPECT_FALSE(source_->IsPlaying());
  source_->SetLoop(true);
  source_->Play();
  audio_->Update(10.0f);
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
  // Replaces the clip that SetUp gave the source.
  source_->SetClip("");
  source_->Play();
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutForgettingIt) {
  struct Case {
    float set, kept;
  };
  // Nothing has been played yet, so a volume must reach a voice without Play. For example, 1.5 is
  // kept and sent as 1, and -0.2 as 0.
  for (Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
    source_->SetVolume(c.set);
    EXPECT_FLOAT_EQ(source_->Volume(), c.kept) << c.set;
    EXPECT_FLOAT_EQ(VoiceVolume(), c.kept) << c.set;
  }
  source_->SetVolume(0.6f);
  source_->SetMute(true);
  EXPECT_TRUE(source_->Mute());
  EXPECT_FLOAT_EQ(source_->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(VoiceVolume(), 0.0f);
  source_->SetVolume(0.8f);  // a muted source stays silent
  EXPECT_FLOAT_EQ(VoiceVolume(), 0.0f);
  source_->SetMute(false);
  EXPECT_FLOAT_EQ(VoiceVolume(), 0.8f);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutTakingTheVoice) {
  source_->PlayOneShot("Sound/hit.wav", 0.5f);
  EXPECT_EQ(audio_->oneShots, 1);
  // IsPlaying speaks of the source's own clip, so a one-shot alone leaves it false.
  EXPECT_FALSE(source_->IsPlaying());
  source_->SetLoop(true);
  source_->Play();
  source_->PlayOneShot("Sound/hit.wav");
  EXPECT_EQ(audio_->oneShots, 2);
  EXPECT_TRUE(source_->IsPlaying());
  source_->PlayOneShot("");  // no clip, no sound
  EXPECT_EQ(audio_->oneShots, 2);
}

TEST_F(AudioSourceTest, NoBackendMeansNothingHappens) {
  Audio::SetBackend(nullptr);
  AudioSource* quiet = world_.CreateObject("Quiet")->AddComponent<AudioSource>();
  quiet->SetClip("Sound/bgm.wav");
  quiet->SetVolume(0.3f);
  quiet->SetMute(true);
  quiet->Play();
  quiet->PlayOneShot("Sound/hit.wav");
  quiet->Pause();
  quiet->UnPause();
  quiet->Stop();
  EXPECT_FALSE(quiet->IsPlaying());
  EXPECT_FLOAT_EQ(quiet->Volume(), 0.3f);
  // The source from SetUp exists too, so this also shows that making a source and giving it a clip
  // takes no voice.
  EXPECT_TRUE(audio_->alive.empty());
  world_.Destroy(&quiet->GetObject());
  world_.Tick(0.016f);
  EXPECT_TRUE(audio_->alive.empty());
  // What was set meanwhile applies once there is a back end.
  Audio::SetBackend(nullptr);
  source_->SetVolume(0.3f);
  source_->SetLoop(true);
  // The volume of 0.3 and the loop flag were set with nothing to send them to, so the source must
  // keep them and pass them on when it gets a voice.
  Audio::SetBackend(audio_.get());
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_FLOAT_EQ(VoiceVolume(), 0.3f);
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsVoice) {
  source_->SetLoop(true);
  source_->Play();
  ASSERT_EQ(audio_->AliveVoices(), 1);
  world_.Destroy(&source_->GetObject());
  // The voice is freed by Destroy itself, not at the next Tick.
  EXPECT_EQ(audio_->AliveVoices(), 0);
  world_.Tick(0.016f);
  EXPECT_EQ(audio_->AliveVoices(), 0);
}

TEST_F(AudioSourceTest, DestroyingTheComponentAloneFreesItsVoice) {
  source_->Play();
  ASSERT_EQ(audio_->AliveVoices(), 1);
  world_.DestroyComponent(source_);
  EXPECT_EQ(audio_->AliveVoices(), 0);
}

TEST_F(AudioSourceTest, ASourceThatNeverWokeStillFreesItsVoice) {
  Object* hidden = world_.CreateObject("Hidden");
  // Done before the component is added, so the source never runs on an active object, yet Play
  // still gets it a voice.
  hidden->SetActive(false);
  AudioSource* asleep = hidden->AddComponent<AudioSource>();
  asleep->SetClip("Sound/bgm.wav");
  asleep->SetLoop(true);
  asleep->Play();
  ASSERT_EQ(audio_->AliveVoices(), 1);
  world_.Destroy(hidden);
  world_.Tick(0.016f);
  EXPECT_EQ(audio_->AliveVoices(), 0);
}

TEST_F(AudioSourceTest, ANewBackendGetsANewVoice) {
  source_->SetVolume(0.5f);
  source_->SetLoop(true);
  source_->Play();
  WatchedAudio other;
  other.Open();
  Audio::SetBackend(&other);
  EXPECT_FALSE(source_->IsPlaying());  // the old back end's voice is not this one's
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_EQ(other.AliveVoices(), 1);
  ASSERT_EQ(other.volumes.size(), 1u);
  // The new voice must be given the volume set earlier, though SetVolume was not called again.
  EXPECT_FLOAT_EQ(other.volumes.begin()->second, 0.5f);
  world_.Destroy(&source_->GetObject());
  EXPECT_EQ(other.AliveVoices(), 0);
  EXPECT_EQ(audio_->AliveVoices(), 1);  // the old one is not told about voices it does not have
  // The local back end is about to go out of scope, so the global pointer must leave it first;
  // TearDown then clears the world with the fixture's own in place.
  Audio::SetBackend(audio_.get());
}

// A back end that replaces a destroyed one may well get its address.
TEST_F(AudioSourceTest, ABackendInPlaceOfADestroyedOneGetsANewVoice) {
  source_->SetLoop(true);
  for (int round = 0; round < 3; ++round) {
    // Uninstalled before it is destroyed, so the global pointer never refers to a dead object.
    // Several rounds are run because address reuse is up to the allocator.
    Audio::SetBackend(nullptr);
    audio_.reset();
    audio_ = std::make_unique<WatchedAudio>();
    audio_->Open();
    // Voices the old back end handed out are taken here by someone else.
    int stranger = audio_->CreateVoice();
    Audio::SetBackend(audio_.get());
    source_->Play();
    EXPECT_TRUE(source_->IsPlaying()) << "round " << round;
    // A source still using its old voice id could start the stranger's voice instead of its own.
    // Two live voices below are the stranger's and the source's new one.
    EXPECT_FALSE(audio_->IsPlaying(stranger)) << "round " << round;
    EXPECT_EQ(audio_->AliveVoices(), 2) << "round " << round;
  }
}

TEST_F(AudioSourceTest, AVoiceRefusedOnceIsAskedForAgain) {
  audio_->refuseVoices = true;
  source_->SetVolume(0.7f);
  source_->Play();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_TRUE(audio_->volumes.empty());  // nothing sent to a voice that does not exist
  audio_->refuseVoices = false;
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  // The 0.7 was set while voices were refused and must arrive with the voice granted later.
  EXPECT_FLOAT_EQ(VoiceVolume(), 0.7f);
}

}  // namespace
}  // namespace engine
