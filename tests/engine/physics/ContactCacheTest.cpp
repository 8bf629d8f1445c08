// Cached collider shapes and the grid of still colliders must never change
// what is reported: every way a still collider can move between steps is
// checked against the contacts a fresh scene reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSystem.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Contact;
using engine::KinematicBody;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Logs each contact hook as a line such as "Block begin Ball": receiver, kind, other. A partner
// that no longer exists arrives as a null other and is written as "(gone)". The log is held by
// reference, so the recorders of a scene write to one list in the order their hooks are called.
class CacheRecorder : public engine::Component {
 public:
  explicit CacheRecorder(std::vector<std::string>& log) : log_(log) {}

 protected:
  void OnContactBegin(const Contact& c) override { Note("begin", c); }
  void OnContactEnd(const Contact& c) override { Note("end", c); }
  void OnTriggerEnter(const Contact& c) override { Note("enter", c); }
  void OnTriggerExit(const Contact& c) override { Note("exit", c); }

 private:
  void Note(const char* kind, const Contact& c) {
    log_.push_back(Name() + " " + kind + " " + (c.other ? c.other->Name() : std::string("(gone)")));
  }
  std::vector<std::string>& log_;
};

// Board (origin) > Row (0, 3) > Block (a 4 x 2 box at the row's origin), and
// a ball of radius 0.5 at (2.3, 0): the block spans x -2..2, y 2..4, so the
// two do not touch until a case moves the block.
struct Scene {
  World world;
  std::vector<std::string> log;
  Object* board = nullptr;
  Object* row = nullptr;
  Object* block = nullptr;
  BoxCollider* box = nullptr;
  Object* ball = nullptr;

  Scene() {
    board = world.CreateObject("Board");
    row = world.CreateObject("Row", board);
    row->SetLocalPosition(Vec2{0, 3});
    block = world.CreateObject("Block", row);
    box = block->AddComponent<BoxCollider>();
    box->SetSize({4, 2});
    block->AddComponent<CacheRecorder>(log);
    ball = world.CreateObject("Ball");
    ball->SetLocalPosition(Vec2{2.3f, 0});
    // The ball's left edge is at 2.3 - 0.5 = 1.8, so a block that reaches x = 2 at the ball's
    // height overlaps it by 0.2.
    ball->AddComponent<CircleCollider>()->SetRadius(0.5f);
    // Without a body the ball would be a still collider too, and the pair would not be reported.
    ball->AddComponent<KinematicBody>();
    ball->AddComponent<CacheRecorder>(log);
  }
  // Returns the reports of this step alone, by clearing the log first. It runs just the physics
  // step, not a whole frame.
  std::vector<std::string> Step() {
    log.clear();
    world.RunPhysicsStep();
    return log;
  }
};

// One way to alter the scene between two steps. The expected lines are compared in order, and an
// empty list means that the change must not lead to any report.
struct MoveCase {
  const char* name;
  std::function<void(Scene&)> change;
  std::vector<std::string> expected;
};

// Makes gtest show a case by its name in failure messages.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The block's collider was added before the ball's, so the block's side is told first.
const std::vector<std::string> kTouch = {"Block begin Ball", "Ball begin Block"};

class ContactCacheTest : public testing::TestWithParam<MoveCase> {};

// The block starts out of reach, so a report can come only from the change. A stale shape shows up
// as a missing line, or as a surplus one in the cases that expect none.
TEST_P(ContactCacheTest, ReportsTheMovedBlockAsAFreshSceneWould) {
  const MoveCase& c = GetParam();
  Scene s;
  // Twice, so every shape is cached and filed before the change.
  EXPECT_THAT(s.Step(), IsEmpty());
  EXPECT_THAT(s.Step(), IsEmpty());
  c.change(s);
  EXPECT_THAT(s.Step(), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContactCacheTest,
    testing::Values(MoveCase{"BoardMoves",
                             [](Scene& s) {
                               // The row lands at (1, -3 + 3) = (1, 0), so the block spans x
                               // -1..3, y -1..1 and covers the ball's centre. Only the grandparent
                               // is touched, so the change has to reach a collider two levels
                               // down.
                               s.board->SetLocalPosition(Vec2{1, -3});
                             },
                             kTouch},
                    MoveCase{"RowMoves",
                             [](Scene& s) {
                               // Ends in the same place as BoardMoves, but the move is made on the
                               // direct parent.
                               s.row->SetLocalPosition(Vec2{1, 0});
                             },
                             kTouch},
                    MoveCase{"RowSetWorldPosition",
                             [](Scene& s) {
                               // The board is at the origin, so world and local position agree
                               // here; what differs from RowMoves is the setter.
                               s.row->SetWorldPosition({1, 0, 0});
                             },
                             kTouch},
                    // Half height 4 about y 3: down to y -1.
                    MoveCase{"RowStretched",
                             [](Scene& s) {
                               s.row->SetLocalScale({1, 4, 1});
                             },
                             kTouch},
                    // (0, 3) turns to (3, 0); the box stands upright over x 2..4.
                    MoveCase{"BoardTurned", [](Scene& s) { s.board->SetLocalRotation(-90); }, kTouch},
                    MoveCase{"BoardTurnedAway", [](Scene& s) { s.board->SetLocalRotation(90); }, {}},
                    MoveCase{"ReparentedToTheOrigin",
                             [](Scene& s) { s.block->SetParent(s.world.CreateObject("Other")); }, kTouch},
                    MoveCase{"ReparentedInPlace",
                             [](Scene& s) { s.block->SetParent(s.world.CreateObject("Other"), true); },
                             {}},
                    MoveCase{"AnchoredRow",
                             [](Scene& s) {
                               // Places the row through anchors instead of a position setter,
                               // another path that has to refresh the shapes below it.
                               engine::Anchors a;
                               a.offsetMin = a.offsetMax = {1, 0};
                               s.row->SetAnchors(a);
                             },
                             kTouch},
                    MoveCase{"MovedWhileDisabled",
                             [](Scene& s) {
                               // No step runs while the box is off, so switching it on again must
                               // not bring back the shape cached before the move.
                               s.box->SetEnabled(false);
                               s.board->SetLocalPosition(Vec2{1, -3});
                               s.box->SetEnabled(true);
                             },
                             kTouch},
                    MoveCase{"MovedWhileInactive",
                             [](Scene& s) {
                               // Here the block is hidden through its parent, and that same parent
                               // moves while inactive.
                               s.row->SetActive(false);
                               s.row->SetLocalPosition(Vec2{1, 0});
                               s.row->SetActive(true);
                             },
                             kTouch},
                    MoveCase{"MovedAndSwitchedOff",
                             [](Scene& s) {
                               // The move alone would give a contact, as in RowMoves. The box is
                               // off by the time the step runs, so nothing may be reported.
                               s.row->SetLocalPosition(Vec2{1, 0});
                               s.box->SetEnabled(false);
                             },
                             {}},
                    MoveCase{"ShapeGrows",
                             [](Scene& s) {
                               // 8 by 8 about (0, 3) spans x -4..4, y -1..7 and so takes in the
                               // ball, although no transform has changed.
                               s.box->SetSize({8, 8});
                             },
                             kTouch},
                    MoveCase{"ShapeOffset",
                             [](Scene& s) {
                               // The centre becomes (0, 3) + (1, -3) = (1, 0), again without any
                               // change to a transform.
                               s.box->SetOffset({1, -3});
                             },
                             kTouch},
                    // Far across the grid, and the ball with it.
                    MoveCase{"FarAway",
                             [](Scene& s) {
                               // The block spans x -1002..-998 and the ball's left edge is at
                               // -997.7 - 0.5 = -998.2, so they still overlap by 0.2.
                               s.board->SetLocalPosition(Vec2{-1000, -3});
                               s.ball->SetLocalPosition(Vec2{-997.7f, 0});
                             },
                             kTouch},
                    MoveCase{"HugeBlock",
                             [](Scene& s) {
                               // The block now spans x -50000..50000, an extreme extent for a grid
                               // to hold, and the ball must still be found against it.
                               s.box->SetSize({100000, 2});
                               s.row->SetLocalPosition(Vec2{0, 0});
                             },
                             kTouch},
                    MoveCase{"CellSizeChanged",
                             [](Scene& s) {
                               // The two earlier steps filed the block under the former cell size,
                               // and the change must not lose it. At 0.25 the 4 x 2 block is 16
                               // cells long and 8 high.
                               s.world.Contacts().SetCellSize(0.25f);
                               s.row->SetLocalPosition(Vec2{1, 0});
                             },
                             kTouch},
                    // Two still colliders never meet.
                    MoveCase{"BallStopsBeingABody",
                             [](Scene& s) {
                               s.ball->GetComponent<KinematicBody>()->SetEnabled(false);
                               s.row->SetLocalPosition(Vec2{1, 0});
                             },
                             {}},
                    // The destroyed block leaves the grid; a new one takes its place.
                    MoveCase{"DestroyedAndReplaced",
                             [](Scene& s) {
                               // Takes the row and the block with it. No end is expected, since
                               // the block had not touched the ball.
                               s.world.Destroy(s.board);
                               // Stands at the origin and reaches x = 2, past the ball's edge at
                               // 1.8. The ball's collider is now the older of the two, so its line
                               // comes first, the reverse of kTouch.
                               Object* fresh = s.world.CreateObject("Fresh");
                               fresh->AddComponent<BoxCollider>()->SetSize({4, 2});
                               fresh->AddComponent<CacheRecorder>(s.log);
                             },
                             {"Ball begin Fresh", "Fresh begin Ball"}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(ContactCacheMoveAway, ABlockMovedOffTheBallEndsTheContact) {
  Scene s;
  s.row->SetLocalPosition(Vec2{1, 0});
  EXPECT_THAT(s.Step(), ElementsAre("Block begin Ball", "Ball begin Block"));
  // A contact that lasts is not reported again, so the end below comes from the scaling alone.
  EXPECT_THAT(s.Step(), IsEmpty());
  // Scaling the board shrinks the row's position as well as the block: the centre goes to (0.1, 0)
  // and the right edge to 0.1 + 0.2 = 0.3, well short of the ball's edge at 1.8.
  s.board->SetLocalScale({0.1f, 0.1f, 1});
  EXPECT_THAT(s.Step(), ElementsAre("Block end Ball", "Ball end Block"));
}

TEST(ContactCacheShape, AnAncestorMoveRefreshesTheWorldShapes) {
  Scene s;
  // Reading the shape before the first move gives a cache something to hold, so a move that failed
  // to refresh it would show in the reads below. No physics step runs in this test.
  EXPECT_FLOAT_EQ(s.box->WorldBox().center.y, 3);
  s.board->SetLocalPosition(Vec2{5, 1});
  EXPECT_FLOAT_EQ(s.box->WorldBox().center.x, 5);
  // The centre is at y 1 + 3 = 4, less the half height of 1.
  EXPECT_FLOAT_EQ(s.box->WorldBounds().min.y, 3);
  s.board->SetLocalRotation(90);
  // A quarter turn takes the row's (0, 3) to (-3, 0), so the centre is at (5 - 3, 1 + 0) = (2, 1).
  EXPECT_NEAR(s.box->WorldBox().center.x, 2, 1e-4f);
  EXPECT_NEAR(s.box->WorldBounds().max.y, 3, 1e-4f);  // upright: half width 1
  auto* circle = s.ball->GetComponent<CircleCollider>();
  s.ball->SetLocalScale({3, 2, 1});
  // The larger axis counts: 0.5 * 3 = 1.5.
  EXPECT_FLOAT_EQ(circle->WorldCircle().radius, 1.5f);
  circle->SetRadius(1);
  // The new radius is scaled as well: 2.3 + 1 * 3 = 5.3.
  EXPECT_FLOAT_EQ(circle->WorldBounds().max.x, 5.3f);
}

// Boxes and balls under moving, turning and growing parents, against every
// pair tested from freshly computed shapes.
engine::OrientedBox FreshBox(const BoxCollider& c) {
  // Works from the object's matrix and the collider's own settings instead of WorldBox, so a stale
  // cached shape cannot slip into the expected values. The absolute values keep the half extents
  // positive for a negative size or scale.
  engine::Affine2 m = c.GetObject().WorldMatrix();
  return {m.Apply(c.Offset()),
          {std::fabs(c.Size().x * m.ScaleX()) * 0.5f, std::fabs(c.Size().y * m.ScaleY()) * 0.5f},
          m.RotationDeg()};
}

engine::Circle FreshCircle(const CircleCollider& c) {
  // A circle stays a circle under uneven scale and takes the larger axis.
  engine::Affine2 m = c.GetObject().WorldMatrix();
  return {m.Apply(c.Offset()), std::fabs(c.Radius()) * std::fmax(m.ScaleX(), m.ScaleY())};
}

// Picks the test by the concrete types of both colliders. CollideBoxCircle takes the box first, so
// the circle and box case swaps its arguments, and the null skips the contact details because only
// yes or no matters. The last line relies on both being circles, so a further collider type needs
// its own branch above it.
bool FreshTouch(const engine::Collider& a, const engine::Collider& b) {
  auto* ab = dynamic_cast<const BoxCollider*>(&a);
  auto* bb = dynamic_cast<const BoxCollider*>(&b);
  auto* ac = dynamic_cast<const CircleCollider*>(&a);
  auto* bc = dynamic_cast<const CircleCollider*>(&b);
  if (ab && bb) return engine::CollideBoxes(FreshBox(*ab), FreshBox(*bb), nullptr);
  if (ab && bc) return engine::CollideBoxCircle(FreshBox(*ab), FreshCircle(*bc), nullptr);
  if (ac && bb) return engine::CollideBoxCircle(FreshBox(*bb), FreshCircle(*ac), nullptr);
  return engine::CollideCircles(FreshCircle(*ac), FreshCircle(*bc), nullptr);
}

// Keeps the names its object touches, from begins and ends.
class Toucher : public engine::Component {
 public:
  // Names stand for objects, so they must be unique within the scene. The hooks also dereference
  // other, so a scene using this must not destroy an object that is being touched.
  std::set<std::string> touching;

 protected:
  void OnContactBegin(const Contact& c) override { touching.insert(c.other->Name()); }
  void OnContactEnd(const Contact& c) override { touching.erase(c.other->Name()); }
};

// After each step, compares the partners every object has heard of with a plain test of all pairs,
// so missed and surplus contacts both fail, whichever side of the pair they are on.
TEST(ContactCacheAgainstFreshShapes, RandomMovesReportEveryTouchingPair) {
  World world;
  // A fixed seed makes a failure at a given step repeatable with the same standard library.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-40, 40), turn(-180, 180), grow(0.5f, 2.0f);
  // Boxes are up to 5 wide and groups scale by up to 2, so a box can be 10 long and reach across
  // cells of 8.
  world.Contacts().SetCellSize(8);
  std::vector<Object*> groups, things;
  std::vector<engine::Collider*> colliders;
  // Runs parallel to things and colliders; true marks an object with a KinematicBody.
  std::vector<bool> body;
  for (int g = 0; g < 6; ++g) {
    Object* group = world.CreateObject("g" + std::to_string(g));
    group->SetLocalPosition(Vec2{at(rng), at(rng)});
    groups.push_back(group);
    for (int i = 0; i < 12; ++i) {
      Object* o = world.CreateObject("b" + std::to_string(g) + "_" + std::to_string(i), group);
      // Keeps each box within 40 * 0.3 = 12 of its group's origin on either axis, before the group
      // is scaled.
      o->SetLocalPosition(Vec2{at(rng) * 0.3f, at(rng) * 0.3f});
      auto* box = o->AddComponent<BoxCollider>();
      box->SetSize({1 + grow(rng) * 2, 1 + grow(rng)});
      o->AddComponent<Toucher>();
      things.push_back(o);
      colliders.push_back(box);
      body.push_back(false);
    }
  }
  for (int i = 0; i < 8; ++i) {
    Object* o = world.CreateObject("ball" + std::to_string(i));
    o->SetLocalPosition(Vec2{at(rng), at(rng)});
    auto* circle = o->AddComponent<CircleCollider>();
    circle->SetRadius(grow(rng));
    o->AddComponent<KinematicBody>();
    o->AddComponent<Toucher>();
    things.push_back(o);
    colliders.push_back(circle);
    body.push_back(true);
  }
  int touches = 0;
  for (int step = 0; step < 200; ++step) {
    world.RunPhysicsStep();
    for (size_t i = 0; i < things.size(); ++i) {
      // Overlapping pairs of still boxes are left out, because the system does not report them.
      std::set<std::string> expected;
      for (size_t j = 0; j < things.size(); ++j)
        if (i != j && (body[i] || body[j]) && FreshTouch(*colliders[i], *colliders[j]))
          expected.insert(things[j]->Name());
      ASSERT_EQ(things[i]->GetComponent<Toucher>()->touching, expected)
          << things[i]->Name() << " at step " << step;
      // Counts a touching pair once from each side, and again in every step it lasts.
      touches += static_cast<int>(expected.size());
    }
    // Move what a game moves: balls, and now and then a whole group.
    for (size_t i = 0; i < things.size(); ++i)
      if (body[i]) things[i]->SetLocalPosition(Vec2{at(rng), at(rng)});
    // The group goes by step % 6 and the change by step % 4, so step 8 moves group 2. As 6 and 4
    // are both even, groups 0, 2 and 4 are moved or scaled, while 1, 3 and 5 are turned or left
    // alone.
    Object* group = groups[step % groups.size()];
    switch (step % 4) {
      case 0:
        group->SetLocalPosition(Vec2{at(rng), at(rng)});
        break;
      case 1:
        group->SetLocalRotation(turn(rng));
        break;
      case 2:
        group->SetLocalScale({grow(rng), grow(rng), 1});
        break;
      default:
        break;  // left alone
    }
  }
  EXPECT_GT(touches, 100);  // the scene does meet
}

}  // namespace
