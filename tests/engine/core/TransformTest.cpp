/*
 * Checks the 2D placement of objects: local position, rotation and scale combined through the
 * parents, changes of parent and sibling order, path lookups, and rectangles anchored to the
 * parent's. The tests use numbers that can be worked out by hand and compare points within a small
 * tolerance. An anchored child is placed when SetAnchors or ApplyLayout runs, not when the
 * parent's size changes, so a resize needs ApplyLayout to reach the children.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace {

using engine::Affine2;
using engine::Anchors;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using testing::ElementsAre;

constexpr float kTol = 1e-4f;

// A macro so that a failure names the caller's line and expression. The argument is evaluated once
// for the comparison, and the do-while makes the whole a single statement that is safe after an
// unbraced if.
#define EXPECT_VEC2_NEAR(actual, ex, ey)      \
  do {                                        \
    Vec2 v_ = (actual);                       \
    EXPECT_NEAR(v_.x, (ex), kTol) << #actual; \
    EXPECT_NEAR(v_.y, (ey), kTol) << #actual; \
  } while (0)

class TransformTest : public testing::Test {
 protected:
  World world;
};

TEST_F(TransformTest, WorldMatrixAppliesParentRotationAndScale) {
  Object* parent = world.CreateObject("parent");
  parent->SetLocalPosition(Vec2{10, 5});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 3, 1});
  Object* child = world.CreateObject("child", parent);
  child->SetLocalPosition(Vec2{1, 1});

  // Scale first (2, 3), then a quarter turn: (1, 1) -> (2, 3) -> (-3, 2).
  EXPECT_VEC2_NEAR(child->WorldPosition().xy(), 7, 7);
  // (1, 0) scales to (2, 0), turns to (0, 2) and moves by (10, 5) to (10, 7).
  EXPECT_VEC2_NEAR(parent->LocalToWorld({1, 0}), 10, 7);
  EXPECT_VEC2_NEAR(child->WorldScale(), 2, 3);
  EXPECT_NEAR(child->WorldMatrix().RotationDeg(), 90, kTol);

  // Rotations add up under an even scale.
  parent->SetLocalScale({2, 2, 1});
  // 90 - 30 = 60. The scale was made even first because an uneven one would shear a rotated child,
  // and the angles would no longer simply add.
  child->SetLocalRotation(-30);
  EXPECT_NEAR(child->WorldMatrix().RotationDeg(), 60, kTol);
  Affine2 local = child->LocalMatrix();
  EXPECT_NEAR(local.tx, 1, kTol);
  EXPECT_NEAR(local.ty, 1, kTol);
}

TEST_F(TransformTest, WorldPositionKeepsTheLocalDepth) {
  Object* o = world.CreateObject("o");
  o->SetLocalPosition(Vec3{1, 2, -5});
  EXPECT_EQ(o->WorldPosition().z, -5);
  // The Vec2 overload sets x and y only, so the depth of -5 stays.
  o->SetLocalPosition(Vec2{3, 4});
  EXPECT_EQ(o->LocalPosition().z, -5);
}

TEST_F(TransformTest, WorldToLocalUndoesLocalToWorldUnderRotationAndUnevenScale) {
  Object* root = world.CreateObject("root");
  root->SetLocalPosition(Vec2{-4, 9});
  root->SetLocalRotation(30);
  root->SetLocalScale({2, 0.5f, 1});
  Object* o = world.CreateObject("o", root);
  o->SetLocalPosition(Vec2{3, -1});
  o->SetLocalRotation(-75);
  o->SetLocalScale({1.5f, 4, 1});

  for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{-7.5f, 2.25f}, Vec2{100, -300}}) {
    Vec2 back = o->WorldToLocal(o->LocalToWorld(p));
    // Looser than kTol: the last point passes through world coordinates beyond 1000, where
    // neighbouring floats are already about 1.2e-4 apart.
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

TEST_F(TransformTest, SetWorldPositionLandsOnTheWorldPointUnderAnyParent) {
  Object* parent = world.CreateObject("parent");
  parent->SetLocalPosition(Vec2{5, -2});
  parent->SetLocalRotation(45);
  parent->SetLocalScale({2, 2, 1});
  Object* child = world.CreateObject("child", parent);
  child->SetLocalPosition(Vec3{0, 0, 7});

  // The parent's transform is undone in reverse: (1, 1) less (5, -2) is (-4, 3), turned back by 45
  // degrees and halved it is about (-0.354, 2.475), which becomes the local position.
  child->SetWorldPosition({1, 1, 0});
  EXPECT_VEC2_NEAR(child->WorldPosition().xy(), 1, 1);
  EXPECT_EQ(child->LocalPosition().z, 7);  // depth is left alone

  Object* root = world.CreateObject("root");
  root->SetWorldPosition({-3, 4, 0});
  EXPECT_VEC2_NEAR(root->LocalPosition().xy(), -3, 4);
}

TEST_F(TransformTest, SingularMatrixInvertsToIdentityInsteadOfNaN) {
  Object* flat = world.CreateObject("flat");
  // A zero scale on one axis makes the determinant zero, so a plain inverse would divide by zero.
  flat->SetLocalScale({0, 1, 1});
  Vec2 p = flat->WorldToLocal({3, 4});
  EXPECT_VEC2_NEAR(p, 3, 4);  // the identity: the point comes back as it was
}

TEST_F(TransformTest, ReparentingKeepsLocalOrWorldPlacementAsAsked) {
  Object* a = world.CreateObject("a");
  a->SetLocalPosition(Vec2{10, 0});
  a->SetLocalRotation(90);
  a->SetLocalScale({2, 2, 1});
  Object* o = world.CreateObject("o");
  o->SetLocalPosition(Vec2{1, 2});

  // By default the local values stay and the world position changes: (1, 2) becomes (2, 4), then
  // (-4, 2), then (6, 2) under a.
  o->SetParent(a);
  EXPECT_VEC2_NEAR(o->LocalPosition().xy(), 1, 2);
  EXPECT_EQ(o->Parent(), a);
  EXPECT_THAT(a->Children(), ElementsAre(o));
  EXPECT_THAT(world.Roots(), ElementsAre(a));

  Vec2 before = o->WorldPosition().xy();
  // With true the world placement stays, so the parent's turn of 90 degrees and scale of 2 have to
  // move into the local values.
  o->SetParent(nullptr, true);
  EXPECT_VEC2_NEAR(o->WorldPosition().xy(), before.x, before.y);
  EXPECT_NEAR(o->LocalRotation(), 90, kTol);
  EXPECT_NEAR(o->LocalScale().x, 2, kTol);

  // The reverse trip: a's turn and scale are taken out again, which brings back the first local
  // values.
  o->SetParent(a, true);
  EXPECT_VEC2_NEAR(o->WorldPosition().xy(), before.x, before.y);
  EXPECT_VEC2_NEAR(o->LocalPosition().xy(), 1, 2);
  EXPECT_NEAR(o->LocalRotation(), 0, kTol);
  EXPECT_NEAR(o->LocalScale().x, 1, kTol);
}

TEST_F(TransformTest, ReparentingRefusesCycles) {
  Object* a = world.CreateObject("a");
  Object* b = world.CreateObject("b", a);
  Object* c = world.CreateObject("c", b);
  // c descends from a, so this would close a loop; the call is ignored and the tree stays as it
  // was, as with the self-parenting below.
  a->SetParent(c);
  a->SetParent(a);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_TRUE(c->IsChildOf(a));
  EXPECT_FALSE(a->IsChildOf(c));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheObject) {
  struct Flag : engine::Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  Object* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  Object* o = world.CreateObject("o");
  Flag* f = o->AddComponent<Flag>();
  o->SetParent(hidden);
  EXPECT_EQ(f->disables, 1);
  o->SetParent(nullptr);
  // Counts the first enable, when the component was attached to the active object, and the second
  // on leaving the hidden parent. The object's own active flag was not touched.
  EXPECT_EQ(f->enables, 2);
}

TEST_F(TransformTest, SiblingOrderAndPathLookups) {
  Object* root = world.CreateObject("root");
  Object* a = world.CreateObject("a", root);
  Object* b = world.CreateObject("b", root);
  Object* c = world.CreateObject("c", root);
  Object* deep = world.CreateObject("deep", world.CreateObject("inner", b));

  EXPECT_EQ(c->SiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_THAT(root->Children(), ElementsAre(c, a, b));
  c->SetAsLastSibling();
  EXPECT_THAT(root->Children(), ElementsAre(a, b, c));
  // The index counts places after the object has been taken out: without a the list is b, c, and
  // place 1 lies between them.
  a->SetSiblingIndex(1);
  EXPECT_THAT(root->Children(), ElementsAre(b, a, c));
  a->SetSiblingIndex(99);  // clamps
  EXPECT_THAT(root->Children(), ElementsAre(b, c, a));
  EXPECT_EQ(root->Child(0), b);
  EXPECT_EQ(root->Child(3), nullptr);
  EXPECT_EQ(root->Child(-1), nullptr);

  EXPECT_EQ(root->Find("b/inner/deep"), deep);
  EXPECT_EQ(root->Find("b/missing/deep"), nullptr);
  EXPECT_EQ(root->Find("deep"), nullptr);  // only direct children by plain name
  EXPECT_EQ(root->Find(""), nullptr);
  EXPECT_EQ(root->FindDescendant("deep"), deep);
  EXPECT_TRUE(deep->IsChildOf(root));
}

TEST_F(TransformTest, StretchAnchorsFollowTheParentRectangle) {
  Object* panel = world.CreateObject("panel");
  panel->SetSize({400, 200});
  Object* bar = world.CreateObject("bar", panel);
  Anchors stretch;
  stretch.min = {0, 0};
  stretch.max = {1, 1};
  stretch.offsetMin = {10, 20};
  stretch.offsetMax = {-10, -30};
  bar->SetAnchors(stretch);

  // Size is the anchored span plus offsetMax less offsetMin: 400 - 10 - 10 = 380 and 200 - 30 - 20
  // = 150. The position is that of the pivot, here the centre, hence half the size added to the
  // lower-left corner below.
  EXPECT_VEC2_NEAR(bar->Size(), 380, 150);
  // Parent rectangle runs from (-200, -100); the bar's lower-left is (-190, -80).
  EXPECT_VEC2_NEAR(bar->LocalPosition().xy(), -190 + 190, -80 + 75);

  panel->SetSize({600, 300});
  EXPECT_VEC2_NEAR(bar->Size(), 380, 150);  // not until the layout is applied
  panel->ApplyLayout();
  EXPECT_VEC2_NEAR(bar->Size(), 580, 250);
}

TEST_F(TransformTest, PointAnchorsWithPivotPlaceACorner) {
  Object* screen = world.CreateObject("screen");
  screen->SetSize({750, 1334});
  Object* badge = world.CreateObject("badge", screen);
  badge->SetPivot({1, 1});
  Anchors corner;
  // With both anchors on one point the span is zero and the offsets alone give the size: -20 + 120
  // = 100 by -20 + 80 = 60, whatever the screen measures.
  corner.min = corner.max = {1, 1};
  corner.offsetMin = {-120, -80};
  corner.offsetMax = {-20, -20};
  badge->SetAnchors(corner);

  EXPECT_VEC2_NEAR(badge->Size(), 100, 60);
  // Top-right corner of the screen is (375, 667); the pivot sits 20 in from it.
  EXPECT_VEC2_NEAR(badge->LocalPosition().xy(), 355, 647);
  engine::Rect r = badge->LocalRect();
  // The rectangle is measured from the pivot, so with the pivot in the top-right corner both
  // maxima are 0.
  EXPECT_FLOAT_EQ(r.xMax(), 0);
  EXPECT_FLOAT_EQ(r.yMax(), 0);
}

TEST_F(TransformTest, LayoutReachesGrandchildrenAndInvertedAnchorsClampToZeroSize) {
  Object* root = world.CreateObject("root");
  root->SetSize({100, 100});
  Object* mid = world.CreateObject("mid", root);
  Object* leaf = world.CreateObject("leaf", mid);
  Anchors fill;
  fill.min = {0, 0};
  fill.max = {1, 1};
  mid->SetAnchors(fill);
  leaf->SetAnchors(fill);

  root->SetSize({300, 50});
  // leaf fills mid, which fills root, so mid must get its new size before leaf is worked out from
  // it.
  root->ApplyLayout();
  EXPECT_VEC2_NEAR(leaf->Size(), 300, 50);

  Anchors inverted = fill;
  inverted.offsetMin = {200, 0};
  inverted.offsetMax = {-200, 0};
  leaf->SetAnchors(inverted);
  // The width would be 300 - 200 - 200 = -100 and is held at 0; the height is unaffected.
  EXPECT_VEC2_NEAR(leaf->Size(), 0, 50);

  // Without anchors the layout pass leaves the object's own size alone.
  leaf->ClearAnchors();
  leaf->SetSize({7, 7});
  root->ApplyLayout();
  EXPECT_VEC2_NEAR(leaf->Size(), 7, 7);
}

TEST_F(TransformTest, AnchorsWithoutAParentChangeNothing) {
  Object* o = world.CreateObject("o");
  o->SetSize({10, 10});
  Anchors fill;
  fill.min = {0, 0};
  fill.max = {1, 1};
  // There is no parent rectangle to stretch over, so the size set by hand must survive.
  o->SetAnchors(fill);
  EXPECT_VEC2_NEAR(o->Size(), 10, 10);
}

}  // namespace
