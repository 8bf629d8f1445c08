/*
 * Checks when the world's scheduler starts, resumes and ends coroutines. A started Sequence runs
 * at once up to its first wait; after that world.Tick resumes it at the place in the frame that
 * its wait names, until it finishes, is stopped or loses its owner. The sequences write lines to
 * one journal and the host's hooks to another, so a test can compare what ran, in which order and
 * in which frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/Journal.h"

namespace {

using engine::NextFrame;
using engine::Object;
using engine::Sequence;
using engine::SequenceId;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::Journal;
using testsupport::Probe;

// Waits are checked in whole frames of this length: half a second is 30 of them.
constexpr float kFrame = 1.0f / 60.0f;

// Writes a line when the coroutine frame holding it goes away, so a test
// can see that a stopped sequence was really torn down.
struct Farewell {
  // A pointer of its own, so the destructor needs nothing from the coroutine's lambda. Build a
  // Farewell in place with braces, as a copy would write the line a second time.
  Journal* journal;
  std::string line;
  ~Farewell() { journal->Add(line); }
};

class SchedulerTest : public testing::Test {
 protected:
  void SetUp() override {
    owner = world.CreateObject("owner");
    // The usual owner of the sequences. Ownership belongs to this component, not to the object
    // that carries it.
    host = owner->AddComponent<Probe>(hooks, "host");
  }

  long long Frame() const { return world.GetTime().FrameCount(); }
  void Frames(int n, float delta = kFrame) {
    for (int i = 0; i < n; ++i) world.Tick(delta);
  }
  // Runs frames until the line shows up; the frame number it showed up in.
  long long FrameOf(const std::string& line, int limit = 600) {
    // Ticks before it looks, so the result is at least one frame after the call. The line must not
    // be in the journal beforehand, or the first tick would count as a hit. Returns -1 if the
    // limit runs out.
    for (int i = 0; i < limit; ++i) {
      world.Tick(kFrame);
      if (journal.Count(line) > 0) return Frame();
    }
    return -1;
  }

  Sequence Note(std::string line) {
    journal.Add(line);
    // Without a co_ keyword in its body this would be a plain function and not a coroutine.
    co_return;
  }
  // The line is taken by value so that it is kept in the coroutine frame. A reference would
  // dangle, since the body goes on long after the caller's temporary string is gone.
  Sequence WaitThenNote(float seconds, std::string line) {
    co_await engine::WaitSeconds(seconds);
    journal.Add(line);
  }

  // Both journals are declared before the world and so outlive it, which matters because sequences
  // and probes may still write while the world is torn down.
  Journal journal;  // what the sequences write
  Journal hooks;    // what the components' hooks write
  World world;
  Object* owner = nullptr;
  Probe* host = nullptr;
};

TEST_F(SchedulerTest, RunsAtOnceUpToItsFirstWait) {
  // A lambda coroutine reads its captures through the lambda object, which is not copied into the
  // coroutine frame. The lambda therefore needs a name and must live as long as the sequence runs;
  // one made and called inside StartSequence would be gone at the first resume.
  auto seq = [&]() -> Sequence {
    journal.Add("first part");
    co_await NextFrame();
    journal.Add("second part");
  };
  SequenceId id = host->StartSequence(seq());
  EXPECT_NE(id, 0u);
  EXPECT_THAT(journal.Take(), ElementsAre("first part"));
  EXPECT_TRUE(world.Sequences().IsRunning(id));
  Frames(1);
  EXPECT_THAT(journal.With("part"), ElementsAre("second part"));
  EXPECT_FALSE(world.Sequences().IsRunning(id));
  EXPECT_EQ(world.Sequences().Count(), 0);
}

TEST_F(SchedulerTest, SequenceWithoutWaitsEndsInsideStart) {
  SequenceId id = host->StartSequence(Note("done"));
  EXPECT_THAT(journal.Take(), ElementsAre("done"));
  EXPECT_FALSE(world.Sequences().IsRunning(id));
  EXPECT_EQ(world.Sequences().CountOf(host), 0);
}

struct WaitCase {
  float seconds;
  int frames;  // at 60 frames a second
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of WaitCase. It
// makes failures show the time instead of raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.seconds << " s"; }

// SchedulerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WaitSecondsTest : public SchedulerTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTest, ResumesAfterTheWholeFramesOfItsTime) {
  // Starts from a later frame, so the result must be a difference and not just the frame number.
  Frames(3);
  long long start = Frame();
  host->StartSequence(WaitThenNote(GetParam().seconds, "woke"));
  EXPECT_EQ(FrameOf("woke") - start, GetParam().frames);
}

// A wait ends in the first frame that reaches its time, and takes at least one. A frame is about
// 0.0167 s, so 0.01 s needs one frame and 0.02 s needs two.
INSTANTIATE_TEST_SUITE_P(Timings, WaitSecondsTest,
                         testing::Values(WaitCase{0.5f, 30}, WaitCase{1.0f, 60}, WaitCase{2.5f, 150},
                                         WaitCase{0.0f, 1}, WaitCase{0.01f, 1}, WaitCase{0.02f, 2}));

TEST_F(SchedulerTest, StartedDuringUpdateTheWaitCountsFromTheNextFrame) {
  long long startFrame = -1;
  host->onUpdate = [&](Probe& p) {
    if (startFrame >= 0) return;
    startFrame = p.GetWorld().GetTime().FrameCount();
    p.StartSequence(WaitThenNote(0.5f, "woke"));
  };
  // The sequence starts in the Update of frame 1 and wakes in frame 31. The frame it started in
  // adds nothing to the wait.
  EXPECT_EQ(FrameOf("woke") - 1, 30);
  EXPECT_EQ(startFrame, 1);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  auto real = [&]() -> Sequence {
    co_await engine::WaitRealSeconds(0.5f);
    journal.Add("real");
  };
  host->StartSequence(WaitThenNote(0.5f, "game"));
  host->StartSequence(real());
  // Set after both sequences have begun to wait, so the scale is seen to act on waits already
  // under way.
  world.GetTime().SetTimeScale(0);
  Frames(30);
  EXPECT_THAT(journal.Take(), ElementsAre("real"));
  Frames(300);
  EXPECT_THAT(journal.Take(), IsEmpty());

  world.GetTime().SetTimeScale(1);
  // No game time passed in the 330 frozen frames, so the wait still needs its full 30: nothing
  // after 29, awake after one more.
  Frames(29);
  EXPECT_THAT(journal.Lines(), IsEmpty());
  Frames(1);
  EXPECT_THAT(journal.Take(), ElementsAre("game"));
}

TEST_F(SchedulerTest, HalfTimeScaleDoublesAGameWait) {
  world.GetTime().SetTimeScale(0.5f);
  long long start = Frame();
  host->StartSequence(WaitThenNote(0.5f, "woke"));
  // Each frame adds 1/120 s of game time, so half a second takes 60 frames.
  EXPECT_EQ(FrameOf("woke") - start, 60);
}

TEST_F(SchedulerTest, RealWaitIgnoresTheStallClamp) {
  auto real = [&]() -> Sequence {
    co_await engine::WaitRealSeconds(2.0f);
    journal.Add("real");
  };
  host->StartSequence(WaitThenNote(2.0f, "game"));
  host->StartSequence(real());
  // Real time moves on by 3 s, past the 2 s wait, while the game wait has only a third of a second
  // behind it.
  Frames(1, 3.0f);  // one long stall: counts as a third of a second of game time
  EXPECT_THAT(journal.Take(), ElementsAre("real"));
}

TEST_F(SchedulerTest, WaitsResumeAtTheirPlacesInTheFrame) {
  auto seq = [&]() -> Sequence {
    co_await NextFrame();
    journal.Add("after NextFrame");
    co_await engine::EndOfFrame();
    journal.Add("after EndOfFrame");
    co_await engine::NextPhysicsStep();
    journal.Add("after NextPhysicsStep");
  };
  // A second object writes its hooks into the same journal as the sequence.
  world.CreateObject("clock")->AddComponent<Probe>(journal, "clock");
  // Drops the hook lines written while the clock was created, so that the first list holds one
  // tick only.
  journal.Clear();
  host->StartSequence(seq());
  world.Tick(0.02f);
  // The physics step comes before NextFrame resumes, so the step in this tick cannot serve
  // NextPhysicsStep: that wait begins at the end of the frame and is met by the step of the next
  // tick.
  EXPECT_THAT(journal.Take(), ElementsAre("clock.Start", "clock.FixedUpdate", "clock.Update",
                                          "after NextFrame", "clock.LateUpdate", "after EndOfFrame"));
  world.Tick(0.02f);
  EXPECT_THAT(journal.Take(),
              ElementsAre("clock.FixedUpdate", "after NextPhysicsStep", "clock.Update", "clock.LateUpdate"));
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
  auto seq = [&]() -> Sequence {
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      journal.Add("tick " + std::to_string(world.GetTime().FrameCount()));
    }
  };
  host->StartSequence(seq());
  Frames(5);
  EXPECT_THAT(journal.With("tick"), ElementsAre("tick 1", "tick 2", "tick 3"));
}

TEST_F(SchedulerTest, NextPhysicsStepWaitsForAStepNotAFrame) {
  auto seq = [&]() -> Sequence {
    co_await engine::NextPhysicsStep();
    journal.Add("stepped");
  };
  host->StartSequence(seq());
  // Time left over is carried to the next frame. Neither tick of 0.01 s is long enough for a step,
  // but the two together are.
  world.Tick(0.01f);  // no step owed yet
  EXPECT_EQ(journal.Count("stepped"), 0);
  world.Tick(0.01f);
  EXPECT_EQ(journal.Count("stepped"), 1);
}

TEST_F(SchedulerTest, NextPhysicsStepFromAStepResumesAfterTheFollowingStep) {
  auto seq = [&]() -> Sequence {
    co_await engine::NextPhysicsStep();
    journal.Add("step " + std::to_string(world.GetTime().PhysicsStepCount()));
    co_await engine::NextPhysicsStep();
    journal.Add("step " + std::to_string(world.GetTime().PhysicsStepCount()));
  };
  host->StartSequence(seq());
  world.Tick(0.04f);  // two steps in one frame
  // The second wait is made right after step 1. It must not be met by that same step, yet need not
  // wait for another frame either, as step 2 follows in the same tick.
  EXPECT_THAT(journal.With("step "), ElementsAre("step 1", "step 2"));
}

TEST_F(SchedulerTest, WaitUntilIsCheckedFromTheNextFrameOn) {
  bool ready = true;
  int checks = 0;
  auto seq = [&]() -> Sequence {
    co_await engine::WaitUntil([&] {
      ++checks;
      return ready;
    });
    journal.Add("ready at " + std::to_string(world.GetTime().FrameCount()));
  };
  host->StartSequence(seq());
  // The condition is already true, but starting the sequence does not ask it.
  EXPECT_EQ(checks, 0);
  Frames(1);
  EXPECT_THAT(journal.With("ready"), ElementsAre("ready at 1"));

  journal.Clear();
  ready = false;
  checks = 0;
  host->StartSequence(seq());
  Frames(4);
  // The second start falls in frame 1, so frames 2 to 5 each check once and frame 6 finds the
  // condition true.
  EXPECT_EQ(checks, 4);
  ready = true;
  Frames(1);
  EXPECT_THAT(journal.With("ready"), ElementsAre("ready at 6"));
}

TEST_F(SchedulerTest, AConditionThatStartsSequencesIsSafe) {
  // Opening a popup from inside the check starts its animations at once.
  int opened = 0;
  auto anim = [&]() -> Sequence {
    co_await NextFrame();
    journal.Add("anim");
  };
  auto waiter = [&]() -> Sequence {
    co_await engine::WaitUntil([&] {
      // Twenty sequences are added while the scheduler is in the middle of a check. The condition
      // runs in frames 1 and 2, which makes 40 in all, and those from frame 2 write their line in
      // frame 3.
      for (int i = 0; i < 20; ++i) host->StartSequence(anim());
      return ++opened == 2;
    });
    journal.Add("opened");
  };
  host->StartSequence(waiter());
  Frames(3);
  EXPECT_EQ(journal.Count("opened"), 1);
  EXPECT_EQ(journal.Count("anim"), 40);
}

TEST_F(SchedulerTest, AConditionThatEndsItsOwnSequenceIsSafe) {
  auto seq = [&]() -> Sequence {
    Farewell bye{&journal, "released"};
    co_await engine::WaitUntil([&] {
      // Ends the sequence whose condition is running at this moment. What the condition holds must
      // last until it returns, and its true must then resume nothing.
      world.Destroy(owner);
      journal.Add("checked");  // the check still uses what it holds
      return true;
    });
    journal.Add("never");
  };
  host->StartSequence(seq());
  Frames(2);
  EXPECT_EQ(journal.Count("released"), 1);
  EXPECT_EQ(journal.Count("checked"), 1);
  EXPECT_EQ(journal.Count("never"), 0);
}

TEST_F(SchedulerTest, WaitUntilWithoutAConditionGoesOnNextFrame) {
  auto seq = [&]() -> Sequence {
    co_await engine::WaitUntil(nullptr);
    journal.Add("went");
  };
  host->StartSequence(seq());
  // A missing condition counts as met at the first check, so the wait costs one frame.
  Frames(1);
  EXPECT_EQ(journal.Count("went"), 1);
}

TEST_F(SchedulerTest, AwaitedSequenceRunsToItsEndInsideTheCaller) {
  auto inner = [&](int n) -> Sequence {
    journal.Add("inner start");
    for (int i = 0; i < n; ++i) co_await NextFrame();
    journal.Add("inner end " + std::to_string(world.GetTime().FrameCount()));
  };
  auto middle = [&]() -> Sequence {
    co_await inner(2);
    journal.Add("middle after first");
    // The loop in inner makes no pass, so it ends without a wait and everything from "inner end 2"
    // to "outer end 2" falls in the same frame.
    co_await inner(0);  // no waits: carries straight on
    journal.Add("middle after second");
  };
  auto outer = [&]() -> Sequence {
    journal.Add("outer start");
    co_await middle();
    journal.Add("outer end " + std::to_string(world.GetTime().FrameCount()));
  };
  SequenceId id = host->StartSequence(outer());
  EXPECT_THAT(journal.Take(), ElementsAre("outer start", "inner start"));
  Frames(1);
  // Frame 1 only takes inner from its first wait to its second. The callers are not resumed in
  // between.
  EXPECT_THAT(journal.Take(), IsEmpty());
  Frames(1);
  EXPECT_THAT(journal.Take(), ElementsAre("inner end 2", "middle after first", "inner start", "inner end 2",
                                          "middle after second", "outer end 2"));
  EXPECT_FALSE(world.Sequences().IsRunning(id));
}

TEST_F(SchedulerTest, AwaitedSequenceKeepsItsOwnWaitKinds) {
  auto inner = [&]() -> Sequence {
    co_await engine::WaitSeconds(0.1f);
    journal.Add("inner timed");
    co_await engine::EndOfFrame();
    journal.Add("inner end of frame");
  };
  auto outer = [&]() -> Sequence {
    co_await inner();
    journal.Add("outer");
    co_await NextFrame();
    journal.Add("outer next frame");
  };
  long long start = Frame();
  host->StartSequence(outer());
  // 0.1 s is six frames, and the end of frame that inner then waits for is that of the sixth. The
  // caller goes on at once at that point, so its own NextFrame leads to frame 7.
  EXPECT_EQ(FrameOf("inner end of frame") - start, 6);
  EXPECT_THAT(journal.With("outer"), ElementsAre("outer"));
  Frames(1);
  EXPECT_THAT(journal.With("outer"), ElementsAre("outer", "outer next frame"));
}

TEST_F(SchedulerTest, StopSequenceEndsItAndReleasesItsFrame) {
  auto seq = [&]() -> Sequence {
    Farewell bye{&journal, "released"};
    for (;;) {
      co_await NextFrame();
      journal.Add("step");
    }
  };
  SequenceId id = host->StartSequence(seq());
  Frames(2);
  host->StopSequence(id);
  // The sequence is suspended when it is stopped, so its frame is destroyed inside StopSequence
  // and "released" is there without another tick.
  EXPECT_THAT(journal.Take(), ElementsAre("step", "step", "released"));
  EXPECT_FALSE(world.Sequences().IsRunning(id));
  Frames(3);
  EXPECT_THAT(journal.Lines(), IsEmpty());
  host->StopSequence(id);  // a second stop, and a stop of nothing, are harmless
  host->StopSequence(0);
}

TEST_F(SchedulerTest, StoppingReleasesAwaitedSequencesInnermostFirst) {
  auto inner = [&]() -> Sequence {
    Farewell bye{&journal, "inner released"};
    co_await engine::WaitSeconds(10);
  };
  auto outer = [&]() -> Sequence {
    Farewell bye{&journal, "outer released"};
    co_await inner();
    journal.Add("outer went on");
  };
  SequenceId id = host->StartSequence(outer());
  Frames(2);
  host->StopSequence(id);
  // The awaited coroutine's locals go before those of its caller, as with nested function calls,
  // so inner may rely on what outer holds while it cleans up.
  EXPECT_THAT(journal.Take(), ElementsAre("inner released", "outer released"));
}

TEST_F(SchedulerTest, StopAllSequencesEndsOnlyThatOwners) {
  Probe* other = world.CreateObject("other")->AddComponent<Probe>(hooks, "other");
  auto loop = [&](std::string tag) -> Sequence {
    for (;;) {
      co_await NextFrame();
      journal.Add(tag);
    }
  };
  host->StartSequence(loop("a"));
  host->StartSequence(loop("b"));
  other->StartSequence(loop("c"));
  EXPECT_EQ(world.Sequences().CountOf(host), 2);
  // Called before any frame has run, so neither "a" nor "b" gets to write even once.
  host->StopAllSequences();
  EXPECT_EQ(world.Sequences().CountOf(host), 0);
  Frames(1);
  EXPECT_EQ(journal.Count("a") + journal.Count("b"), 0);
  EXPECT_EQ(journal.Count("c"), 1);
}

TEST_F(SchedulerTest, DestroyingTheOwnerEndsItsSequences) {
  auto seq = [&]() -> Sequence {
    Farewell bye{&journal, "released"};
    co_await engine::WaitSeconds(1);
    journal.Add("too late");
  };
  host->StartSequence(seq());
  world.Destroy(owner);
  // Checked before the next tick: the sequence ends inside Destroy and not at the end of the
  // frame.
  EXPECT_EQ(journal.Count("released"), 1);
  Frames(120);
  EXPECT_EQ(journal.Count("too late"), 0);
  EXPECT_EQ(world.Sequences().Count(), 0);
}

TEST_F(SchedulerTest, DestroyingTheOwnerComponentEndsItsSequences) {
  // A second component on the same object. Its sequence goes on, which shows that sequences are
  // tied to the component that started them.
  Probe* keeper = owner->AddComponent<Probe>(hooks, "keeper");
  host->StartSequence(WaitThenNote(0.1f, "host seq"));
  keeper->StartSequence(WaitThenNote(0.1f, "keeper seq"));
  world.DestroyComponent(host);
  Frames(10);
  EXPECT_EQ(journal.Count("host seq"), 0);
  EXPECT_EQ(journal.Count("keeper seq"), 1);
}

TEST_F(SchedulerTest, DeactivatingTheObjectEndsItsSequencesForGood) {
  Object* child = world.CreateObject("child", owner);
  Probe* inChild = child->AddComponent<Probe>(hooks, "child");
  host->StartSequence(WaitThenNote(0.1f, "parent seq"));
  inChild->StartSequence(WaitThenNote(0.1f, "child seq"));
  // Switching off the parent also ends the sequences of components on its children. They are
  // ended, not paused, so switching it on again brings none back.
  owner->SetActive(false);
  EXPECT_EQ(world.Sequences().Count(), 0);
  owner->SetActive(true);
  Frames(20);
  EXPECT_EQ(journal.Count("parent seq"), 0);
  EXPECT_EQ(journal.Count("child seq"), 0);
}

TEST_F(SchedulerTest, DisablingTheComponentKeepsItsSequencesRunning) {
  host->StartSequence(WaitThenNote(0.1f, "woke"));
  // Unlike deactivating the object, this stops neither the sequence nor its clock.
  host->SetEnabled(false);
  Frames(10);
  EXPECT_EQ(journal.Count("woke"), 1);
}

TEST_F(SchedulerTest, InactiveObjectOrEmptySequenceStartsNothing) {
  EXPECT_EQ(host->StartSequence(Sequence{}), 0u);
  owner->SetActive(false);
  // Calling Note only creates the coroutine; its body waits for the scheduler to start it. As the
  // start is refused, the line is never written.
  SequenceId id = host->StartSequence(Note("ran"));
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(journal.Count("ran"), 0);
  EXPECT_EQ(world.Sequences().Count(), 0);
}

TEST_F(SchedulerTest, StoppingItselfWhileRunningEndsAtItsNextWait) {
  SequenceId self = 0;
  auto seq = [&]() -> Sequence {
    Farewell bye{&journal, "released"};
    // This wait is needed: self gets its value when StartSequence returns, so before the first
    // wait it would still be 0.
    co_await NextFrame();
    host->StopSequence(self);
    journal.Add("rest of this step still runs");
    co_await NextFrame();
    journal.Add("never");
  };
  self = host->StartSequence(seq());
  Frames(3);
  // Tests only that both lines are there, and leaves their order open.
  EXPECT_THAT(journal.Take(), testing::IsSupersetOf({"rest of this step still runs", "released"}));
  EXPECT_EQ(journal.Count("never"), 0);
  EXPECT_FALSE(world.Sequences().IsRunning(self));
}

TEST_F(SchedulerTest, StopAllFromInsideOneOfThemEndsAllAtTheirWaits) {
  auto stopper = [&]() -> Sequence {
    co_await NextFrame();
    host->StopAllSequences();
    journal.Add("stopper goes on");
    co_await NextFrame();
    journal.Add("stopper never");
  };
  auto bystander = [&]() -> Sequence {
    for (;;) {
      co_await NextFrame();
      journal.Add("bystander");
    }
  };
  // Sequences with the same wait resume in the order they were started. The stopper therefore runs
  // first in frame 1 and the bystander ends before its first turn.
  host->StartSequence(stopper());
  host->StartSequence(bystander());
  Frames(3);
  EXPECT_EQ(journal.Count("stopper goes on"), 1);
  EXPECT_EQ(journal.Count("stopper never"), 0);
  EXPECT_EQ(journal.Count("bystander"), 0);
  EXPECT_EQ(world.Sequences().Count(), 0);
}

TEST_F(SchedulerTest, DestroyingItsOwnObjectFromInsideIsSafe) {
  auto seq = [&]() -> Sequence {
    co_await NextFrame();
    // Destroys the owner of the running coroutine. As with a stop from inside, the coroutine keeps
    // its frame up to the next wait, so the next line still runs.
    world.Destroy(owner);
    journal.Add("after destroy");
    co_await NextFrame();
    journal.Add("never");
  };
  host->StartSequence(seq());
  Frames(3);
  EXPECT_EQ(journal.Count("after destroy"), 1);
  EXPECT_EQ(journal.Count("never"), 0);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(SchedulerTest, ASequenceStartedFromASequenceRunsOnItsOwn) {
  SequenceId child = 0;
  auto childSeq = [&]() -> Sequence {
    journal.Add("child first part");
    for (int i = 0; i < 3; ++i) {
      co_await NextFrame();
      journal.Add("child");
    }
  };
  auto parent = [&]() -> Sequence {
    journal.Add("parent before");
    // The child's first part runs inside this call, before the parent's next line.
    child = host->StartSequence(childSeq());
    journal.Add("parent after");
    co_await NextFrame();
    journal.Add("parent end");
  };
  SequenceId parentId = host->StartSequence(parent());
  EXPECT_THAT(journal.Take(), ElementsAre("parent before", "child first part", "parent after"));
  EXPECT_NE(child, parentId);
  Frames(1);
  // The parent ended in frame 1, so its id no longer matches anything. The child was started by
  // the parent but belongs to host, and still completes frames 2 and 3.
  host->StopSequence(parentId);  // already over: leaves the child alone
  Frames(2);
  EXPECT_EQ(journal.Count("child"), 3);
  EXPECT_EQ(journal.Count("parent end"), 1);
}

TEST_F(SchedulerTest, ManySequencesStartedFromOneStepAllRun) {
  auto leaf = [&](int i) -> Sequence {
    co_await NextFrame();
    journal.Add("leaf " + std::to_string(i));
  };
  auto spawner = [&]() -> Sequence {
    co_await NextFrame();
    // Adds fifty sequences while the scheduler is resuming this one. Their NextFrame means frame
    // 2, not the rest of frame 1, hence the two frames below.
    for (int i = 0; i < 50; ++i) host->StartSequence(leaf(i));
  };
  host->StartSequence(spawner());
  Frames(2);
  EXPECT_EQ(journal.With("leaf ").size(), 50u);
  EXPECT_EQ(world.Sequences().Count(), 0);
}

TEST_F(SchedulerTest, ASequenceStoppingAnotherThatHasNotResumedYetThisFrame) {
  SequenceId victim = 0;
  auto killer = [&]() -> Sequence {
    co_await NextFrame();
    host->StopSequence(victim);
  };
  auto victimSeq = [&]() -> Sequence {
    Farewell bye{&journal, "victim released"};
    co_await NextFrame();
    journal.Add("victim ran");
  };
  // The killer must be started first so that it also resumes first. By then the victim is due in
  // the same frame and has to be skipped.
  host->StartSequence(killer());
  victim = host->StartSequence(victimSeq());
  Frames(2);
  EXPECT_EQ(journal.Count("victim ran"), 0);
  EXPECT_EQ(journal.Count("victim released"), 1);
}

TEST_F(SchedulerTest, SequencesWithoutAnOwnerRunUntilStopped) {
  auto seq = [&]() -> Sequence {
    for (;;) {
      co_await NextFrame();
      journal.Add("free");
    }
  };
  // With a null owner no component or object can end the sequence, so the id is needed to stop it.
  SequenceId id = world.Sequences().Start(nullptr, seq());
  world.Destroy(owner);
  Frames(2);
  EXPECT_EQ(journal.Count("free"), 2);
  world.Sequences().Stop(id);
  Frames(2);
  EXPECT_EQ(journal.Count("free"), 2);
}

TEST_F(SchedulerTest, WorldTeardownReleasesRunningSequences) {
  Journal local;
  {
    World w;
    Probe* p = w.CreateObject("o")->AddComponent<Probe>(local, "p");
    auto seq = [&]() -> Sequence {
      // The lambda is declared after the world and goes before it, so its captures are gone when
      // the world releases this coroutine. The destructor still works because Farewell has its own
      // pointer to the journal, which outlives the block.
      Farewell bye{&local, "released"};
      co_await engine::WaitSeconds(100);
    };
    p->StartSequence(seq());
    w.Tick(kFrame);
  }
  EXPECT_EQ(local.Count("released"), 1);
}

}  // namespace
