/*
 * Drives a World by hand and checks which component hooks run and in what order. Probe components
 * write lines such as "p.Awake" to a Journal shared by the fixture; a test then ticks, activates,
 * enables, destroys or batches, and compares the lines. Take also empties the journal, so each
 * expectation covers only what happened since the last one. Awake and OnEnable come at once for an
 * active object outside a batch, while Start and the update hooks need a Tick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/Journal.h"

namespace {

using engine::Object;
using engine::Template;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::Journal;
using testsupport::Probe;

constexpr float kStep = 0.02f;  // one frame that owes exactly one physics step

class WorldLifecycleTest : public testing::Test {
 protected:
  // On an active object outside a batch, Awake and OnEnable have already run when this returns. An
  // onAwake set on the returned probe only works if a batch, a template build or an inactive
  // object is holding the wake back.
  Probe* AddProbe(Object* o, const std::string& tag) { return o->AddComponent<Probe>(journal, tag); }

  // Members are destroyed in reverse order of declaration, so the world goes first while the
  // journal is still there. Swapping these two would leave probes writing to a dead journal.
  Journal journal;  // outlives the world: OnDestroy writes to it
  World world;
};

TEST_F(WorldLifecycleTest, HooksRunInOrderThroughOneObjectsLife) {
  Object* o = world.CreateObject("o");
  AddProbe(o, "p");
  EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));

  // Start is put off until the first tick and then comes ahead of the physics step. The second
  // tick below shows that it isn't repeated.
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"));

  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), ElementsAre("p.FixedUpdate", "p.Update", "p.LateUpdate"));

  world.Destroy(o);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnDestroy"));
  // The pointer is not touched after Destroy; the tick only proves that nothing of the object is
  // still in the update lists.
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(WorldLifecycleTest, StartRunsBeforeTheFirstUpdateEvenWithoutAPhysicsStep) {
  AddProbe(world.CreateObject("o"), "p");
  // Drops the Awake and OnEnable lines, so that the list below begins with Start.
  journal.Clear();
  world.Tick(0.005f);  // too short for a physics step
  EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.Update", "p.LateUpdate"));
}

TEST_F(WorldLifecycleTest, UpdatesFollowAttachmentOrderAcrossObjects) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  // The probes go on in the order b, a, b, although object a was created first. The expected b1,
  // a1, b2 therefore rules out both object creation order and grouping by object.
  AddProbe(b, "b1");
  AddProbe(a, "a1");
  AddProbe(b, "b2");
  world.Tick(0.005f);
  // The leading dot matters: ".Update" does not match "b1.FixedUpdate" or "b1.LateUpdate".
  EXPECT_THAT(journal.With(".Update"), ElementsAre("b1.Update", "a1.Update", "b2.Update"));
}

TEST_F(WorldLifecycleTest, InstantiateWakesOnlyAfterTheWholeTreeIsBuilt) {
  bool rootSawChild = false;
  // A Template is a name and a function that fills in the root it is given. Waking is held back
  // until that function returns, so onAwake can still be set on a probe that is already attached.
  Template recipe{"Root", [&](Object& root) {
                    Probe* top = AddProbe(&root, "root");
                    top->onAwake = [&](Probe& p) {
                      // The leaf is added after this probe, two levels down. Finding it, with its
                      // component, shows that Awake runs on a finished tree.
                      Object* leaf = p.GetObject().FindDescendant("Leaf");
                      rootSawChild = leaf && leaf->GetComponent<Probe>();
                    };
                    Object* mid = world.CreateObject("Mid", &root);
                    Object* leaf = world.CreateObject("Leaf", mid);
                    AddProbe(leaf, "leaf");
                    // Marks the end of the build. As the first line in the journal, it proves that
                    // no hook ran while the tree was being put together.
                    journal.Add("built");
                  }};
  Object* parent = world.CreateObject("Parent");
  Object* root = world.Instantiate(recipe, parent);

  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Parent(), parent);
  EXPECT_EQ(root->SiblingIndex(), 0);
  EXPECT_TRUE(rootSawChild);
  EXPECT_THAT(journal.Take(),
              ElementsAre("built", "root.Awake", "root.OnEnable", "leaf.Awake", "leaf.OnEnable"));
}

TEST_F(WorldLifecycleTest, InstantiateOfAnEmptyTemplateCreatesNothing) {
  // With no build function the result is null, and no half-made root may stay behind in the world.
  EXPECT_EQ(world.Instantiate(Template{"Nothing", nullptr}, nullptr), nullptr);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(WorldLifecycleTest, NestedBatchesWakeWhenTheOutermostEnds) {
  world.BeginBatch();
  AddProbe(world.CreateObject("a"), "a");
  // Batches nest: the inner EndBatch wakes nothing, not even b, which was added inside it. Only
  // the second EndBatch does, and then in the order the probes were attached.
  world.BeginBatch();
  AddProbe(world.CreateObject("b"), "b");
  world.EndBatch();
  EXPECT_THAT(journal.Lines(), IsEmpty());
  world.EndBatch();
  EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
}

// A manager that builds a popup from its Awake while the scene's batch is
// being woken: the popup wakes inside the Instantiate call, the manager's own
// OnEnable waits for its Awake to finish, and later scene objects come after.
TEST_F(WorldLifecycleTest, InstantiateFromAwakeDuringABatchKeepsEachComponentsOrder) {
  Template popup{"Popup", [&](Object& root) { AddProbe(&root, "popup"); }};
  // Without the batch the manager would wake inside AddProbe, before onAwake could be set.
  world.BeginBatch();
  Probe* manager = AddProbe(world.CreateObject("Manager"), "manager");
  manager->onAwake = [&](Probe& p) {
    // The popup is not queued behind the rest of the batch: its Awake and OnEnable are both done
    // when Instantiate returns, hence before "manager.Awake done".
    world.Instantiate(popup, &p.GetObject());
    journal.Add("manager.Awake done");
  };
  AddProbe(world.CreateObject("Other"), "other");
  world.EndBatch();

  EXPECT_THAT(journal.Take(),
              ElementsAre("manager.Awake", "popup.Awake", "popup.OnEnable", "manager.Awake done",
                          "manager.OnEnable", "other.Awake", "other.OnEnable"));
  // Waking inside another wake must not register a component twice, so one tick has to give
  // exactly one Start each.
  world.Tick(0.005f);
  EXPECT_EQ(journal.Count("popup.Start"), 1);
  EXPECT_EQ(journal.Count("other.Start"), 1);
}

TEST_F(WorldLifecycleTest, InactiveObjectsAreNotWokenUntilActivated) {
  Template recipe{"Root", [&](Object& root) {
                    AddProbe(&root, "root");
                    Object* hidden = world.CreateObject("Hidden", &root);
                    // Switched off before its probe is added, so the build leaves nothing to wake
                    // here. "Below" is itself active and is held back only by this parent.
                    hidden->SetActive(false);
                    AddProbe(hidden, "hidden");
                    AddProbe(world.CreateObject("Below", hidden), "below");
                  }};
  Object* root = world.Instantiate(recipe, nullptr);
  EXPECT_THAT(journal.Take(), ElementsAre("root.Awake", "root.OnEnable"));

  world.Tick(kStep);
  EXPECT_THAT(journal.With("hidden"), IsEmpty());
  EXPECT_THAT(journal.With("below"), IsEmpty());
  journal.Clear();

  // Activation wakes the whole subtree, parent before child. Start still waits for the next tick.
  root->Find("Hidden")->SetActive(true);
  EXPECT_THAT(journal.Take(),
              ElementsAre("hidden.Awake", "hidden.OnEnable", "below.Awake", "below.OnEnable"));
  world.Tick(kStep);
  EXPECT_THAT(journal.With("hidden"),
              ElementsAre("hidden.Start", "hidden.FixedUpdate", "hidden.Update", "hidden.LateUpdate"));
}

TEST_F(WorldLifecycleTest, ComponentAddedToAnInactiveObjectWaitsForActivation) {
  Object* o = world.CreateObject("o");
  o->SetActive(false);
  AddProbe(o, "p");
  // A whole frame with a physics step passes, and the probe gets no hook at all, not even Awake.
  world.Tick(kStep);
  EXPECT_THAT(journal.Lines(), IsEmpty());
  o->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable"));
}

TEST_F(WorldLifecycleTest, SetActiveTogglesEnableAndDisableButWakesAndStartsOnce) {
  Object* parent = world.CreateObject("parent");
  Object* child = world.CreateObject("child", parent);
  AddProbe(parent, "parent");
  AddProbe(child, "child");
  // Gets Start out of the way now, so the last list of this test can show that coming back does
  // not bring it again.
  world.Tick(0.005f);
  journal.Clear();

  parent->SetActive(false);
  EXPECT_THAT(journal.Take(), ElementsAre("parent.OnDisable", "child.OnDisable"));
  // ActiveSelf is the object's own flag, while ActiveInHierarchy also depends on its ancestors.
  // Switching the parent off changes only the second for the child.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());

  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), IsEmpty());

  // A child switched off while its parent is off stays off when the parent returns.
  child->SetActive(false);
  // The child was already off through its parent, so clearing its own flag brings no second
  // OnDisable.
  EXPECT_THAT(journal.Take(), IsEmpty());
  parent->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("parent.OnEnable"));
  child->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("child.OnEnable"));

  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(),
              ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"));
}

TEST_F(WorldLifecycleTest, SetActiveToTheSameValueCallsNothing) {
  Object* o = world.CreateObject("o");
  AddProbe(o, "p");
  journal.Clear();
  // The object is already active, so this calls nothing. Of the next two calls only the first
  // changes anything, which leaves a single OnDisable.
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(false);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable"));
}

TEST_F(WorldLifecycleTest, DisabledComponentIsSkippedAndStartsOnlyWhenEnabled) {
  Object* o = world.CreateObject("o");
  Probe* p = AddProbe(o, "p");
  // Disabled before any tick, so Start is still owed. It is neither run nor lost while the
  // component is off, and comes on the first tick after enabling.
  p->SetEnabled(false);
  EXPECT_THAT(journal.Take(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
  EXPECT_FALSE(p->IsActiveAndEnabled());

  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), IsEmpty());

  p->SetEnabled(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable"));
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), ElementsAre("p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"));
}

TEST_F(WorldLifecycleTest, EnablingOnAnInactiveObjectWaitsForTheObject) {
  Object* o = world.CreateObject("o");
  Probe* p = AddProbe(o, "p");
  o->SetActive(false);
  p->SetEnabled(false);
  journal.Clear();
  // OnEnable needs both an enabled component and an active object. Here only the first holds, so
  // the call waits until the object is shown.
  p->SetEnabled(true);
  EXPECT_THAT(journal.Take(), IsEmpty());
  o->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable"));
}

TEST_F(WorldLifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstStep) {
  Object* o = world.CreateObject("o");
  Probe* host = AddProbe(o, "host");
  host->onUpdate = [&](Probe& p) {
    // The size check lets the host add just one probe; without it each later Update would add
    // another.
    if (p.GetObject().GetComponents<Probe>().size() == 1) AddProbe(&p.GetObject(), "late");
  };
  journal.Clear();
  // The late probe wakes at once, inside the host's Update, but gets neither Start nor LateUpdate
  // in this frame. Its Start opens the next frame, ahead of that frame's FixedUpdate.
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(),
              ElementsAre("host.Start", "host.Update", "late.Awake", "late.OnEnable", "host.LateUpdate"));
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), ElementsAre("late.Start", "host.FixedUpdate", "late.FixedUpdate", "host.Update",
                                          "late.Update", "host.LateUpdate", "late.LateUpdate"));
}

TEST_F(WorldLifecycleTest, ComponentAddedDuringFixedUpdateStartsBeforeTheFrameUpdate) {
  Object* o = world.CreateObject("o");
  Probe* host = AddProbe(o, "host");
  host->onFixedUpdate = [&](Probe& p) {
    if (p.GetObject().GetComponents<Probe>().size() == 1) AddProbe(&p.GetObject(), "late");
  };
  journal.Clear();
  // The late probe misses the physics step it was added in. Start runs again between physics and
  // Update, so it still takes part in this frame's Update and LateUpdate.
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(),
              ElementsAre("host.Start", "host.FixedUpdate", "late.Awake", "late.OnEnable", "late.Start",
                          "host.Update", "late.Update", "host.LateUpdate", "late.LateUpdate"));
}

TEST_F(WorldLifecycleTest, AwakeThatHidesItsObjectInABatchGetsOnEnableOnlyWhenShown) {
  Object* popup = world.CreateObject("popup");
  world.BeginBatch();
  Probe* p = AddProbe(popup, "popup");
  // The batch holds Awake back until EndBatch, which leaves time to set this action.
  p->onAwake = [](Probe& me) { me.GetObject().SetActive(false); };
  world.EndBatch();
  // Neither OnEnable nor OnDisable is called: a component that was never enabled has nothing to
  // disable.
  EXPECT_THAT(journal.Take(), ElementsAre("popup.Awake"));
  world.Tick(kStep);
  EXPECT_THAT(journal.Take(), IsEmpty());

  popup->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("popup.OnEnable"));
  popup->SetActive(false);
  EXPECT_THAT(journal.Take(), ElementsAre("popup.OnDisable"));
}

// Added outside a batch, Awake runs inside AddComponent, before a test could
// hand it an action; hence its own class.
class SelfHider : public engine::Component {
 public:
  explicit SelfHider(Journal& journal) : journal_(journal) {}

 protected:
  void Awake() override {
    journal_.Add("hider.Awake");
    // Runs before OnEnable has been called. The waking code must look at the active flag again
    // after Awake, or it would enable a hidden component.
    GetObject().SetActive(false);
  }
  void OnEnable() override { journal_.Add("hider.OnEnable"); }
  void OnDisable() override { journal_.Add("hider.OnDisable"); }

 private:
  Journal& journal_;
};

TEST_F(WorldLifecycleTest, AwakeThatHidesItsObjectOutsideABatchGetsOnEnableOnlyWhenShown) {
  Object* o = world.CreateObject("o");
  o->AddComponent<SelfHider>(journal);
  EXPECT_THAT(journal.Take(), ElementsAre("hider.Awake"));
  EXPECT_FALSE(o->ActiveSelf());
  o->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("hider.OnEnable"));
}

TEST_F(WorldLifecycleTest, ActivationThatAChildHookUndoesStopsWakingBelowIt) {
  Object* root = world.CreateObject("root");
  root->SetActive(false);
  Probe* top = AddProbe(root, "top");
  // Can be set after AddProbe because the root is inactive and its probe has not woken yet.
  top->onAwake = [](Probe& me) { me.GetObject().SetActive(false); };
  AddProbe(world.CreateObject("child", root), "child");
  // The walk down the tree starts, the top probe's Awake switches the root off again, and the
  // child must then stay asleep.
  root->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("top.Awake"));
  // The top probe has already had its Awake, so it gets only OnEnable, while the child wakes for
  // the first time.
  root->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("top.OnEnable", "child.Awake", "child.OnEnable"));
}

TEST_F(WorldLifecycleTest, ApplicationPauseReachesActiveEnabledComponentsOnly) {
  struct Pausable : engine::Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  auto* on = world.CreateObject("on")->AddComponent<Pausable>();
  Object* hidden = world.CreateObject("hidden");
  auto* off = hidden->AddComponent<Pausable>();
  hidden->SetActive(false);
  world.NotifyApplicationPause(true);
  // Resuming is sent as well as pausing; the hidden component hears of neither, so it can't count
  // on pairs.
  world.NotifyApplicationPause(false);
  EXPECT_THAT(on->seen, ElementsAre(true, false));
  EXPECT_THAT(off->seen, IsEmpty());
}

TEST_F(WorldLifecycleTest, LookupsByNameAndTypeSeeOnlyActiveObjects) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b", a);
  Object* c = world.CreateObject("target", b);
  Object* hiddenParent = world.CreateObject("hidden");
  // Has the same name as c and is itself active; only its inactive parent keeps it out of the
  // results.
  Object* hiddenTarget = world.CreateObject("target", hiddenParent);
  hiddenParent->SetActive(false);
  Probe* visible = AddProbe(c, "visible");
  Probe* hidden = AddProbe(hiddenTarget, "hidden");

  EXPECT_EQ(world.FindObject("target"), c);
  EXPECT_EQ(world.FindObject("missing"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), visible);
  EXPECT_THAT(world.FindObjectsOfType<Probe>(), ElementsAre(visible));
  EXPECT_THAT(world.FindObjectsOfType<Probe>(true), ElementsAre(visible, hidden));

  // Lookups by type also pass over disabled components on active objects. Passing true brings back
  // both these and the ones on hidden objects.
  visible->SetEnabled(false);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Probe>(true), visible);
  EXPECT_EQ(world.Current(), &world);
}

}  // namespace
