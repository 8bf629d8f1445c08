/*
 * Pins down how the back end that makes no sound keeps track of its voices and clips. The fixture
 * gives each test a fresh, open back end with one clip and one voice. The tests then drive the
 * voice through Play, Pause, Resume, Stop and Update and read the outcome back through IsPlaying.
 * No clip has a length here, so a clip that does not loop is over at the next Update, however
 * little time that passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

class SilentAudioBackendTest : public ::testing::Test {
 protected:
  // The log is captured before Open, so log_ holds the messages from the first call on. A failed
  // ASSERT here keeps the test body from running with ids of -1.
  void SetUp() override {
    Log::SetCapture(&log_);
    ASSERT_TRUE(audio_->Open());
    clip_ = audio_->LoadClip("Sound/hit.wav");
    voice_ = audio_->CreateVoice();
    ASSERT_GE(clip_, 0);
    ASSERT_GE(voice_, 0);
  }
  // The log was handed the address of log_, so it has to let go before the fixture and its string
  // are destroyed.
  void TearDown() override { Log::SetCapture(nullptr); }

  std::string log_;
  std::unique_ptr<AudioBackend> audio_ = CreateSilentAudioBackend();
  int clip_ = -1, voice_ = -1;
};

TEST_F(SilentAudioBackendTest, IsSilentAndKnowsNoLengths) {
  EXPECT_TRUE(audio_->IsSilent());
  EXPECT_EQ(audio_->LoadClip("Sound/hit.wav"), clip_);
  EXPECT_NE(audio_->LoadClip("Sound/other.wav"), clip_);
  EXPECT_EQ(audio_->LoadClip(""), -1);
  EXPECT_FLOAT_EQ(audio_->ClipLength(clip_), 0);
  // An id that was never handed out gives the same zero as a real clip.
  EXPECT_FLOAT_EQ(audio_->ClipLength(99), 0);
}

TEST_F(SilentAudioBackendTest, PlayedOnceEndsAtTheNextUpdate) {
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Play(voice_, clip_, false);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  // A step of zero is enough: the call itself ends the clip, not the time it passes.
  audio_->Update(0);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, LoopPlaysUntilStopped) {
  audio_->Play(voice_, clip_, true);
  for (int i = 0; i < 100; ++i) audio_->Update(1.0f);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  audio_->Stop(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Resume(voice_);  // nothing to resume after a stop
  EXPECT_FALSE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, PauseHoldsTheClipUntilResumed) {
  audio_->Play(voice_, clip_, false);
  audio_->Pause(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Update(1.0f);  // paused time does not run out
  audio_->Resume(voice_);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
  // A resumed clip still has its one Update to live, so this is the call that ends it.
  audio_->Update(0.016f);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  // Pausing a voice that plays nothing does not make it play on resume.
  audio_->Pause(voice_);
  audio_->Resume(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, PlayAgainRestartsAPausedVoice) {
  audio_->Play(voice_, clip_, true);
  audio_->Pause(voice_);
  // Play, unlike Resume, starts afresh; a pause left over from before must not hold the new clip
  // back.
  audio_->Play(voice_, clip_, true);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, OneShotLeavesTheVoiceAlone) {
  audio_->PlayOneShot(voice_, clip_, 0.5f);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Play(voice_, clip_, true);
  // A one-shot neither replaces the loop nor turns it into a clip that ends at the next Update.
  audio_->PlayOneShot(voice_, clip_, 1.0f);
  audio_->Update(0.1f);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, VoicesAreIndependent) {
  int other = audio_->CreateVoice();
  ASSERT_NE(other, voice_);
  audio_->Play(voice_, clip_, true);
  audio_->Play(other, clip_, false);
  audio_->Pause(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_TRUE(audio_->IsPlaying(other));
  audio_->SetVolume(other, 0.25f);
  // Ends the unpaused one-time clip while the paused loop keeps its place for the Resume below.
  audio_->Update(0.1f);
  EXPECT_FALSE(audio_->IsPlaying(other));
  audio_->Resume(voice_);
  EXPECT_TRUE(audio_->IsPlaying(voice_));
}

TEST_F(SilentAudioBackendTest, BadIdsAreReportedAndIgnored) {
  audio_->Play(voice_, 1234, false);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  audio_->Play(voice_, -1, false);  // a clip that failed to load plays nothing
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  // Both -1, the id a failed creation gives, and a number no voice ever had must pass through each
  // call without effect.
  for (int bad : {-1, 57}) {
    audio_->Play(bad, clip_, true);
    audio_->Stop(bad);
    audio_->SetVolume(bad, 1);
    EXPECT_FALSE(audio_->IsPlaying(bad));
  }
  EXPECT_NE(log_.find("does not exist"), std::string::npos) << log_;
}

TEST_F(SilentAudioBackendTest, DestroyedVoiceStopsAndItsSlotIsReused) {
  audio_->Play(voice_, clip_, true);
  audio_->DestroyVoice(voice_);
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  // Ids are handed out again, so an id kept after DestroyVoice may later name somebody else's
  // voice. The new owner must not inherit the loop that was playing.
  int again = audio_->CreateVoice();
  EXPECT_EQ(again, voice_);
  EXPECT_FALSE(audio_->IsPlaying(again));
}

TEST_F(SilentAudioBackendTest, CloseForgetsEverything) {
  audio_->Play(voice_, clip_, true);
  audio_->Close();
  EXPECT_FALSE(audio_->IsPlaying(voice_));
  EXPECT_FLOAT_EQ(audio_->ClipLength(clip_), 0);
}

}  // namespace
}  // namespace engine
