/*
 * Drives a World frame by frame and checks when its SceneManager tears down one scene and builds
 * the next. The fixture registers builders that write to a journal, and the probes they create add
 * their hook calls, so one list shows the order of building, waking and destroying. LoadSceneNow
 * acts inside the call, while LoadScene and LoadSceneAsync leave the switch to a later world.Tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "tests/support/Journal.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::SceneManager;
using engine::World;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testsupport::Journal;
using testsupport::Probe;

// The load tests count ticks, not seconds.
constexpr float kFrame = 1.0f / 60.0f;

class SceneManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each scene: one root named after it, with a child and a probe.
    for (const char* name : {"Title", "Game"}) {
      // The builder runs long after this loop, so it copies name; the pointer stays valid because
      // it points at a string literal.
      scenes().Register(name, [this, name](World& w) {
        Object* root = w.CreateObject(std::string(name) + "Root");
        root->AddComponent<Probe>(journal, name);
        w.CreateObject("Child", root);
        journal.Add(std::string("built ") + name);
      });
    }
  }
  // Tests give the log a pointer to a local string. Dropping it here keeps later messages, such as
  // any from the world's destruction, out of a string that is gone.
  void TearDown() override { engine::Log::SetCapture(nullptr); }

  SceneManager& scenes() { return world.Scenes(); }
  std::vector<std::string> RootNames() const {
    std::vector<std::string> out;
    for (Object* o : world.Roots()) out.push_back(o->Name());
    return out;
  }

  // Declared before the world so that it is destroyed after it: the probes in the world write to
  // this journal.
  Journal journal;
  World world;
};

TEST_F(SceneManagerTest, LoadSceneNowBuildsAtOnceInOneBatch) {
  ASSERT_TRUE(scenes().LoadSceneNow("Title"));
  // The builder adds its line last, after AddComponent, yet that line comes first. Awake and
  // OnEnable are held back until the builder has returned.
  EXPECT_THAT(journal.Take(), ElementsAre("built Title", "Title.Awake", "Title.OnEnable"));
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  EXPECT_THAT(RootNames(), ElementsAre("TitleRoot"));
  EXPECT_THAT(scenes().Names(), ElementsAre("Game", "Title"));
  EXPECT_TRUE(scenes().Has("Game"));
  EXPECT_FALSE(scenes().Has("Missing"));
}

TEST_F(SceneManagerTest, LoadSceneWaitsForTheEndOfTheFrame) {
  scenes().LoadSceneNow("Title");
  // A Ref turns false once its object is destroyed, which a plain pointer could not show after the
  // switch.
  Ref<Object> oldRoot(world.Roots().front());
  journal.Clear();

  Probe* title = oldRoot->GetComponent<Probe>();
  title->onUpdate = [&](Probe&) {
    if (scenes().ActiveSceneName() == "Title") scenes().LoadScene("Game");
  };
  // LateUpdate follows the Update that asked for the load, so this line shows that the old scene
  // lives on for the rest of the frame.
  title->onLateUpdate = [&](Probe& p) {
    journal.Add(p.IsDestroyed() ? "destroyed in frame" : "alive in frame");
  };
  world.Tick(kFrame);

  // The old scene is disabled and destroyed before the new builder starts, so the two never exist
  // side by side.
  EXPECT_THAT(journal.Take(),
              ElementsAre("Title.Start", "Title.Update", "Title.LateUpdate", "alive in frame",
                          "Title.OnDisable", "Title.OnDestroy", "built Game", "Game.Awake", "Game.OnEnable"));
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_THAT(RootNames(), ElementsAre("GameRoot"));
}

TEST_F(SceneManagerTest, TheLastRequestOfAFrameWins) {
  scenes().LoadSceneNow("Title");
  scenes().LoadScene("Game");
  scenes().LoadScene("Title");
  // Clears the line of the first build. The one "built Title" counted below therefore comes from
  // the tick, which shows that asking for the active scene builds it anew.
  journal.Clear();
  world.Tick(kFrame);
  EXPECT_EQ(journal.Count("built Title"), 1);
  EXPECT_EQ(journal.Count("built Game"), 0);
  EXPECT_THAT(RootNames(), ElementsAre("TitleRoot"));
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithAnErrorAndChangesNothing) {
  std::string log;
  engine::Log::SetCapture(&log);
  scenes().LoadSceneNow("Title");
  EXPECT_FALSE(scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(scenes().LoadSceneNow("Nowhere"));
  // Gives a request that was wrongly kept the chance to take effect before the scene is checked.
  world.Tick(kFrame);
  EXPECT_THAT(log, HasSubstr("no scene named \"Nowhere\""));
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  EXPECT_THAT(RootNames(), ElementsAre("TitleRoot"));
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveKeepTheirSubtreeAcrossLoads) {
  scenes().LoadSceneNow("Title");
  Object* keeper = world.CreateObject("Keeper");
  keeper->SetDontDestroyOnLoad(true);
  Object* keeperChild = world.CreateObject("KeeperChild", keeper);
  Probe* kept = keeper->AddComponent<Probe>(journal, "kept");
  // Only a root can survive on its own; a marked child goes with its root.
  Object* markedChild = world.Roots().front()->Find("Child");
  markedChild->SetDontDestroyOnLoad(true);
  Ref<Object> markedRef(markedChild);
  journal.Clear();

  scenes().LoadScene("Game");
  world.Tick(kFrame);
  EXPECT_FALSE(keeper->IsDestroyed());
  EXPECT_EQ(keeper->Find("KeeperChild"), keeperChild);
  EXPECT_FALSE(markedRef);
  // The survivor keeps its place among the roots, ahead of the root built after it.
  EXPECT_THAT(RootNames(), ElementsAre("Keeper", "GameRoot"));
  EXPECT_EQ(journal.Count("kept.OnDestroy"), 0);
  EXPECT_EQ(journal.Count("kept.Update"), 1);

  scenes().LoadScene("Title");
  world.Tick(kFrame);
  EXPECT_THAT(RootNames(), ElementsAre("Keeper", "TitleRoot"));
  // TitleRoot carries a Probe too. The search returns the kept one, whose object comes first.
  EXPECT_EQ(world.FindObjectOfType<Probe>(), kept);
}

TEST_F(SceneManagerTest, ListenersHearEachLoadAfterItsObjectsExist) {
  std::vector<std::string> heard;
  scenes().OnSceneLoaded([&](const std::string& name) {
    // The root is looked up inside the callback, so "ready" proves that the objects existed when
    // the listener was called. Listeners are called in the order they were added.
    heard.push_back(name + (world.FindObject(name + "Root") ? " ready" : " empty"));
  });
  scenes().OnSceneLoaded([&](const std::string& name) { heard.push_back("second " + name); });
  scenes().LoadSceneNow("Title");
  scenes().LoadScene("Game");
  world.Tick(kFrame);
  EXPECT_THAT(heard, ElementsAre("Title ready", "second Title", "Game ready", "second Game"));
}

TEST_F(SceneManagerTest, AwakeSeesTheWholeSceneBeingBuilt) {
  bool sawLater = false;
  scenes().Register("Pair", [&](World& w) {
    Probe* first = w.CreateObject("First")->AddComponent<Probe>(journal, "first");
    // The hook is set after AddComponent and looks for an object made later still. Both work only
    // because Awake waits for the end of the build.
    first->onAwake = [&](Probe& p) { sawLater = p.GetWorld().FindObject("Second") != nullptr; };
    w.CreateObject("Second");
  });
  scenes().LoadSceneNow("Pair");
  EXPECT_TRUE(sawLater);
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToTheHeldMarkAndWaitsForActivation) {
  scenes().LoadSceneNow("Title");
  auto load = scenes().LoadSceneAsync("Game");
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->sceneName, "Game");
  // Must be cleared before the third tick, when the load would otherwise switch scenes.
  load->allowSceneActivation = false;

  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    world.Tick(kFrame);
    progress.push_back(load->progress);
  }
  // Each tick adds 0.3 up to 0.9, where the load stays while activation is held back. Only the
  // switch itself takes it to 1.
  EXPECT_THAT(progress, ElementsAre(testing::FloatEq(0.3f), testing::FloatEq(0.6f), testing::FloatEq(0.9f),
                                    testing::FloatEq(0.9f), testing::FloatEq(0.9f), testing::FloatEq(0.9f)));
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  EXPECT_EQ(journal.Count("built Game"), 0);

  load->allowSceneActivation = true;
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");  // only at the end of a frame
  world.Tick(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_THAT(RootNames(), ElementsAre("GameRoot"));
}

TEST_F(SceneManagerTest, AsyncLoadLeftAllowedSwitchesOnceReady) {
  auto load = scenes().LoadSceneAsync("Game");
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_FALSE(load->isDone);
  // Progress passes 0.3 and 0.6 in the first two ticks; the third reaches 0.9 and switches in that
  // same tick.
  world.Tick(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_EQ(journal.Count("built Game"), 1);
  // Further frames show that a finished load is dropped and does not build its scene again.
  for (int i = 0; i < 5; ++i) world.Tick(kFrame);
  EXPECT_EQ(journal.Count("built Game"), 1);
}

TEST_F(SceneManagerTest, AsyncLoadOfAnUnknownSceneIsDoneAtOnceWithAnError) {
  std::string log;
  engine::Log::SetCapture(&log);
  scenes().LoadSceneNow("Title");
  auto load = scenes().LoadSceneAsync("Nowhere");
  // A failed load still returns a handle, already done, so code that waits for isDone does not
  // hang. The active scene's name tells whether the switch took place.
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_THAT(log, HasSubstr("no scene named \"Nowhere\""));
  world.Tick(kFrame);
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
}

TEST_F(SceneManagerTest, ASceneCanRequestTheNextFromItsOwnAwake) {
  scenes().Register("Boot", [&](World& w) {
    Probe* boot = w.CreateObject("Boot")->AddComponent<Probe>(journal, "boot");
    // The request comes while LoadSceneNow is still at work. It is queued, not run inside that
    // load, so Boot is the active scene until the next tick ends.
    boot->onAwake = [&](Probe&) { scenes().LoadScene("Title"); };
  });
  scenes().LoadSceneNow("Boot");
  EXPECT_EQ(scenes().ActiveSceneName(), "Boot");
  world.Tick(kFrame);
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  EXPECT_THAT(RootNames(), ElementsAre("TitleRoot"));
}

}  // namespace
