#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/ToggleManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// A settings panel: the effects switch and the music switch, each with its
// "IconToggle" picture, both starting off as they are laid out.
class ToggleManagerTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Audio::SetBackend(audio_.get());
    sound_ = SoundManager::Create(world_, 2);
    data_ = PlayerData::Create(world_);
  }
  void TearDown() override {
    world_.Clear();
    engine::Audio::SetBackend(nullptr);
    ProgressFixture::TearDown();
  }

  Toggle* MakeSwitch(const std::string& name, engine::Object* panel, engine::Image** icon) {
    engine::Object* o = world_.CreateObject(name, panel);
    *icon = world_.CreateObject("IconToggle", o)->AddComponent<engine::Image>();
    return o->AddComponent<Toggle>();
  }

  // Builds the panel; its first frame applies the stored settings.
  void OpenPanel(bool withPictures = true) {
    engine::Object* panel = world_.CreateObject("Settings");
    effects_ = MakeSwitch("Effects", panel, &effectsIcon_);
    music_ = MakeSwitch("Music", panel, &musicIcon_);
    manager_ = panel->AddComponent<ToggleManager>();
    std::vector<std::string> sfx{"art/ui/sfx_on.svg", "art/ui/sfx_off.svg"};
    std::vector<std::string> bgm{"art/ui/bgm_on.svg", "art/ui/bgm_off.svg"};
    if (!withPictures) sfx.clear(), bgm.clear();
    manager_->Toggles = {{effects_, sfx}, {music_, bgm}};
    world_.Tick(1.0f / 60);
  }
  float EffectVolume() { return sound_->SFXSource[0]->Volume(); }
  float MusicVolume() { return sound_->BGMSource->Volume(); }

  std::unique_ptr<engine::AudioBackend> audio_ = engine::CreateSilentAudioBackend();
  engine::World world_;
  SoundManager* sound_ = nullptr;
  PlayerData* data_ = nullptr;
  ToggleManager* manager_ = nullptr;
  Toggle *effects_ = nullptr, *music_ = nullptr;
  engine::Image *effectsIcon_ = nullptr, *musicIcon_ = nullptr;
};

TEST_F(ToggleManagerTest, OpeningShowsTheStoredSettings) {
  data_->SetIsPlaySFX(true);
  data_->SetIsPlayBGM(false);
  OpenPanel();
  EXPECT_TRUE(effects_->IsOn());
  EXPECT_EQ(effectsIcon_->Picture(), "art/ui/sfx_on.svg");
  // An off setting is applied from the switch's own (off) position.
  EXPECT_FALSE(music_->IsOn());
  EXPECT_FALSE(data_->IsPlayBGM());
  EXPECT_TRUE(data_->IsPlaySFX());
}

TEST_F(ToggleManagerTest, SwitchingChangesTheSettingTheVolumeAndThePicture) {
  data_->SetIsPlaySFX(true);
  data_->SetIsPlayBGM(true);
  OpenPanel();
  ASSERT_TRUE(effects_->IsOn() && music_->IsOn());

  effects_->OnPointerClick({});
  EXPECT_FALSE(data_->IsPlaySFX());
  EXPECT_FLOAT_EQ(EffectVolume(), 0.0f);
  EXPECT_EQ(effectsIcon_->Picture(), "art/ui/sfx_off.svg");
  EXPECT_TRUE(data_->IsPlayBGM());  // the other switch is untouched

  music_->SetIsOn(false);
  EXPECT_FALSE(data_->IsPlayBGM());
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  EXPECT_EQ(musicIcon_->Picture(), "art/ui/bgm_off.svg");

  music_->SetIsOn(true);
  EXPECT_TRUE(data_->IsPlayBGM());
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
  // The sound manager's next frame brings the volume back to its own level.
  world_.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
}

TEST_F(ToggleManagerTest, EntriesWithoutPicturesChangeNothing) {
  data_->SetIsPlaySFX(false);
  data_->SetIsPlayBGM(false);
  OpenPanel(false);
  sound_->SFXSource[0]->SetVolume(0.5f);
  effects_->SetIsOn(true);
  EXPECT_FALSE(data_->IsPlaySFX());
  EXPECT_FLOAT_EQ(EffectVolume(), 0.5f);
}

}  // namespace
}  // namespace game
