/*
 * Covers the two stages of destruction: the object or component reads as destroyed at once, while
 * its memory and its place in the tree go when the next Tick ends. The tests build small trees in
 * a World, attach Probes that write "tag.Hook" lines into a shared Journal, destroy something and
 * compare the lines. Tracked shows the second stage by setting a bool held by the test. Waking an
 * object is journaled too, so tests interested only in the end clear the journal first, and Take
 * empties it between stages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/Journal.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testsupport::Journal;
using testsupport::Probe;

// Says when its memory is released.
class Tracked : public engine::Component {
 public:
  explicit Tracked(bool& freed) : freed_(freed) {}
  ~Tracked() override { freed_ = true; }

 private:
  // Refers to a local of the test body, while the World is a fixture member that outlives that
  // body. A test must therefore Tick the component away before it returns, or the destructor would
  // write to a dead variable.
  bool& freed_;
};

class DestructionTest : public testing::Test {
 protected:
  Probe* AddProbe(Object* o, const std::string& tag) { return o->AddComponent<Probe>(journal, tag); }

  // Declared before world and so destroyed after it: a Probe still alive when the World goes has a
  // live journal to write to.
  Journal journal;
  World world;
};

TEST_F(DestructionTest, DestroyedObjectReadsDestroyedAtOnceAndIsFreedAtTheEndOfTheFrame) {
  Object* o = world.CreateObject("o");
  bool freed = false;
  Tracked* tracked = o->AddComponent<Tracked>(freed);
  Ref<Object> ref(o);
  Ref<Tracked> componentRef(tracked);

  world.Destroy(o);
  // The Refs empty themselves although nobody reset them. The raw pointers stay usable only up to
  // the Tick below, so o and tracked must not be read after it.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(o->IsDestroyed());  // still readable until the frame ends
  EXPECT_TRUE(tracked->IsDestroyed());
  EXPECT_FALSE(freed);
  EXPECT_THAT(world.Roots(), ElementsAre(o));

  world.Tick(0.01f);
  EXPECT_TRUE(freed);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(DestructionTest, LookupsSkipADestroyedObjectAtOnce) {
  Object* parent = world.CreateObject("parent");
  Object* doomed = world.CreateObject("thing", parent);
  Object* spare = world.CreateObject("thing", parent);
  Probe* first = AddProbe(doomed, "first");
  Probe* second = AddProbe(spare, "second");

  world.Destroy(doomed);
  // doomed was created before spare, under the same parent and name, so a lookup that did not skip
  // it would have a ready match.
  EXPECT_EQ(world.FindObjectOfType<Probe>(), second);
  EXPECT_THAT(world.FindObjectsOfType<Probe>(true), ElementsAre(second));
  EXPECT_EQ(world.FindObject("thing"), spare);
  EXPECT_EQ(parent->Find("thing"), spare);
  EXPECT_EQ(parent->FindDescendant("thing"), spare);
  EXPECT_NE(first, nullptr);
}

TEST_F(DestructionTest, DestroyingAParentDestroysItsSubtree) {
  Object* parent = world.CreateObject("parent");
  Object* child = world.CreateObject("child", parent);
  Object* grandchild = world.CreateObject("grandchild", child);
  AddProbe(parent, "parent");
  AddProbe(grandchild, "grandchild");
  bool freed = false;
  grandchild->AddComponent<Tracked>(freed);
  Ref<Object> childRef(child), grandchildRef(grandchild);
  journal.Clear();

  world.Destroy(parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandchildRef);
  // The whole subtree is disabled before anything in it gets OnDestroy, and within each pass the
  // parent comes before its descendants. The child in the middle has no Probe and leaves no line.
  EXPECT_THAT(journal.Take(), ElementsAre("parent.OnDisable", "grandchild.OnDisable", "parent.OnDestroy",
                                          "grandchild.OnDestroy"));
  world.Tick(0.01f);
  EXPECT_TRUE(freed);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(DestructionTest, DestroyingAChildLeavesTheParentWithoutIt) {
  Object* parent = world.CreateObject("parent");
  Object* keep = world.CreateObject("keep", parent);
  Object* doomed = world.CreateObject("doomed", parent);
  world.Destroy(doomed);
  EXPECT_EQ(parent->ChildCount(), 2);  // the tree changes at the end of the frame
  world.Tick(0.01f);
  EXPECT_THAT(parent->Children(), ElementsAre(keep));
}

// Each component hears of its end exactly once, however often and in
// whichever order its object, an ancestor or the component itself is destroyed.
struct DoubleDestroyCase {
  const char* name;
  // The objects come in as arguments because the cases are built when the suite is set up, before
  // any fixture and its World exist.
  std::function<void(World&, Object* parent, Object* child)> destroy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const DoubleDestroyCase& c, std::ostream* os) { *os << c.name; }

// DestructionTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DestroyOnceTest : public DestructionTest, public testing::WithParamInterface<DoubleDestroyCase> {};

TEST_P(DestroyOnceTest, OnDestroyRunsOnce) {
  Object* parent = world.CreateObject("parent");
  Object* child = world.CreateObject("child", parent);
  AddProbe(parent, "parent");
  AddProbe(child, "child");
  journal.Clear();

  // Both destroys of a case come before the Tick, so the second one meets something marked as
  // destroyed but not yet freed.
  GetParam().destroy(world, parent, child);
  world.Tick(0.01f);
  EXPECT_EQ(journal.Count("child.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("child.OnDisable"), 1);
  EXPECT_EQ(journal.Count("parent.OnDestroy"), 1);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Orders, DestroyOnceTest,
                         testing::Values(DoubleDestroyCase{"ParentTwice",
                                                           [](World& w, Object* p, Object*) {
                                                             w.Destroy(p);
                                                             w.Destroy(p);
                                                           }},
                                         DoubleDestroyCase{"ChildThenParent",
                                                           [](World& w, Object* p, Object* c) {
                                                             w.Destroy(c);
                                                             w.Destroy(p);
                                                           }},
                                         DoubleDestroyCase{"ParentThenChild",
                                                           [](World& w, Object* p, Object* c) {
                                                             w.Destroy(p);
                                                             w.Destroy(c);
                                                           }},
                                         DoubleDestroyCase{"ComponentThenParent",
                                                           [](World& w, Object* p, Object* c) {
                                                             w.DestroyComponent(c->GetComponent<Probe>());
                                                             w.Destroy(p);
                                                           }},
                                         DoubleDestroyCase{"ParentThenComponent",
                                                           [](World& w, Object* p, Object* c) {
                                                             w.Destroy(p);
                                                             // The child has already gone down with its parent
                                                             // here. Whether GetComponent still finds the Probe
                                                             // or returns null, the call is allowed, since
                                                             // DestroyComponent accepts null.
                                                             w.DestroyComponent(c->GetComponent<Probe>());
                                                           }}),
                         [](const testing::TestParamInfo<DoubleDestroyCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and wants them unique, which binds the name field of each case.
                           return std::string(info.param.name);
                         });

TEST_F(DestructionTest, ObjectThatNeverWokeGetsNoOnDestroy) {
  Object* o = world.CreateObject("o");
  // Must come before AddProbe: on an active object the Probe would wake as it is attached. The
  // journal is not cleared, so the check at the end also proves that Awake did not run.
  o->SetActive(false);
  AddProbe(o, "p");
  world.Destroy(o);
  world.Tick(0.01f);
  EXPECT_THAT(journal.Lines(), IsEmpty());
}

TEST_F(DestructionTest, DestroyedComponentLeavesItsObjectAtTheEndOfTheFrame) {
  Object* o = world.CreateObject("o");
  Probe* doomed = AddProbe(o, "doomed");
  AddProbe(o, "kept");
  // Gets Start out of the way. Two frames of 0.005 s stay below the 0.02 s physics step, so no
  // FixedUpdate can mix into the lines compared below.
  world.Tick(0.005f);
  journal.Clear();

  world.DestroyComponent(doomed);
  EXPECT_THAT(journal.Take(), ElementsAre("doomed.OnDisable", "doomed.OnDestroy"));
  EXPECT_TRUE(doomed->IsDestroyed());
  EXPECT_FALSE(o->IsDestroyed());
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(), ElementsAre("kept.Update", "kept.LateUpdate"));
  // An assertion that stops the test, because the next line dereferences the component found.
  ASSERT_EQ(o->Components().size(), 1u);
  EXPECT_EQ(o->GetComponent<Probe>()->Tag(), "kept");
}

TEST_F(DestructionTest, ObjectDestroyedByAnEarlierUpdateGetsNoMoreCalls) {
  Object* killer = world.CreateObject("killer");
  Object* victim = world.CreateObject("victim");
  Probe* k = AddProbe(killer, "killer");
  AddProbe(victim, "victim");
  world.Tick(0.005f);
  journal.Clear();

  // killer was attached first, so its Update runs before the victim's turn. The victim's OnDisable
  // and OnDestroy run inside this call, which puts them between killer's Update and LateUpdate.
  k->onUpdate = [&](Probe&) { world.Destroy(victim); };
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(),
              ElementsAre("killer.Update", "victim.OnDisable", "victim.OnDestroy", "killer.LateUpdate"));
}

TEST_F(DestructionTest, ObjectDestroyingItselfInUpdateSkipsItsLateUpdate) {
  Object* o = world.CreateObject("o");
  Probe* p = AddProbe(o, "self");
  // Destroying the object from its own Update works because the memory stays until the frame ends;
  // the running call still has a valid component to return to.
  p->onUpdate = [&](Probe& me) { world.Destroy(&me.GetObject()); };
  world.Tick(0.005f);
  EXPECT_THAT(journal.Take(), ElementsAre("self.Awake", "self.OnEnable", "self.Start", "self.Update",
                                          "self.OnDisable", "self.OnDestroy"));
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(DestructionTest, DestroyFromOnDestroyIsFreedInTheSameFrame) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  Probe* pa = AddProbe(a, "a");
  AddProbe(b, "b");
  bool freed = false;
  b->AddComponent<Tracked>(freed);
  // Runs inside Destroy(a), so b's two lines follow a's at once, and a single Tick then frees
  // both.
  pa->onDestroy = [&](Probe&) { world.Destroy(b); };
  journal.Clear();

  world.Destroy(a);
  EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
  world.Tick(0.005f);
  EXPECT_TRUE(freed);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(DestructionTest, DestroyInsideABatchKeepsTheDestroyedFromWaking) {
  Object* keeper = world.CreateObject("keeper");
  world.BeginBatch();
  Probe* first = AddProbe(keeper, "first");
  Object* doomed = world.CreateObject("doomed");
  AddProbe(doomed, "doomed");
  // Can be set after AddProbe only because the batch holds Awake back until EndBatch. doomed is
  // then destroyed before its own turn to wake, so it gets no line at all, not even OnDestroy.
  first->onAwake = [&](Probe&) { world.Destroy(doomed); };
  world.EndBatch();
  EXPECT_THAT(journal.Take(), ElementsAre("first.Awake", "first.OnEnable"));
  world.Tick(0.005f);
  EXPECT_THAT(journal.With("doomed"), IsEmpty());
}

TEST_F(DestructionTest, NullAndRepeatedDestroysAreIgnored) {
  world.Destroy(nullptr);
  world.DestroyComponent(nullptr);
  Object* o = world.CreateObject("o");
  world.Destroy(o);
  world.Tick(0.005f);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST_F(DestructionTest, ClearEndsEveryObject) {
  Object* a = world.CreateObject("a");
  AddProbe(a, "a");
  AddProbe(world.CreateObject("b", a), "b");
  journal.Clear();
  // Unlike Destroy, this needs no Tick: when it returns, the hooks have run and the roots are
  // gone.
  world.Clear();
  EXPECT_EQ(journal.Count("a.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("b.OnDestroy"), 1);
  EXPECT_THAT(world.Roots(), IsEmpty());
}

TEST(RefTest, ReadsEmptyForNullAndComparesByTarget) {
  World world;
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b");
  Ref<Object> none;
  Ref<Object> refA(a), otherA(a), refB(b);
  EXPECT_FALSE(none);
  EXPECT_TRUE(refA == otherA);
  EXPECT_FALSE(refA == refB);
  EXPECT_TRUE(refA == a);
  EXPECT_EQ(refA->Name(), "a");
  refA = nullptr;
  EXPECT_FALSE(refA);
  world.Destroy(b);
  // b is not freed yet, but its Ref already reads as null, which makes it equal to a Ref that was
  // never set.
  EXPECT_TRUE(refB == none);
}

}  // namespace
