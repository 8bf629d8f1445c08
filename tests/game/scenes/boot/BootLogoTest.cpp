// The loading scene plays the maker's logo animation with its jingle as
// the boot begins.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Resources.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/stage/CISpine.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// Boots the loading scene in an engine world with the silent audio backend. The backend is set
// before a test builds its scene, and TearDown clears the world while that backend is still set,
// then takes it away. The member order matters too: audio is declared before world, so it is
// destroyed after it.
class BootLogoTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Audio::SetBackend(audio.get());
  }
  void TearDown() override {
    world.Clear();
    engine::Audio::SetBackend(nullptr);
    ProgressFixture::TearDown();
  }
  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  engine::World world;
};

// Runs the same boot twice in one world, first with a sound manager and then without. The world is
// cleared at the top of each pass, so the loader found belongs to the current one.
TEST_F(BootLogoTest, TheLogoAnimationAndItsJingleStartWithTheBoot) {
  for (bool withSound : {true, false}) {
    world.Clear();
    SoundManager* sound = withSound ? SoundManager::Create(world, 2) : nullptr;
    // The main scene is registered as an empty one, so nothing of the real scene is built here.
    world.Scenes().Register(kMainSceneName, [](engine::World&) {});
    BuildLoadScene(world);
    auto* loader = world.FindObjectOfType<LoadManager>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->ciSpine) << "the scene hands the logo to the loader";
    world.Tick(1.0f / 60);
    CISpine* logo = loader->ciSpine.get();
    EXPECT_EQ(logo->LoadManager(), loader);
    ASSERT_NE(logo->Skeleton(), nullptr);
    const engine::TrackEntry* track = logo->Skeleton()->GetCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation, "ci");
    EXPECT_FALSE(track->loop);
    if (!sound) continue;  // without a sound manager the logo still plays
    bool jingle = false;
    // The clip may sit on either of the effect players, so the whole list is searched and empty
    // entries are passed over.
    for (auto& player : sound->SFXSource) jingle = jingle || (player && player->Clip() == "sound/CI.wav");
    EXPECT_TRUE(jingle);
  }
}

}  // namespace
}  // namespace game
