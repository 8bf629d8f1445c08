/*
 * Drives an Animator by hand through Step and checks which state it is in, what it writes to the
 * object and which callbacks it makes. The AnimatorTest fixture builds a controller with two
 * states whose receiver and behaviours write to one shared list, so a test can check the exact
 * order of events, exits and entries. Take returns that list and empties it, so each check covers
 * what happened since the one before. The remaining tests build their own small worlds where the
 * fixture's states would get in the way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimProperty;
using engine::IntCompare;
using engine::Object;
using engine::World;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Receives the animated object's events, the way the game's obstacles do.
class Receiver : public engine::Component, public engine::AnimationEventReceiver {
 public:
  explicit Receiver(std::vector<std::string>& out) : out_(out) {}
  void OnAnimationEvent(const std::string& name) override { out_.push_back("event " + name); }

 private:
  std::vector<std::string>& out_;
};

// Notes every entry and exit.
class NoteBehaviour : public engine::StateMachineBehaviour {
 public:
  // The same list is shared with the event receiver, which makes the order between events and
  // state changes visible.
  explicit NoteBehaviour(std::vector<std::string>& out) : out_(out) {}
  void OnStateEnter(Animator&, const std::string& state) override { out_.push_back("enter " + state); }
  void OnStateExit(Animator&, const std::string& state) override { out_.push_back("exit " + state); }

 private:
  std::vector<std::string>& out_;
};

// A relic-like controller: Idle loops; "Damage" plays a 0.5 s hit that ends
// with the event "SetDamaged" and goes back to Idle when it has played out.
class AnimatorTest : public testing::Test {
 protected:
  // The capture starts before the animator is built, so warnings from the setup land in the log as
  // well.
  void SetUp() override {
    engine::Log::SetCapture(&log);
    o = world.CreateObject("relic");
    o->AddComponent<Receiver>(lines);
    anim = o->AddComponent<Animator>();
    // The first state added becomes the default, so the order of the two AddState calls matters.
    anim->AddState("Idle", AnimationClip("idle", 1, true).Key("", AnimProperty::ScaleX, 0, 1))
        .AddBehaviour(std::make_unique<NoteBehaviour>(lines));
    anim->AddState("Damage", AnimationClip("damage", 0.5f)
                                 .Key("", AnimProperty::ScaleX, 0, 1)
                                 .Key("", AnimProperty::ScaleX, 0.25f, 2)
                                 .Key("", AnimProperty::ScaleX, 0.5f, 1)
                                 .Event(0.5f, "SetDamaged"))
        .AddBehaviour(std::make_unique<NoteBehaviour>(lines));
    anim->AddTransition("Idle", "Damage").OnTrigger("Damage");
    // Exit time is counted in clip lengths, not seconds: 1 means the end of the clip, which is 0.5
    // s for this state.
    anim->AddTransition("Damage", "Idle").AtExitTime(1);
  }
  // The log would otherwise keep pointing at a string that goes away with the fixture.
  void TearDown() override { engine::Log::SetCapture(nullptr); }

  std::vector<std::string> Take() {
    auto out = lines;
    lines.clear();
    return out;
  }

  std::string log;
  // Declared before the world and so destroyed after it, because the components and behaviours in
  // the world hold references to this list.
  std::vector<std::string> lines;
  World world;
  Object* o = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TheFirstStateIsTheDefaultAndIsEnteredOnTheFirstStep) {
  // The default state is already reported before the first step, although it has not been entered
  // and its behaviours have heard nothing.
  EXPECT_EQ(anim->CurrentState(), "Idle");
  EXPECT_THAT(lines, IsEmpty());
  anim->Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("enter Idle"));
  EXPECT_TRUE(anim->IsInState("Idle"));
  // The step that enters the state also advances it by the full step time.
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);
}

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionAndIsTakenOnce) {
  anim->SetTrigger("Damage");  // before the animator has ever run
  // One step enters the default state and then takes the waiting transition. No time carries over
  // into the new state, so Damage stands at 0 afterwards.
  anim->Step(0.125f);
  EXPECT_THAT(Take(), ElementsAre("enter Idle", "exit Idle", "enter Damage"));
  // Taking the transition uses the trigger up.
  EXPECT_FALSE(anim->IsTriggerSet("Damage"));
  EXPECT_FLOAT_EQ(anim->StateTime(), 0);

  // Damage plays out, sends its event, and goes back by exit time.
  anim->Step(0.25f);
  // 0.25 s lies exactly on the middle key, whose scale is 2.
  EXPECT_FLOAT_EQ(o->LocalScale().x, 2);
  EXPECT_THAT(Take(), IsEmpty());
  anim->Step(0.25f);
  // 0.25 + 0.25 is exact in floating point, so this step lands on the clip's end. The event at
  // that time goes out before the state is left.
  EXPECT_THAT(Take(), ElementsAre("event SetDamaged", "exit Damage", "enter Idle"));
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
  anim->Step(0.25f);
  EXPECT_THAT(Take(), IsEmpty());  // no stale trigger brings it back
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingOne) {
  anim->Step(0.125f);
  anim->SetTrigger("Damage");
  anim->ResetTrigger("Damage");
  anim->Step(0.125f);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionIsWarnedAboutOnce) {
  anim->SetTrigger("Damgae");
  // The second call must not add another warning, since a game may set the same trigger every
  // frame.
  anim->SetTrigger("Damgae");
  EXPECT_THAT(log, HasSubstr("no transition takes the trigger \"Damgae\""));
  EXPECT_EQ(log.find("no transition"), log.rfind("no transition"));
}

TEST_F(AnimatorTest, AtMostOneTransitionPerStep) {
  // Idle -> Damage by trigger, then Damage -> Idle at once by a bool: the
  // second waits for the next step.
  anim->AddTransition("Damage", "Idle").When("cancel", true);
  // A bool is not used up like a trigger, so it still holds on the second step.
  anim->SetBool("cancel", true);
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  EXPECT_TRUE(anim->IsInState("Damage"));
  // Damage has played only 0.125 s of its 0.5 s by now, so it is the bool and not the exit time
  // that leads back to Idle.
  anim->Step(0.125f);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, AStateWithoutExitTimeHoldsItsLastFrame) {
  anim->AddState("Stay", AnimationClip("stay", 0.5f).Key("", AnimProperty::PositionX, 0.5f, 7));
  anim->Play("Stay");
  // Time runs on past the end while the clip holds its last key: 3 s over a 0.5 s clip gives a
  // normalized time of 6.
  anim->Step(3);
  EXPECT_TRUE(anim->IsInState("Stay"));
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 7);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 6);  // not wrapped
}

TEST_F(AnimatorTest, EventsFireOnceEachInOrderAcrossSteps) {
  anim->AddState("Seq",
                 AnimationClip("seq", 1).Event(0, "a").Event(0.25f, "b").Event(0.5f, "c").Event(1, "d"));
  anim->Play("Seq");
  // Play enters the state at once, without waiting for a step. No "exit Idle" comes first, because
  // nothing had been stepped and Idle was never entered.
  EXPECT_THAT(Take(), ElementsAre("event a"));  // time 0 goes out on entry
  anim->Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("event b"));
  // This step starts exactly on "b" at 0.25, which was sent when the previous step ended there.
  anim->Step(0.125f);
  EXPECT_THAT(Take(), IsEmpty());
  // Runs from 0.375 far past the end, so both remaining events fall into one step and must come in
  // time order.
  anim->Step(5);
  EXPECT_THAT(Take(), ElementsAre("event c", "event d"));
  anim->Step(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(AnimatorTest, LoopingStatesSendTheirEventsOnEveryPass) {
  anim->AddState("Spin", AnimationClip("spin", 0.5f, true).Event(0.25f, "tick"));
  anim->Play("Spin");
  Take();
  anim->Step(0.375f);  // passes 0.25
  anim->Step(1.0f);    // passes 0.75 and 1.25
  EXPECT_THAT(Take(), ElementsAre("event tick", "event tick", "event tick"));
  // 1.375 s over a 0.5 s clip is 2.75: for a looping state the whole part counts finished passes
  // instead of being wrapped away.
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 2.75f);

  // Steps that end exactly on the event send it once, not again from there.
  anim->Play("Spin");
  // The three steps end at 0.25, 0.5 and 0.75. The first and last land on the event, the middle
  // one on the loop point, so two ticks are due.
  anim->Step(0.25f);
  anim->Step(0.25f);
  anim->Step(0.25f);
  EXPECT_THAT(Take(), ElementsAre("event tick", "event tick"));
}

// `setUp` sets the parameters before the single step, and `moves` tells whether that step should
// leave state A.
struct ConditionCase {
  const char* what;
  std::function<void(Animator&)> setUp;
  bool moves;
};

class AnimatorConditionTest : public testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionsNeedEveryConditionToHold) {
  World world;
  Object* o = world.CreateObject("o");
  auto* anim = o->AddComponent<Animator>();
  anim->AddState("A", AnimationClip("a", 1));
  anim->AddState("B", AnimationClip("b", 1));
  // Conditions chained on one transition are joined by "and"; a separate transition would be
  // needed for an "or".
  anim->AddTransition("A", "B").When("isMissile", true).WhenInt("CntStar", IntCompare::Greater, 1);
  anim->AddTransition("B", "A").When("never", true);  // keeps B from leaving
  const ConditionCase& c = GetParam();
  c.setUp(*anim);
  anim->Step(0.125f);
  EXPECT_EQ(anim->CurrentState(), c.moves ? "B" : "A") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditionTest,
    testing::Values(ConditionCase{"nothing set", [](Animator&) {}, false},
                    ConditionCase{"bool only", [](Animator& a) { a.SetBool("isMissile", true); }, false},
                    ConditionCase{"int on the bound",
                                  [](Animator& a) {
                                    a.SetBool("isMissile", true);
                                    // Greater is strict, so a value equal to the bound does not
                                    // count.
                                    a.SetInteger("CntStar", 1);
                                  },
                                  false},
                    ConditionCase{"both hold",
                                  [](Animator& a) {
                                    a.SetBool("isMissile", true);
                                    a.SetInteger("CntStar", 2);
                                  },
                                  true},
                    ConditionCase{"bool switched back off",
                                  [](Animator& a) {
                                    a.SetBool("isMissile", true);
                                    a.SetInteger("CntStar", 3);
                                    // Only the value at the time of the step matters, so a bool
                                    // that was on for a while leaves no trace. The integer
                                    // condition holds here, which leaves the bool as the only
                                    // thing keeping A.
                                    a.SetBool("isMissile", false);
                                  },
                                  false}));

TEST(AnimatorIntCompareTest, EachComparison) {
  struct Case {
    IntCompare op;
    int value;
    bool holds;
  };
  // The parameter is 2 in every case.
  const Case cases[] = {{IntCompare::Equals, 2, true},   {IntCompare::Equals, 3, false},
                        {IntCompare::NotEqual, 3, true}, {IntCompare::NotEqual, 2, false},
                        {IntCompare::Greater, 1, true},  {IntCompare::Greater, 2, false},
                        {IntCompare::Less, 3, true},     {IntCompare::Less, 2, false}};
  // Each comparison has one value that holds and one that does not, and each case gets a new world
  // so that no state or parameter carries over.
  for (const Case& c : cases) {
    World world;
    auto* anim = world.CreateObject("o")->AddComponent<Animator>();
    anim->AddState("A", AnimationClip("a", 1));
    anim->AddState("B", AnimationClip("b", 1));
    anim->AddTransition("A", "B").WhenInt("n", c.op, c.value);
    anim->SetInteger("n", 2);
    anim->Step(0.125f);
    // The message gives the comparison as its enum number, followed by the value compared with.
    EXPECT_EQ(anim->IsInState("B"), c.holds) << static_cast<int>(c.op) << " " << c.value;
  }
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirTarget) {
  anim->AddState("Death", AnimationClip("death", 1).Event(0, "died"));
  anim->AddAnyStateTransition("Death").OnTrigger("Death");
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  ASSERT_TRUE(anim->IsInState("Damage"));
  Take();
  anim->SetTrigger("Death");
  // The trigger is taken from Damage although no transition between the two states was added. The
  // list shows no "enter Death" because that state has no NoteBehaviour.
  anim->Step(0.125f);
  EXPECT_THAT(Take(), ElementsAre("exit Damage", "event died"));
  // By default a transition from any state is passed over while its target is the current state.
  // Otherwise "died" would be sent a second time here.
  anim->SetTrigger("Death");
  anim->Step(0.125f);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(anim->IsTriggerSet("Death"));  // nothing took it
}

TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsWhenAllowed) {
  anim->AddAnyStateTransition("Damage").OnTrigger("Again").CanTransitionToSelf(true);
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  // Moves Damage on to 0.25 s, so that a restart can be told from simply staying: without one the
  // next step would end at 0.375.
  anim->Step(0.25f);
  anim->SetTrigger("Again");
  anim->Step(0.125f);
  EXPECT_TRUE(anim->IsInState("Damage"));
  EXPECT_FLOAT_EQ(anim->StateTime(), 0);
}

TEST_F(AnimatorTest, HandlersByNameRunBesideTheReceivers) {
  int calls = 0;
  // The returned id is what removes the handler later; the name alone picks the events it gets.
  int id = anim->AddEventHandler("SetDamaged", [&](const AnimationEvent& e) {
    ++calls;
    lines.push_back("handler " + e.name);
  });
  // Adds to the same counter, so a handler called for the wrong event would make the count 2.
  anim->AddEventHandler("Other", [&](const AnimationEvent&) { ++calls; });
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  Take();
  // One step plays the whole clip. Receivers on the object hear the event first, then the
  // handlers, and only then is the state left.
  anim->Step(0.5f);
  EXPECT_THAT(Take(), ElementsAre("event SetDamaged", "handler SetDamaged", "exit Damage", "enter Idle"));
  EXPECT_EQ(calls, 1);
  anim->RemoveEventHandler(id);
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  anim->Step(0.5f);
  EXPECT_EQ(calls, 1);
}

TEST(AnimatorEventTest, AnEventThatReachesNobodyIsWarnedAboutOnce) {
  std::string log;
  engine::Log::SetCapture(&log);
  {
    // The inner block ends the world while the capture is still on, before the log is read.
    World world;
    auto* anim = world.CreateObject("spawner")->AddComponent<Animator>();
    anim->AddState("Summon", AnimationClip("summon", 0.5f, true).Event(0.25f, "CreateMob"));
    // Two seconds of a 0.5 s loop raise the event four times, at 0.25, 0.75, 1.25 and 1.75, yet
    // the warning must appear once.
    anim->Step(2);
  }
  engine::Log::SetCapture(nullptr);
  EXPECT_THAT(log, HasSubstr("\"CreateMob\" on \"spawner\" reached no receiver"));
  EXPECT_EQ(log.find("CreateMob"), log.rfind("CreateMob"));
}

TEST_F(AnimatorTest, SpeedsMultiplyAndZeroFreezes) {
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  anim->SetSpeed(0);
  anim->Step(10);
  EXPECT_TRUE(anim->IsInState("Damage"));
  EXPECT_FLOAT_EQ(anim->StateTime(), 0);
  // These notes all come from the first step; the frozen one of 10 s added nothing.
  EXPECT_THAT(Take(), ElementsAre("enter Idle", "exit Idle", "enter Damage"));

  anim->SetSpeed(2);
  anim->FindState("Damage")->SetSpeed(0.5f);
  float factor = 0.25f;
  // The source is asked again on each step, so the change to `factor` below takes effect without
  // setting it anew.
  anim->SetSpeedSource([&] { return factor; });
  anim->Step(1);  // 1 x 2 x 0.5 x 0.25
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);
  factor = 1;
  // 0.25 x 2 x 0.5 x 1 adds another 0.25 s, which brings Damage to its end at 0.5 s and back to
  // Idle.
  anim->Step(0.25f);
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, NegativeOrNanTimeDoesNotRunBackwards) {
  anim->Step(0.25f);
  anim->Step(-1);
  // NaN compares false with everything, so a bare "less than zero" test would let it through, and
  // the state time would stay NaN from then on.
  anim->SetSpeedSource([] { return std::nanf(""); });
  anim->Step(1);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);
}

TEST_F(AnimatorTest, TheWorldStepsItByTheFrameTimeOrTheUnscaledOne) {
  world.GetTime().SetTimeScale(0.5f);
  // The scaled frame is 0.25 x 0.5 = 0.125 s. The second tick ignores the scale and adds the full
  // 0.25, giving 0.375.
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.125f);
  anim->SetUseUnscaledTime(true);
  world.Tick(0.25f);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.375f);
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaultStateKeepingParameters) {
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  anim->SetBool("kept", true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(anim->CurrentState(), "Idle");
  // Drops the notes made so far, so the check below covers only the step after the object came
  // back.
  Take();
  anim->Step(0.125f);
  EXPECT_THAT(Take(), ElementsAre("enter Idle"));  // no exit of the abandoned state
  EXPECT_TRUE(anim->GetBool("kept"));
}

TEST_F(AnimatorTest, RebindClearsParametersAndState) {
  anim->SetInteger("n", 4);
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  // Unlike switching the object off and on, this also clears the parameters, so the integer reads
  // 0 again.
  anim->Rebind();
  EXPECT_EQ(anim->GetInteger("n"), 0);
  EXPECT_FALSE(anim->IsTriggerSet("Damage"));
  EXPECT_EQ(anim->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, PlayingAnUnknownStateChangesNothing) {
  anim->Step(0.125f);
  // An unknown name is reported by the return value and a warning, and the current state plays on.
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_THAT(log, HasSubstr("no state \"Nope\""));
}

TEST_F(AnimatorTest, PlayCanStartPartWay) {
  // The start is a fraction of the clip: 0.5 of 0.5 s is 0.25 s. The pose is written at once, so
  // the scale is 2 without a step.
  anim->Play("Damage", 0.5f);
  EXPECT_FLOAT_EQ(anim->StateTime(), 0.25f);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 2);
}

TEST_F(AnimatorTest, AnExitBehaviourThatDestroysTheObjectEndsTheStepSafely) {
  // Like the popups' "destroy when the closing animation is left".
  anim->FindState("Damage")->OnExit([](Animator& a) { a.GetWorld().Destroy(&a.GetObject()); });
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  Take();
  anim->Step(1);
  // "exit Damage" is missing as well: the callback runs before the state's NoteBehaviour, and once
  // the object is destroyed the remaining behaviours are not told.
  EXPECT_THAT(Take(), ElementsAre("event SetDamaged"));  // Idle is never entered
  // Destroying only marks the object at first, so `o` and `anim` can still be used here and in the
  // next step.
  EXPECT_TRUE(o->IsDestroyed());
  anim->Step(1);
  world.Tick(0.02f);  // memory goes at the end of the frame
}

TEST_F(AnimatorTest, AnEventHandlerThatDestroysTheObjectStopsTheRemainingEvents) {
  // Like the boss's "Death" ending in DeathAnimationEnd.
  anim->AddState("Death", AnimationClip("death", 1).Event(0.5f, "DeathAnimationEnd").Event(0.5f, "after"));
  // Both events sit at 0.5 s and are due in the same step, so the destruction happens between them
  // and the second must not go out.
  anim->AddEventHandler("DeathAnimationEnd", [this](const AnimationEvent&) { world.Destroy(o); });
  anim->Play("Death");
  Take();
  anim->Step(1);
  EXPECT_THAT(Take(), ElementsAre("event DeathAnimationEnd"));
  EXPECT_TRUE(o->IsDestroyed());
}

TEST_F(AnimatorTest, ACallbackThatChangesStateWinsOverTheStepInProgress) {
  // This changes the state from inside the transition that is just entering Damage.
  anim->FindState("Damage")->OnEnter([](Animator& a) { a.Play("Idle"); });
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  // "enter Damage" is absent because the callback runs before the NoteBehaviour. Its Play leaves
  // Damage and enters Idle first, and the interrupted entry is then not resumed.
  EXPECT_THAT(Take(), ElementsAre("enter Idle", "exit Idle", "exit Damage", "enter Idle"));
}

TEST_F(AnimatorTest, BehavioursReadParametersWhenTheStateIsLeft) {
  // The star gauge hook: on leaving, act only when "StarAnimEnd" is on.
  std::vector<int> started;
  anim->FindState("Damage")->OnExit([&](Animator& a) {
    // Parameters are still readable while the state is being left, and a bool that was not set
    // reads as false.
    if (a.GetBool("StarAnimEnd")) started.push_back(a.GetInteger("CntStar"));
  });
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  // Plays Damage past its end, so it is left by exit time and the callback runs once with
  // "StarAnimEnd" still off.
  anim->Step(1);
  EXPECT_THAT(started, IsEmpty());
  anim->SetBool("StarAnimEnd", true);
  anim->SetInteger("CntStar", 3);
  anim->SetTrigger("Damage");
  anim->Step(0.125f);
  anim->Step(1);
  // A single entry: the first exit added nothing, the second found the bool on and the integer at
  // 3.
  EXPECT_THAT(started, ElementsAre(3));
}

TEST(AnimatorSetupTest, AStateAddedTwiceKeepsOnePlaceAndTheLaterClip) {
  std::string log;
  engine::Log::SetCapture(&log);
  World world;
  auto* anim = world.CreateObject("o")->AddComponent<Animator>();
  anim->AddState("A", AnimationClip("first", 1));
  // The second call warns and replaces the clip of the existing state.
  anim->AddState("A", AnimationClip("second", 2));
  engine::Log::SetCapture(nullptr);
  EXPECT_EQ(anim->FindState("A")->Clip().Name(), "second");
  EXPECT_THAT(log, HasSubstr("added twice"));
}

TEST(AnimatorSetupTest, WithoutStatesItDoesNothing) {
  std::string log;
  engine::Log::SetCapture(&log);
  World world;
  auto* anim = world.CreateObject("empty")->AddComponent<Animator>();
  anim->SetTrigger("x");
  anim->Step(1);
  engine::Log::SetCapture(nullptr);
  EXPECT_EQ(anim->CurrentState(), "");
  // With no state there is no clip length to divide by, so the answer has to be a plain 0.
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
  EXPECT_THAT(log, HasSubstr("no transition takes the trigger \"x\""));
}

TEST(AnimatorSetupTest, TheDefaultStateCanBeChosen) {
  std::string log;
  engine::Log::SetCapture(&log);
  World world;
  auto* anim = world.CreateObject("o")->AddComponent<Animator>();
  anim->AddState("A", AnimationClip("a", 1));
  anim->AddState("B", AnimationClip("b", 1));
  anim->SetDefaultState("B");
  // The warning must leave the earlier choice in place, so the step below enters B, neither the
  // unknown state nor the first one added.
  anim->SetDefaultState("Missing");  // ignored
  anim->Step(0.125f);
  engine::Log::SetCapture(nullptr);
  EXPECT_TRUE(anim->IsInState("B"));
  EXPECT_THAT(log, HasSubstr("no state \"Missing\""));
}

// When a transition from the first state is taken, by its clip's length and
// what the transition waits for.
TEST(AnimatorSetupTest, ATransitionLeavesOnlyWhenItHasSomethingToWaitFor) {
  // `exitTime` is the only thing the transition can wait for here, as no conditions are added.
  // `step` is the length of the single step taken.
  const struct {
    const char* name;
    float firstLength;  // 0: a clip without keys
    bool exitTime;
    float step;
    const char* after;
  } cases[] = {
      {"nothing to wait for is never taken", 1, false, 5, "First"},
      {"a zero-length state leaves at once by exit time", 0, true, 0.02f, "Next"},
      {"exit time waits for the end of the clip", 1, true, 0.5f, "First"},
      {"and leaves there", 1, true, 1.02f, "Next"},
  };
  for (const auto& c : cases) {
    World world;
    auto* anim = world.CreateObject("o")->AddComponent<Animator>();
    // A clip made without a length and without keys has length 0, the case where the end is
    // reached as soon as the state begins.
    anim->AddState("First",
                   c.firstLength > 0 ? AnimationClip("first", c.firstLength) : AnimationClip("first"));
    anim->AddState("Next", AnimationClip("next", 1));
    engine::AnimatorTransition& t = anim->AddTransition("First", "Next");
    if (c.exitTime) t.AtExitTime(1);
    // Without an exit time even 5 s of a 1 s clip leaves nothing behind. With one, 0.5 s stays in
    // the state and 1.02 s passes its end.
    anim->Step(c.step);
    EXPECT_TRUE(anim->IsInState(c.after)) << c.name << ": in " << anim->CurrentState();
  }
}

}  // namespace
