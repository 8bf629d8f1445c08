#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/SoundManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// A sound manager with two effect players on the silent back end, which
// keeps every player's state: a clip played once stays playing until the
// back end's next update.
class SoundManagerTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Audio::SetBackend(audio_.get());
    sound_ = SoundManager::Create(world_, 2);
  }
  void TearDown() override {
    world_.Clear();
    engine::Audio::SetBackend(nullptr);
    ProgressFixture::TearDown();
  }
  engine::AudioSource& Effect(int i) { return *sound_->SFXSource[static_cast<size_t>(i)].get(); }
  engine::AudioSource& Music() { return *sound_->BGMSource.get(); }
  // One frame: the world's updates, then the back end ends the clips played once.
  void Frame() {
    world_.Tick(1.0f / 60);
    audio_->Update(1.0f / 60);
  }

  std::unique_ptr<engine::AudioBackend> audio_ = engine::CreateSilentAudioBackend();
  engine::World world_;
  SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, EffectsTakeTheFirstFreePlayerElseRestartTheFirst) {
  ASSERT_EQ(sound_->SFXSource.size(), 2u);
  sound_->Play(sound_->Popup);
  sound_->Play(sound_->ButtonPush);
  EXPECT_EQ(Effect(0).Clip(), sound_->Popup);
  EXPECT_EQ(Effect(1).Clip(), sound_->ButtonPush);
  EXPECT_TRUE(Effect(0).IsPlaying() && Effect(1).IsPlaying());
  EXPECT_FALSE(Effect(0).Loop());

  // Both busy: the third effect restarts on the first player, nothing queues.
  sound_->Play(sound_->GetCoin);
  EXPECT_EQ(Effect(0).Clip(), sound_->GetCoin);
  EXPECT_TRUE(Effect(0).IsPlaying());
  EXPECT_EQ(Effect(1).Clip(), sound_->ButtonPush);

  // Once they have finished, the first free one is used again.
  audio_->Update(0.1f);
  sound_->Play(sound_->Wall);
  EXPECT_EQ(Effect(0).Clip(), sound_->Wall);
  EXPECT_FALSE(Effect(1).IsPlaying());
}

TEST_F(SoundManagerTest, EmptySoundsAndUnknownNumbersAreIgnored) {
  sound_->Play(AudioClip());
  sound_->Play(-1);
  sound_->Play(static_cast<int>(sound_->soundClip.size()));
  EXPECT_FALSE(Effect(0).IsPlaying());
  EXPECT_TRUE(Effect(0).Clip().empty());

  // By number: the effect list in its fixed order.
  sound_->Play(0);
  EXPECT_EQ(Effect(0).Clip(), sound_->IntroSFX);
  sound_->Play(static_cast<int>(sound_->soundClip.size()) - 1);
  EXPECT_EQ(Effect(1).Clip(), sound_->reinForce);

  // A manager without players plays nothing and does not fail.
  sound_->SFXSource.clear();
  sound_->Play(sound_->Popup);
}

TEST_F(SoundManagerTest, MusicSwitchesTracksAndIgnoresUnknownOnes) {
  sound_->PlayBGM(0);
  EXPECT_EQ(Music().Clip(), sound_->sceneBGM[0]);
  EXPECT_TRUE(Music().Loop());
  EXPECT_TRUE(Music().IsPlaying());
  for (int i = 0; i < 600; ++i) audio_->Update(1.0f / 60);  // a looping track never ends
  EXPECT_TRUE(Music().IsPlaying());

  // Two tracks: number 5 changes nothing, the current music keeps playing.
  sound_->PlayBGM(5);
  sound_->PlayBGM(-1);
  EXPECT_EQ(Music().Clip(), sound_->sceneBGM[0]);
  EXPECT_TRUE(Music().IsPlaying());

  sound_->PlayBGM(1);
  EXPECT_EQ(Music().Clip(), sound_->sceneBGM[1]);
  EXPECT_TRUE(Music().IsPlaying());

  // A track without a sound stops the music.
  sound_->sceneBGM[1].clear();
  sound_->PlayBGM(1);
  EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, PausedMusicResumesAndStoppedMusicStartsAgain) {
  sound_->PlayBGM(1);
  sound_->PauseBGM();
  EXPECT_FALSE(Music().IsPlaying());
  sound_->ResumeRGM();
  EXPECT_TRUE(Music().IsPlaying());
  sound_->ResumeRGM();  // already playing: nothing changes
  EXPECT_TRUE(Music().IsPlaying());

  Music().Stop();
  sound_->ResumeRGM();
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), sound_->sceneBGM[1]);
}

TEST_F(SoundManagerTest, VolumesFollowThePlayersSwitchesEachFrame) {
  // Without player data the volumes are left as they are.
  Effect(0).SetVolume(0.3f);
  Frame();
  EXPECT_FLOAT_EQ(Effect(0).Volume(), 0.3f);
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);

  PlayerData* data = PlayerData::Create(world_);
  struct Case {
    bool music, effects, adsTime;
    float musicVolume, effectVolume;
  } cases[] = {
      {true, true, false, 0.8f, 0.8f},  {false, true, false, 0.0f, 0.8f}, {true, false, false, 0.8f, 0.0f},
      {true, true, true, 0.0f, 0.8f},  // an advertisement silences the music only
      {false, false, true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    data->SetIsPlayBGM(c.music);
    data->SetIsPlaySFX(c.effects);
    sound_->IsAdsTime = c.adsTime;
    Music().SetVolume(0.5f);  // written elsewhere: lasts until the next frame
    Frame();
    EXPECT_FLOAT_EQ(Music().Volume(), c.musicVolume) << c.music << c.effects << c.adsTime;
    EXPECT_FLOAT_EQ(Effect(0).Volume(), c.effectVolume) << c.music << c.effects << c.adsTime;
    EXPECT_FLOAT_EQ(Effect(1).Volume(), c.effectVolume) << c.music << c.effects << c.adsTime;
  }
}

TEST_F(SoundManagerTest, SwitchedOffEffectsAreStartedAtVolumeZero) {
  PlayerData* data = PlayerData::Create(world_);
  data->SetIsPlaySFX(false);
  Frame();
  sound_->Play(sound_->Popup);
  EXPECT_TRUE(Effect(0).IsPlaying());
  EXPECT_FLOAT_EQ(Effect(0).Volume(), 0.0f);
}

TEST_F(SoundManagerTest, LivesAcrossSceneLoadsWithItsMusic) {
  world_.Scenes().Register("A", [](engine::World& w) { w.CreateObject("SceneObject"); });
  world_.Scenes().LoadSceneNow("A");
  sound_->PlayBGM(0);
  world_.Scenes().LoadSceneNow("A");
  Frame();
  ASSERT_EQ(SoundManager::GetInstance(), sound_);
  EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, RunsWithoutAnAudioDevice) {
  engine::Audio::SetBackend(nullptr);
  sound_->PlayBGM(0);
  sound_->Play(sound_->Popup);
  PlayerData* data = PlayerData::Create(world_);
  data->SetIsPlaySFX(true);
  data->SetIsPlayBGM(false);
  Frame();
  // The players exist and keep their volumes; nothing is heard.
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_FLOAT_EQ(Music().Volume(), 0.0f);
  EXPECT_FLOAT_EQ(Effect(0).Volume(), 0.8f);
}

TEST(SoundManagerSoundsTest, EveryStandardSoundIsARenderedClip) {
  SoundManager sound;
  sound.FillStandardSounds();
  const auto& named = SoundManager::NamedEffects();
  EXPECT_EQ(named.size(), 61u);
  std::set<std::string> paths;
  for (const auto& [name, field] : named) {
    EXPECT_EQ(sound.*field, std::string("sound/") + name + ".wav");
    paths.insert(sound.*field);
  }
  EXPECT_EQ(paths.size(), named.size()) << "two effects share a field or a name";
  EXPECT_EQ(sound.soundClip.size(), named.size());
  ASSERT_EQ(sound.sceneBGM.size(), 2u);
  paths.insert(sound.CI);
  paths.insert(sound.sceneBGM.begin(), sound.sceneBGM.end());
  for (const std::string& path : paths)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(PADDLENOVA_SOURCE_CONTENT_DIR) / path))
        << path;
}

}  // namespace
}  // namespace game
