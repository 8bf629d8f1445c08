#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/ToggleManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// A tap flips a switch and is told as a click; setting it from code (as
// the stored settings are shown) is told as a change only, so it sounds no click.
TEST(ToggleTest, ChangesAreToldAndOnlyTapsAreClicks) {
  engine::World world;
  auto* toggle = world.CreateObject("Switch")->AddComponent<Toggle>();
  std::vector<bool> changes;
  int clicks = 0;
  toggle->AddValueChanged([&](bool on) { changes.push_back(on); });
  toggle->AddClicked([&] { ++clicks; });
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true})) << "only real changes are told";
  EXPECT_EQ(clicks, 0);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes.size(), 1u);
  toggle->OnPointerClick({});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
  EXPECT_EQ(clicks, 1);
}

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
  void OpenPanel(bool withPictures = true, float musicVolume = 1.0f, bool laidOutOn = false) {
    engine::Object* panel = world_.CreateObject("Settings");
    effects_ = MakeSwitch("Effects", panel, &effectsIcon_);
    music_ = MakeSwitch("Music", panel, &musicIcon_);
    if (laidOutOn) effects_->SetIsOnWithoutNotify(true), music_->SetIsOnWithoutNotify(true);
    manager_ = panel->AddComponent<ToggleManager>();
    manager_->MusicVolume = musicVolume;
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

// For each switch and each stored value: the switch, its picture and its
// volume show the setting before the first frame; a tap flips the setting,
// the picture and the volume (1 or 0), and leaves the other switch alone.
TEST_F(ToggleManagerTest, SwitchesShowTheStoredSettingsAndATapChangesThem) {
  struct Case {
    const char* name;
    bool music;  // which switch; the other holds the opposite value
    bool stored;
    const char* iconOpen;
    float volumeOpen;
    const char* iconTapped;
    float volumeTapped;
  };
  const Case cases[] = {
      {"effects on", false, true, "art/ui/sfx_on.svg", 1.0f, "art/ui/sfx_off.svg", 0.0f},
      {"effects off", false, false, "art/ui/sfx_off.svg", 0.0f, "art/ui/sfx_on.svg", 1.0f},
      {"music on", true, true, "art/ui/bgm_on.svg", 1.0f, "art/ui/bgm_off.svg", 0.0f},
      {"music off", true, false, "art/ui/bgm_off.svg", 0.0f, "art/ui/bgm_on.svg", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.Clear();
    sound_ = SoundManager::Create(world_, 2);
    data_ = PlayerData::Create(world_);
    data_->SetIsPlayBGM(c.music ? c.stored : !c.stored);
    data_->SetIsPlaySFX(c.music ? !c.stored : c.stored);
    OpenPanel();
    Toggle* mine = c.music ? music_ : effects_;
    Toggle* other = c.music ? effects_ : music_;
    engine::Image* icon = c.music ? musicIcon_ : effectsIcon_;
    auto setting = [this](bool music) { return music ? data_->IsPlayBGM() : data_->IsPlaySFX(); };
    auto volume = [this](bool music) { return music ? MusicVolume() : EffectVolume(); };
    EXPECT_EQ(mine->IsOn(), c.stored);
    EXPECT_EQ(other->IsOn(), !c.stored);
    EXPECT_EQ(icon->Picture(), c.iconOpen);
    EXPECT_EQ(setting(c.music), c.stored);

    mine->OnPointerClick({});
    EXPECT_EQ(setting(c.music), !c.stored);
    EXPECT_EQ(icon->Picture(), c.iconTapped);
    EXPECT_FLOAT_EQ(volume(c.music), c.volumeTapped);
    EXPECT_EQ(other->IsOn(), !c.stored);
    EXPECT_EQ(setting(!c.music), !c.stored) << "the other switch is untouched";
    mine->OnPointerClick({});
    EXPECT_EQ(setting(c.music), c.stored);
    EXPECT_EQ(icon->Picture(), c.iconOpen);
    EXPECT_FLOAT_EQ(volume(c.music), c.volumeOpen);
  }
}

TEST_F(ToggleManagerTest, APanelsOwnMusicVolumeLastsUntilTheSoundManagersNextFrame) {
  data_->SetIsPlayBGM(false);
  OpenPanel(true, 0.8f);
  music_->SetIsOn(true);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
  music_->SetIsOn(false);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  // The sound manager brings a switched-on volume to its own level.
  manager_->MusicVolume = 1.0f;
  music_->SetIsOn(true);
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
  world_.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
}

// A switch laid out on while its setting is off is turned off, not read as
// a choice: opening the panel never changes a setting.
TEST_F(ToggleManagerTest, ASwitchLaidOutOnFollowsTheStoredSetting) {
  data_->SetIsPlayBGM(false);
  data_->SetIsPlaySFX(true);
  OpenPanel(true, 1.0f, /*laidOutOn=*/true);
  EXPECT_FALSE(music_->IsOn());
  EXPECT_FALSE(data_->IsPlayBGM());
  EXPECT_EQ(musicIcon_->Picture(), "art/ui/bgm_off.svg");
  EXPECT_TRUE(effects_->IsOn());
  EXPECT_EQ(effectsIcon_->Picture(), "art/ui/sfx_on.svg");
  // Showing the settings again (a popup reopening over them) changes nothing.
  manager_->ShowSettings();
  EXPECT_FALSE(data_->IsPlayBGM());
  EXPECT_TRUE(data_->IsPlaySFX());
}

TEST_F(ToggleManagerTest, WithoutPlayerDataTheSwitchesStayAsLaidOut) {
  world_.Clear();
  sound_ = SoundManager::Create(world_, 2);
  data_ = nullptr;
  OpenPanel();
  EXPECT_FALSE(effects_->IsOn());
  EXPECT_FALSE(music_->IsOn());
  effects_->SetIsOn(true);
  EXPECT_FLOAT_EQ(EffectVolume(), 1.0f) << "the volume still follows the switch";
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
