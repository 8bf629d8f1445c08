/*
 * Checks three things that outlast or span scenes: the lookup of a Singleton, the DontDestroy
 * marker and the scene names kept by SceneStates. GetInstance takes no world and needs no
 * registration, so the tests create, hide, destroy and reload objects and ask again after each
 * step. SceneStates is static and shared by the whole program, so its test sets both names before
 * it starts.
 */
#include "game/scenes/Singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/scenes/DontDestroy.h"
#include "game/scenes/SceneRecords.h"

namespace game {
namespace {

class Manager : public Singleton<Manager> {};

TEST(SingletonTest, FindsTheInstanceLazilyAndForgetsDestroyedOnes) {
  engine::World world;
  EXPECT_EQ(Manager::GetInstance(), nullptr);

  // Found as soon as one is active, without any registration.
  Manager* first = world.CreateObject("First")->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), first);

  // After its scene is gone the next call finds the new one, not the old.
  world.Destroy(&first->GetObject());
  // No tick has run since Destroy, so the lookup must refuse a destroyed instance at once.
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  Manager* second = world.CreateObject("Second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), second);
  world.Tick(1.0f / 60);
  EXPECT_EQ(Manager::GetInstance(), second);
}

TEST(SingletonTest, InactiveObjectsAreNotFound) {
  engine::World world;
  engine::Object* o = world.CreateObject("Hidden");
  o->SetActive(false);
  o->AddComponent<Manager>();
  EXPECT_EQ(Manager::GetInstance(), nullptr);
  // Activating the object is enough: the failed lookup before it is not remembered.
  o->SetActive(true);
  EXPECT_NE(Manager::GetInstance(), nullptr);
}

TEST(SingletonTest, SceneChangeFindsTheNewScenesInstance) {
  engine::World world;
  Manager* built = nullptr;
  world.Scenes().Register("A", [&](engine::World& w) { built = w.CreateObject("M")->AddComponent<Manager>(); });
  world.Scenes().LoadSceneNow("A");
  Manager* inA = Manager::GetInstance();
  ASSERT_EQ(inA, built);
  world.Scenes().LoadSceneNow("A");
  EXPECT_NE(Manager::GetInstance(), nullptr);
  // Compared with built, which the second load has overwritten, and not with inA: the new object
  // may be given the old one's address, so unequal pointers would prove nothing.
  EXPECT_EQ(Manager::GetInstance(), built);
}

TEST(DontDestroyTest, KeepsItsObjectAcrossSceneLoads) {
  engine::World world;
  world.Scenes().Register("A", [](engine::World& w) { w.CreateObject("SceneObject"); });
  world.Scenes().LoadSceneNow("A");
  engine::Object* keeper = world.CreateObject("Services");
  keeper->AddComponent<DontDestroy>();
  world.Tick(1.0f / 60);  // its first frame marks it
  world.Scenes().LoadSceneNow("A");
  EXPECT_FALSE(keeper->IsDestroyed());
  EXPECT_EQ(world.FindObject("Services"), keeper);
}

TEST(SceneStatesTest, RecordsChangesButNotAChangeToTheSameScene) {
  SceneStates::NowSceneName = "";
  SceneStates::BeforeSceneName = "";
  // The names expected after recording target. Steps build on one another, so their order matters:
  // a new target moves the current name into before, while a repeated one must not, or before
  // would become GameScene.
  struct Step {
    const char* target;
    const char* now;
    const char* before;
  };
  const Step steps[] = {
      {"LoadScene", "LoadScene", ""},
      {"MainScene", "MainScene", "LoadScene"},
      {"GameScene", "GameScene", "MainScene"},
      {"GameScene", "GameScene", "MainScene"},  // a replay keeps both
      {"MainScene", "MainScene", "GameScene"},
  };
  for (const Step& s : steps) {
    SceneStates::RecordChange(s.target);
    EXPECT_EQ(SceneStates::NowSceneName, s.now) << s.target;
    EXPECT_EQ(SceneStates::BeforeSceneName, s.before) << s.target;
  }
}

}  // namespace
}  // namespace game
