// The small behaviours popups and effects end themselves with, the shared
// opening and closing, and the app-pause rule.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupSetting.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// One state "A" of 0.1 s carrying the behaviour, then "B".
template <typename Behaviour>
engine::Animator* Animate(engine::Object& o) {
  // Works as a factory for the case table: each instantiation differs only in the behaviour it
  // attaches, so one call fits every row.
  auto* a = o.AddComponent<engine::Animator>();
  a->AddState("A", engine::AnimationClip("A", 0.1f)).AddBehaviour(std::make_unique<Behaviour>());
  a->AddState("B", engine::AnimationClip("B", 1.0f, true));
  // Exit time 1.0 means A has played its full 0.1 s, so leaving A, the moment the behaviours wait
  // for, comes about 0.1 s after the start.
  a->AddTransition("A", "B").AtExitTime(1.0f);
  return a;
}

class BehaviourTest : public testing::Test {
 protected:
  // Ticks whole frames until the summed time reaches the request, so it may overshoot by up to a
  // frame: Run(0.1f) is about six ticks. The tests keep their checks well clear of the exact end
  // of a clip for that reason.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Tick(kFrame);
  }
  engine::World world;
};

// Runs each behaviour on a fresh parent and child, once short of the end of A and once past it.
// The four flags of a row say which of the two objects is gone and, for a survivor, whether it is
// still active.
TEST_F(BehaviourTest, LeavingTheStateDestroysOrHidesTheAnimatedObjectOrItsParent) {
  struct Case {
    const char* name;
    std::function<engine::Animator*(engine::Object&)> make;
    bool childGone, parentGone, childActive, parentActive;
  };
  const Case cases[] = {
      {"DestroyThis", Animate<DestroyThis>, true, false, true, true},
      {"EventAnim", Animate<EventAnim>, true, false, true, true},
      {"DestroyParent", Animate<DestroyParent>, true, true, true, true},
      {"SetActiveThis", Animate<SetActiveThis>, false, false, false, true},
      {"SetActiveParent", Animate<SetActiveParent>, false, false, true, false},
  };
  for (const Case& c : cases) {
    engine::Object* parent = world.CreateObject("Parent");
    engine::Object* child = world.CreateObject("Child", parent);
    c.make(*child);
    // The raw pointers dangle once the objects are freed. These references turn false instead, so
    // they are what decides whether child and parent may still be touched.
    engine::Ref<engine::Object> childRef(child), parentRef(parent);
    Run(0.05f);
    EXPECT_FALSE(child->IsDestroyed()) << c.name << ": not before the state ends";
    // Brings the total to about 0.15 s, past the 0.1 s of A and far from the end of B.
    Run(0.1f);
    EXPECT_EQ(!childRef, c.childGone) << c.name;
    EXPECT_EQ(!parentRef, c.parentGone) << c.name;
    // The active flag can be read only from an object that survived, so the expected value for a
    // gone object is never looked at.
    if (!c.childGone) {
      EXPECT_EQ(child->ActiveSelf(), c.childActive) << c.name;
    }
    if (!c.parentGone) {
      EXPECT_EQ(parent->ActiveSelf(), c.parentActive) << c.name;
    }
    // DestroyParent has already removed the parent in its row. The tick after this lets the
    // destruction finish before the next row builds its pair.
    if (parentRef) world.Destroy(parent);
    world.Tick(kFrame);
  }
}

class CoinGain : public engine::Component, public CoinGainEnd {
 public:
  // Static because the component is destroyed along with its object before the test reads the
  // count.
  static inline int ended = 0;
  void End() override {
    // Still alive when told.
    if (!IsDestroyed()) ++ended;
  }
};
class ShiningItem : public engine::Component, public Shining {
 public:
  int shone = 0;
  void Shine() override { ++shone; }
};

// Checks both halves of the behaviour: the component hears End exactly once, while it is not yet
// destroyed, and the object is gone afterwards.
TEST_F(BehaviourTest, DailyBonusEndsTheCoinGainThenDestroysIt) {
  engine::Object* o = world.CreateObject("GetCoin");
  o->AddComponent<CoinGain>();
  Animate<DailyBonusEvent>(*o);
  engine::Ref<engine::Object> watched(o);  // freed once destroyed
  // A static count outlives the world, so it has to start from zero here.
  CoinGain::ended = 0;
  Run(0.05f);
  EXPECT_EQ(CoinGain::ended, 0);
  Run(0.1f);
  EXPECT_EQ(CoinGain::ended, 1);
  EXPECT_FALSE(watched);
}

// Neither the chest nor its child Plain carries an item, so the search has to pass over both and
// stop at First. Second proves that one item alone is started.
TEST_F(BehaviourTest, CallShiningStartsTheItemOnTheObjectOrElseTheFirstChild) {
  engine::Object* o = world.CreateObject("Chest");
  world.CreateObject("Plain", o);
  auto* first = world.CreateObject("First", o)->AddComponent<ShiningItem>();
  auto* second = world.CreateObject("Second", o)->AddComponent<ShiningItem>();
  auto* a = o->AddComponent<engine::Animator>();
  a->AddState("Idle", engine::AnimationClip("Idle", 1.0f, true));
  a->AddState("Shine", engine::AnimationClip("Shine", 1.0f, true))
      .AddBehaviour(std::make_unique<CallShining>());
  a->AddTransition("Idle", "Shine").OnTrigger("Shine");
  // Set before any tick, so the short run is enough to enter Shine. That state loops and is never
  // left, which shows that the call does not wait for its end.
  a->SetTrigger("Shine");
  Run(0.05f);
  EXPECT_EQ(first->shone, 1);
  EXPECT_EQ(second->shone, 0);
}

TEST_F(BehaviourTest, ASkipTapReachesTheClearPopupWhileItLives) {
  struct Clear : engine::Component, SkipTarget {
    int skips = 0;
    void TouchSkipScreen() override { ++skips; }
  };
  auto* clear = world.CreateObject("Clear")->AddComponent<Clear>();
  auto* skip = world.CreateObject("Skip")->AddComponent<SkipConnecter>();
  // A tap before any target is set has to pass without effect; the count of one below covers the
  // second tap only.
  skip->OnPointerDown({});
  skip->clearPopup = clear;
  skip->clearPopupOwner = clear;
  skip->OnPointerDown({});
  EXPECT_EQ(clear->skips, 1);
  world.Destroy(&clear->GetObject());
  // The target is destroyed by now, so its counter can't be read again. The tap just has to return
  // without reaching it.
  skip->OnPointerDown({});
}

TEST_F(BehaviourTest, AnimationSoundNumbersPlayTheirSoundAndIgnoreTheRest) {
  // Number 0 is accepted further down, so this false comes from the missing manager and not from
  // the number.
  EXPECT_FALSE(AnimationListener::Play(0)) << "no sound manager";
  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  engine::Audio::SetBackend(audio.get());
  SoundManager::Create(world, 2);
  for (int n : {0, 1, 9, 13, 27, 28, 30, 34, 64, 65, 69, 70, 72, 77, 78, 79})
    EXPECT_TRUE(AnimationListener::Play(n)) << n;
  for (int n : {-1, 10, 12, 29, 66, 71, 80}) EXPECT_FALSE(AnimationListener::Play(n)) << n;
  // The world goes while the backend still exists, and the shared backend pointer is cleared
  // before the local unique_ptr frees what it points to.
  world.Clear();
  engine::Audio::SetBackend(nullptr);
}

// A popup with the usual opening and closing on the shared animation.
class StyledPopup : public PopupSetting {
 public:
  // Filled in by the template's builder, and needed by the time the popup is asked to close.
  engine::Animator* animator = nullptr;
  void OnPopupSetting() override { UsualOpen(); }
  void OffPopupSetting() override { UsualClose(animator); }
};

TEST_F(BehaviourTest, TheUsualPopupShadesTheNotchAndItsClosingAnimationRemovesIt) {
  auto* manager = world.CreateObject("PopupManager")->AddComponent<PopupManager>();
  manager->RegisterPopup("Styled", {"Styled", [](engine::Object& root) {
                                      popup_style::FillScreen(root);
                                      popup_style::AddPanel(root, {500, 400});
                                      auto* p = root.AddComponent<StyledPopup>();
                                      p->animator = popup_style::AddOpenCloseAnimation(root, "Panel", {}, -1);
                                    }});
  engine::Object* o = manager->OpenPopup("Styled");
  engine::Ref<engine::Object> watched(o);  // freed once destroyed
  auto* popup = o->GetComponent<StyledPopup>();
  // OpenPopup leaves this call to its caller here: the shade count is one after it, where a second
  // setup would have counted again.
  popup->OnPopupSetting();
  EXPECT_EQ(manager->notchCount, 1);
  Run(0.5f);
  EXPECT_TRUE(popup->animator->IsInState("Idle"));
  popup->OffPopupSetting();
  // The shade is released as soon as closing starts, while the object lives on until the animation
  // ends: still there after 0.1 s, gone by 0.4 s.
  EXPECT_EQ(manager->notchCount, 0);
  Run(0.1f);
  EXPECT_TRUE(watched) << "still closing";
  Run(0.3f);
  EXPECT_FALSE(watched);
}

// Adds the conditions for the pause one at a time: a back-key popup, a stage, play that has begun,
// an empty stack, and a back-key popup that is the pause itself.
TEST_F(BehaviourTest, LeavingTheAppInAStageOpensThePauseWhenNothingElseIsOpen) {
  auto* layer = world.CreateObject("PopupManager");
  auto* list = layer->AddComponent<PopupList>();
  auto* manager = layer->AddComponent<PopupManager>();
  engine::Template pause{"Popup_GamePause", [](engine::Object&) {}};
  list->Set(EPopup::Popup_GamePause, pause);
  world.NotifyApplicationPause(true);
  EXPECT_EQ(manager->TopPopup(), nullptr) << "no back-key popup";
  manager->BackKeyPop = pause;
  world.NotifyApplicationPause(true);
  EXPECT_EQ(manager->TopPopup(), nullptr) << "not in a stage";
  auto* stage = world.CreateObject("Stage")->AddComponent<StageManager>();
  world.NotifyApplicationPause(false);
  EXPECT_EQ(manager->TopPopup(), nullptr) << "play has not begun";
  stage->SetMoveAble(true);
  // The notice of a return opens the pause as well, not just the notice of leaving.
  world.NotifyApplicationPause(false);
  ASSERT_NE(manager->TopPopup(), nullptr);
  EXPECT_EQ(manager->TopPopup()->Name(), "Popup_GamePause");
  world.NotifyApplicationPause(true);
  EXPECT_EQ(manager->Popups().size(), 1u) << "a popup is open already";
  // The list slot still holds the pause, the stage is in play and the stack is emptied next, so
  // the changed back-key popup is the one reason left for nothing to open.
  manager->BackKeyPop = {"Pop_GameExit", [](engine::Object&) {}};
  world.Destroy(manager->TopPopup());
  world.NotifyApplicationPause(true);
  EXPECT_EQ(manager->TopPopup(), nullptr) << "the back-key popup is not the pause";
}

}  // namespace
}  // namespace game
