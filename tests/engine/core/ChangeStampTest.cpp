// The stamps callers cache by: a transform stamp that changes with anything
// moving an object's world matrix, and a tree version that changes with
// anything changing what FindObjectsOfType returns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FoundObjects.h"
#include "engine/core/World.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::World;

// Root > Mid > Leaf, and Other beside Root.
struct Tree {
  // The world has to come first: members are initialised in the order they are declared, and the
  // objects below are created in it. Each parent likewise comes before its child. That order also
  // gives the tree order Root, Mid, Leaf, Other that the tests expect.
  World world;
  Object* root = world.CreateObject("Root");
  Object* mid = world.CreateObject("Mid", root);
  Object* leaf = world.CreateObject("Leaf", mid);
  Object* other = world.CreateObject("Other");
};

struct StampCase {
  const char* name;
  std::function<void(Tree&)> change;
  // Which of Root, Mid, Leaf, Other get a new stamp.
  bool root, mid, leaf, other;
};

// googletest finds this by its name and the type of its argument, and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class TransformStampTest : public testing::TestWithParam<StampCase> {};

// Takes the stamp of all four objects, applies the one change of the case and notes which stamps
// differ. Only equality matters; nothing is assumed about how large a stamp is or which way it
// moves.
TEST_P(TransformStampTest, ChangesWithTheTransformOnly) {
  const StampCase& c = GetParam();
  Tree t;
  // Gives Mid a position before the stamps are read, so that the SamePosition case can set the
  // very same one again.
  t.mid->SetLocalPosition(Vec2{1, 2});
  std::vector<Object*> all{t.root, t.mid, t.leaf, t.other};
  std::vector<unsigned long long> before;
  for (Object* o : all) before.push_back(o->TransformStamp());
  c.change(t);
  std::vector<bool> changed;
  for (size_t i = 0; i < all.size(); ++i) changed.push_back(all[i]->TransformStamp() != before[i]);
  EXPECT_THAT(changed, testing::ElementsAre(c.root, c.mid, c.leaf, c.other));
}

// A change reaches the object and everything below it, since a world matrix is built from those of
// its ancestors. Parents and siblings keep their stamps: when Mid turns, Mid and Leaf change while
// Root and Other do not.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformStampTest,
    testing::Values(
        StampCase{"RootMoves",
                  [](Tree& t) {
                    t.root->SetLocalPosition(Vec2{3, 0});
                  },
                  true, true, true, false},
        StampCase{"MidTurns", [](Tree& t) { t.mid->SetLocalRotation(30); }, false, true, true, false},
        StampCase{"MidScaled",
                  [](Tree& t) {
                    t.mid->SetLocalScale({2, 2, 1});
                  },
                  false, true, true, false},
        StampCase{"LeafMoves",
                  [](Tree& t) {
                    // Moving along z alone counts as well, although it would not show in a flat
                    // picture.
                    t.leaf->SetLocalPosition(engine::Vec3{0, 0, 1});
                  },
                  false, false, true, false},
        StampCase{"MidSetWorldPosition",
                  [](Tree& t) {
                    t.mid->SetWorldPosition({5, 5, 0});
                  },
                  false, true, true, false},
        StampCase{"MidReparented", [](Tree& t) { t.mid->SetParent(t.other); }, false, true, true, false},
        StampCase{"MidReparentedInPlace", [](Tree& t) { t.mid->SetParent(t.other, true); }, false, true, true,
                  false},
        StampCase{"MidAnchored",
                  [](Tree& t) {
                    // Equal offsets move both corners by the same 4 units, so this shifts Mid and
                    // does not stretch it.
                    engine::Anchors a;
                    a.offsetMin = a.offsetMax = {4, 0};
                    t.mid->SetAnchors(a);
                  },
                  false, true, true, false},
        // Setting what is already there moves nothing.
        StampCase{"SamePosition",
                  [](Tree& t) {
                    t.mid->SetLocalPosition(Vec2{1, 2});
                  },
                  false, false, false, false},
        StampCase{"SameScale",
                  [](Tree& t) {
                    t.root->SetLocalScale({1, 1, 1});
                  },
                  false, false, false, false},
        StampCase{"SameParent", [](Tree& t) { t.mid->SetParent(t.root); }, false, false, false, false},
        // -0 turns the matrix's signs of zero: counted as a change.
        StampCase{"NegativeZeroTurn", [](Tree& t) { t.root->SetLocalRotation(-0.0f); }, true, true, true,
                  false},
        StampCase{"SizeIsNoMove",
                  [](Tree& t) {
                    // A size is not part of the matrix, so a caller that caches by this stamp does
                    // not notice a resize and has to watch the size separately.
                    t.mid->SetSize({7, 7});
                  },
                  false, false, false, false}),
    [](const testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// Stamps differ even between worlds, so a caller holding a stamp from one world cannot mistake an
// object of another for it. Zero is not given to a new object, which leaves it free as a start
// value for a cache.
TEST(TransformStampTest, NewObjectsNeverShareAStamp) {
  World a, b;
  Object* x = a.CreateObject("x");
  Object* y = b.CreateObject("y");
  EXPECT_NE(x->TransformStamp(), 0u);
  EXPECT_NE(x->TransformStamp(), y->TransformStamp());
}

// Has no behaviour of its own; it is only something for the search to find.
class Marker : public engine::Component {};

struct TreeCase {
  const char* name;
  std::function<void(Tree&)> change;
  std::vector<std::string> found;  // names FindObjectsOfType gives afterwards
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class FoundObjectsTest : public testing::TestWithParam<TreeCase> {};

// Gives one name for each marker, not for each object, so an object with two markers appears
// twice.
std::vector<std::string> Names(const std::vector<Marker*>& markers) {
  std::vector<std::string> out;
  for (Marker* m : markers) out.push_back(m->GetObject().Name());
  return out;
}

// The same FoundObjects is asked before and after the change. The first call fills its list, and
// the second shows whether it noticed that the list was out of date; without the first there would
// be nothing old to hand back by mistake.
TEST_P(FoundObjectsTest, KeptListFollowsEveryTreeChange) {
  const TreeCase& c = GetParam();
  Tree t;
  for (Object* o : {t.root, t.mid, t.leaf, t.other}) o->AddComponent<Marker>();
  engine::FoundObjects<Marker> found;
  EXPECT_THAT(Names(found.Of(t.world)), testing::ElementsAre("Root", "Mid", "Leaf", "Other"));
  c.change(t);
  EXPECT_THAT(Names(found.Of(t.world)), testing::ElementsAreArray(c.found));
  // Compares with a fresh search of the world, so the kept list and the real answer cannot drift
  // apart.
  EXPECT_EQ(Names(found.Of(t.world)), Names(t.world.FindObjectsOfType<Marker>()));
  t.world.Tick(0.01f);  // destruction lands at the end of the frame
  EXPECT_EQ(Names(found.Of(t.world)), Names(t.world.FindObjectsOfType<Marker>()));
  // The same names are expected before and after the tick. A destroyed object must therefore be
  // gone from the results at once, and its actual removal later must not change them again.
  EXPECT_THAT(Names(found.Of(t.world)), testing::ElementsAreArray(c.found));
}

// Results come depth first, a parent before its children. New, made under Root, follows Mid and
// Leaf but precedes Other, and moving Mid under Other gives Root, Other, Mid, Leaf. Destroying or
// deactivating Mid takes Leaf with it, while disabling Root's marker hides that one component and
// leaves the objects below it in the list.
INSTANTIATE_TEST_SUITE_P(
    Changes, FoundObjectsTest,
    testing::Values(
        TreeCase{"Nothing", [](Tree&) {}, {"Root", "Mid", "Leaf", "Other"}},
        TreeCase{"Created",
                 [](Tree& t) { t.world.CreateObject("New", t.root)->AddComponent<Marker>(); },
                 {"Root", "Mid", "Leaf", "New", "Other"}},
        TreeCase{
            "CreatedBare", [](Tree& t) { t.world.CreateObject("Bare"); }, {"Root", "Mid", "Leaf", "Other"}},
        TreeCase{"Destroyed", [](Tree& t) { t.world.Destroy(t.mid); }, {"Root", "Other"}},
        TreeCase{"ComponentDestroyed",
                 [](Tree& t) { t.world.DestroyComponent(t.leaf->GetComponent<Marker>()); },
                 {"Root", "Mid", "Other"}},
        TreeCase{"Deactivated", [](Tree& t) { t.mid->SetActive(false); }, {"Root", "Other"}},
        TreeCase{"Disabled",
                 [](Tree& t) { t.root->GetComponent<Marker>()->SetEnabled(false); },
                 {"Mid", "Leaf", "Other"}},
        TreeCase{"Reparented", [](Tree& t) { t.mid->SetParent(t.other); }, {"Root", "Other", "Mid", "Leaf"}},
        TreeCase{
            "Reordered", [](Tree& t) { t.other->SetAsFirstSibling(); }, {"Other", "Root", "Mid", "Leaf"}},
        TreeCase{"SecondMarker",
                 [](Tree& t) { t.other->AddComponent<Marker>(); },
                 {"Root", "Mid", "Leaf", "Other", "Other"}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

struct ActiveCase {
  const char* name;
  std::function<void(Tree&)> change;
  // ActiveInHierarchy of Root, Mid, Leaf, Other afterwards.
  bool root, mid, leaf, other;
};

void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class ActiveInHierarchyTest : public testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveInHierarchyTest, FollowsTheSelvesOfEveryAncestor) {
  const ActiveCase& c = GetParam();
  Tree t;
  c.change(t);
  // The extra parentheses keep the commas of the braced list from being read as separate macro
  // arguments. The values are read through the Tree after the change, so a case may point one of
  // its members at another object.
  EXPECT_THAT((std::vector<bool>{t.root->ActiveInHierarchy(), t.mid->ActiveInHierarchy(),
                                 t.leaf->ActiveInHierarchy(), t.other->ActiveInHierarchy()}),
              testing::ElementsAre(c.root, c.mid, c.leaf, c.other));
}

// An object is active only if its own switch and those of all its ancestors are on. Moving or
// creating an object must bring this up to date just as SetActive does.
INSTANTIATE_TEST_SUITE_P(
    Changes, ActiveInHierarchyTest,
    testing::Values(ActiveCase{"AllActive", [](Tree&) {}, true, true, true, true},
                    ActiveCase{"RootOff", [](Tree& t) { t.root->SetActive(false); }, false, false, false,
                               true},
                    ActiveCase{"RootOffAndOn",
                               [](Tree& t) {
                                 t.root->SetActive(false);
                                 t.root->SetActive(true);
                               },
                               true, true, true, true},
                    // Switching an ancestor back on leaves a child's own switch alone.
                    ActiveCase{"MidOffThenRootOffAndOn",
                               [](Tree& t) {
                                 // Mid's own switch stays off through both changes of Root, so
                                 // Root comes back on while Mid and Leaf remain inactive.
                                 t.mid->SetActive(false);
                                 t.root->SetActive(false);
                                 t.root->SetActive(true);
                               },
                               true, false, false, true},
                    ActiveCase{"MovedUnderAnInactiveParent",
                               [](Tree& t) {
                                 t.other->SetActive(false);
                                 // Leaf comes along with Mid, so both become inactive though
                                 // neither was switched off.
                                 t.mid->SetParent(t.other);
                               },
                               true, false, false, false},
                    ActiveCase{"MovedOutOfAnInactiveParent",
                               [](Tree& t) {
                                 t.root->SetActive(false);
                                 // Leaf leaves the inactive branch and is active again at once,
                                 // while Mid stays behind under Root.
                                 t.leaf->SetParent(t.other);
                               },
                               false, false, true, true},
                    ActiveCase{"MadeUnderAnInactiveParent",
                               [](Tree& t) {
                                 t.mid->SetActive(false);
                                 // From here on the leaf column stands for the new object, which
                                 // has to be inactive from the start. The old Leaf is still under
                                 // Mid but is no longer checked.
                                 t.leaf = t.world.CreateObject("Late", t.mid);
                               },
                               true, false, false, true},
                    ActiveCase{"MadeAtTheRoot", [](Tree& t) { t.other = t.world.CreateObject("Late"); }, true,
                               true, true, true}),
    [](const testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

}  // namespace
