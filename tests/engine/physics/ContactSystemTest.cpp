/*
 * Checks what the contact system reports: which hooks fire, in what order, and with which points
 * and normals. Recorder components turn each hook call into an entry of a shared list, and the
 * fixture's Step clears that list, runs one physics step and returns the lines. Tests build a
 * scene from still blocks and moving balls, then step, change something and step again. Several of
 * them destroy or disable things from inside a hook, to pin down what the remaining receivers
 * still hear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kTol = 1e-4f;

// One hook call, copied out of the Contact so that it can be examined after the step. When a
// contact has no points, as at an end, point keeps its default.
struct Heard {
  std::string line;  // "<receiver> <kind> <other>"
  Vec2 normal;
  int points = 0;
  Vec2 point;
};

// Writes every contact hook of its object into a shared list.
class Recorder : public engine::Component {
 public:
  using Action = std::function<void(Recorder&, const Contact&)>;
  explicit Recorder(std::vector<Heard>& log) : log_(log) {}
  Action onBegin;  // after a contact begin or a trigger enter

 protected:
  void OnContactBegin(const Contact& c) override { Note("begin", c, true); }
  void OnContactEnd(const Contact& c) override { Note("end", c, false); }
  void OnTriggerEnter(const Contact& c) override { Note("enter", c, true); }
  void OnTriggerExit(const Contact& c) override { Note("exit", c, false); }

 private:
  // Besides recording, checks on each call that the contact is given from the receiver's view:
  // collider belongs to this object and otherCollider to the other one.
  void Note(const char* kind, const Contact& c, bool begin) {
    Heard h;
    h.line = Name() + " " + kind + " " + (c.other ? c.other->Name() : std::string("(gone)"));
    h.normal = c.normal;
    h.points = c.pointCount;
    if (c.pointCount > 0) {
      h.point = c.points[0].point;
      // The contact's own normal must agree with that of its first point.
      EXPECT_EQ(c.points[0].normal, c.normal);
    }
    EXPECT_EQ(&c.collider->GetObject(), &GetObject());
    // After the partner has been destroyed other is null, so there is no object to compare with.
    if (c.other) {
      EXPECT_EQ(&c.otherCollider->GetObject(), c.other);
    }
    // The entry is stored before the action runs, because the action may destroy this very object.
    log_.push_back(h);
    if (begin && onBegin) onBegin(*this, c);
  }
  std::vector<Heard>& log_;
};

class ContactSystemTest : public testing::Test {
 protected:
  // A static brick 4 wide and 2 tall.
  Object* Block(const std::string& name, Vec2 at, Vec2 size = {4, 2}) {
    Object* o = world.CreateObject(name);
    o->SetLocalPosition(at);
    // No KinematicBody is added, and that is what makes the block a still collider.
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<Recorder>(log);
    return o;
  }
  // A moving ball.
  Object* Ball(const std::string& name, Vec2 at, float radius = 0.5f) {
    Object* o = world.CreateObject(name);
    o->SetLocalPosition(at);
    o->AddComponent<CircleCollider>()->SetRadius(radius);
    o->AddComponent<KinematicBody>();
    o->AddComponent<Recorder>(log);
    return o;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const Heard& h : log) out.push_back(h.line);
    return out;
  }
  // Returns the lines of this step alone. It runs no full frame, so tests that want one after
  // destroying something call Tick themselves.
  std::vector<std::string> Step() {
    log.clear();
    world.RunPhysicsStep();
    return Lines();
  }
  // Gives the first match, or null when the line was not heard. The pointer refers into log and is
  // good only until the next Step.
  const Heard* Find(const std::string& line) const {
    for (const Heard& h : log)
      if (h.line == line) return &h;
    return nullptr;
  }

  // Declared before world so that it is destroyed after it; the recorders in the world hold a
  // reference to this list.
  std::vector<Heard> log;
  World world;
};

struct PlaceCase {
  const char* name;
  Vec2 ball;
  float radius;
  Vec2 normal;  // received by the ball: from the block towards it
  Vec2 point;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ContactPlaceTest : public ContactSystemTest,
                         public testing::WithParamInterface<std::tuple<PlaceCase, bool>> {};

TEST_P(ContactPlaceTest, BothSidesGetThePointAndOppositeNormals) {
  // The flag swaps the order of creation, so the box and circle pair is met both ways round and
  // the normals must not flip with it.
  const auto& [c, ballFirst] = GetParam();
  if (ballFirst) {
    Ball("ball", c.ball, c.radius);
    Block("block", {0, 0});
  } else {
    Block("block", {0, 0});
    Ball("ball", c.ball, c.radius);
  }
  Step();
  const Heard* ball = Find("ball begin block");
  const Heard* block = Find("block begin ball");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(block, nullptr);
  // Exactly one begin for each side, and nothing else.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_NEAR(ball->normal.x, c.normal.x, kTol);
  EXPECT_NEAR(ball->normal.y, c.normal.y, kTol);
  EXPECT_NEAR(block->normal.x, -c.normal.x, kTol);
  EXPECT_NEAR(block->normal.y, -c.normal.y, kTol);
  // The normals are opposite, but the point is the same for both receivers.
  for (const Heard* h : {ball, block}) {
    ASSERT_EQ(h->points, 1);
    EXPECT_NEAR(h->point.x, c.point.x, kTol);
    EXPECT_NEAR(h->point.y, c.point.y, kTol);
  }
}

// Each ball centre lies outside the 4 x 2 block. On a side the point is the centre moved straight
// onto the face. At TopRight the nearest point is the corner (2, 1), the difference (0.3, 0.4) has
// length 0.5, less than the radius 0.6, and dividing by it gives the normal (0.6, 0.8).
INSTANTIATE_TEST_SUITE_P(
    Places, ContactPlaceTest,
    testing::Combine(testing::Values(PlaceCase{"Right", {2.3f, 0.2f}, 0.5f, {1, 0}, {2, 0.2f}},
                                     PlaceCase{"Left", {-2.4f, -0.5f}, 0.5f, {-1, 0}, {-2, -0.5f}},
                                     PlaceCase{"Top", {1, 1.25f}, 0.5f, {0, 1}, {1, 1}},
                                     PlaceCase{"Bottom", {-1.5f, -1.1f}, 0.5f, {0, -1}, {-1.5f, -1}},
                                     PlaceCase{"TopRight", {2.3f, 1.4f}, 0.6f, {0.6f, 0.8f}, {2, 1}},
                                     PlaceCase{"TopLeft", {-2.3f, 1.4f}, 0.6f, {-0.6f, 0.8f}, {-2, 1}},
                                     PlaceCase{"BottomLeft", {-2.3f, -1.4f}, 0.6f, {-0.6f, -0.8f}, {-2, -1}},
                                     PlaceCase{"BottomRight", {2.3f, -1.4f}, 0.6f, {0.6f, -0.8f}, {2, -1}}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<PlaceCase, bool>>& info) {
      // Joins both parameters into a name such as TopRightBallFirst, so that all sixteen names
      // differ.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "BallFirst" : "BlockFirst");
    });

TEST_F(ContactSystemTest, ScaledAndRotatedParentsShapeTheColliders) {
  Object* board = world.CreateObject("board");
  board->SetLocalPosition(Vec2{10, 0});
  board->SetLocalRotation(90);
  board->SetLocalScale({0.5f, 0.5f, 1});
  Object* block = world.CreateObject("block", board);
  auto* box = block->AddComponent<BoxCollider>();
  box->SetSize({4, 2});
  box->SetOffset({2, 0});

  engine::OrientedBox w = box->WorldBox();
  // The offset (2, 0) is halved to (1, 0), turned to (0, 1) and added to the board's (10, 0),
  // which gives (10, 1).
  EXPECT_NEAR(w.center.x, 10, kTol);
  EXPECT_NEAR(w.center.y, 1, kTol);
  EXPECT_NEAR(w.halfExtents.x, 1, kTol);
  EXPECT_NEAR(w.halfExtents.y, 0.5f, kTol);
  EXPECT_NEAR(w.angleDegrees, 90, kTol);
  engine::Aabb bounds = box->WorldBounds();
  // The box stands upright, so its half extents of 1 and 0.5 trade axes: 10 - 0.5 = 9.5 here and 1
  // + 1 = 2 for the top.
  EXPECT_NEAR(bounds.min.x, 9.5f, kTol);
  EXPECT_NEAR(bounds.max.y, 2, kTol);

  Object* ball = world.CreateObject("ball", board);
  // With the board's 0.5 the world scale is 1 by 1.5.
  ball->SetLocalScale({2, 3, 1});
  auto* circle = ball->AddComponent<CircleCollider>();
  circle->SetRadius(1);
  EXPECT_NEAR(circle->WorldCircle().radius, 1.5f, kTol);  // the larger axis wins
}

TEST_F(ContactSystemTest, BeginOnceWhileTouchingAndEndOnceAfter) {
  Block("block", {0, 0});
  Object* ball = Ball("ball", {2.3f, 0});
  EXPECT_THAT(Step(), ElementsAre("block begin ball", "ball begin block"));
  for (int i = 0; i < 4; ++i) {
    // Slides along the right face from y 0 to 0.3. The gap from centre to face stays 0.3, so the
    // contact lasts and must stay silent.
    ball->SetLocalPosition(Vec2{2.3f, 0.1f * i});
    EXPECT_THAT(Step(), IsEmpty());
  }
  EXPECT_EQ(world.Contacts().TouchingPairCount(), 1);

  ball->SetLocalPosition(Vec2{5, 0});
  // The partner still exists, so both sides hear the end by name, but without contact points.
  EXPECT_THAT(Step(), ElementsAre("block end ball", "ball end block"));
  EXPECT_EQ(log[0].points, 0);
  EXPECT_EQ(world.Contacts().TouchingPairCount(), 0);
  EXPECT_THAT(Step(), IsEmpty());

  // Once ended, the same pair can begin anew.
  ball->SetLocalPosition(Vec2{2.3f, 0});
  EXPECT_THAT(Step(), ElementsAre("block begin ball", "ball begin block"));
}

TEST_F(ContactSystemTest, DisablingOrHidingAColliderEndsItsContacts) {
  Object* block = Block("block", {0, 0});
  Object* ball = Ball("ball", {2.3f, 0});
  Step();
  // Nothing has moved; switching the collider off is enough to end the contact for both sides.
  block->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_THAT(Step(), ElementsAre("block end ball", "ball end block"));
  block->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_THAT(Step(), ElementsAre("block begin ball", "ball begin block"));
  ball->SetActive(false);
  // The hidden ball still hears its own end.
  EXPECT_THAT(Step(), ElementsAre("block end ball", "ball end block"));
}

struct TriggerCase {
  const char* name;
  bool blockTrigger, ballTrigger;
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class TriggerTest : public ContactSystemTest, public testing::WithParamInterface<TriggerCase> {};

// One trigger in the pair is enough to turn the reports for both sides into enter and exit. The
// exact match also rules out an additional begin or end.
TEST_P(TriggerTest, EitherSideATriggerGivesEnterAndExitOnly) {
  Object* block = Block("zone", {0, 0});
  Object* ball = Ball("ball", {2.3f, 0});
  block->GetComponent<BoxCollider>()->SetIsTrigger(GetParam().blockTrigger);
  ball->GetComponent<CircleCollider>()->SetIsTrigger(GetParam().ballTrigger);
  EXPECT_THAT(Step(), ElementsAre("zone enter ball", "ball enter zone"));
  EXPECT_THAT(Step(), IsEmpty());
  ball->SetLocalPosition(Vec2{9, 0});
  EXPECT_THAT(Step(), ElementsAre("zone exit ball", "ball exit zone"));
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerTest,
                         testing::Values(TriggerCase{"Zone", true, false}, TriggerCase{"Ball", false, true},
                                         TriggerCase{"Both", true, true}),
                         [](const testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

TEST_F(ContactSystemTest, StaticPairsAreNeverTestedButMovingPairsAre) {
  // These blocks overlap over x -1..2, but neither has a body, so the pair is not even counted as
  // touching.
  Block("a", {0, 0});
  Block("b", {1, 0});
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_EQ(world.Contacts().TouchingPairCount(), 0);

  Ball("x", {10, 0});
  // The centres are 0.8 apart and the radii add up to 1, so the balls overlap. Each receives the
  // normal that points from the other towards itself.
  Ball("y", {10.8f, 0});
  EXPECT_THAT(Step(), ElementsAre("x begin y", "y begin x"));
  EXPECT_NEAR(Find("x begin y")->normal.x, -1, kTol);
  EXPECT_NEAR(Find("y begin x")->normal.x, 1, kTol);
}

TEST_F(ContactSystemTest, CollidersOfOneObjectIgnoreEachOther) {
  Object* ball = Ball("ball", {0, 0});
  // The ball has a body, so the silence comes from both colliders sharing one object and not from
  // the rule for still pairs.
  ball->AddComponent<BoxCollider>();
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(ContactSystemTest, OrderFollowsColliderCreationNotTheHierarchy) {
  // Objects made in one order, colliders attached in another, and the
  // hierarchy shuffled: the reports follow the colliders.
  Object* c = world.CreateObject("c");
  Object* b = world.CreateObject("b");
  Object* a = world.CreateObject("a");
  Object* early = world.CreateObject("early");
  // This loop sets the order that counts. The objects were created as c, b, a, early, which is the
  // reverse.
  for (Object* o : {early, a, b, c}) {
    o->AddComponent<BoxCollider>()->SetSize({1, 1});
    o->AddComponent<Recorder>(log);
  }
  early->SetLocalPosition(Vec2{10, 0});
  a->SetLocalPosition(Vec2{-1, 0});
  c->SetLocalPosition(Vec2{1, 0});
  b->SetParent(c);
  b->SetLocalPosition(Vec2{-1, 0});  // world (0, 0)
  // A radius of 1.2 reaches a, b and c but not early at x = 10. The ball's collider is the newest,
  // so the ball comes second in each pair.
  Object* ball = Ball("ball", {0, 0}, 1.2f);
  EXPECT_THAT(Step(), ElementsAre("a begin ball", "ball begin a", "b begin ball", "ball begin b",
                                  "c begin ball", "ball begin c"));

  // Ends come before begins within one step, whatever their pairs.
  ball->SetLocalPosition(Vec2{10, 0});
  // The collider of early is the oldest, so sorting by pair alone would put its begin first; the
  // ends are still delivered before it.
  EXPECT_THAT(Step(), ElementsAre("a end ball", "ball end a", "b end ball", "ball end b", "c end ball",
                                  "ball end c", "early begin ball", "ball begin early"));
}

TEST_F(ContactSystemTest, ABallDestroyedInsideACallbackHearsNothingMore) {
  Block("b1", {0, 0});
  Block("b2", {4.6f, 0});
  // The ball spans x 1.8..2.8 and so touches b1, which ends at 2, and b2, which starts at 2.6.
  Object* ball = Ball("ball", {2.3f, 0});
  ball->GetComponent<Recorder>()->onBegin = [&](Recorder& r, const Contact&) {
    world.Destroy(&r.GetObject());
  };

  EXPECT_THAT(Step(), ElementsAre("b1 begin ball", "ball begin b1"));
  // The ball is gone: b1 hears the end, b2 never heard a begin and hears nothing.
  EXPECT_THAT(Step(), ElementsAre("b1 end (gone)"));
  world.Tick(0);
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_EQ(world.Contacts().TouchingPairCount(), 0);
}

TEST_F(ContactSystemTest, ABlockDestroyedByItsOwnCallbackLeavesNoHalfContact) {
  Object* block = Block("block", {0, 0});
  Ball("ball", {2.3f, 0});
  // The block is told first, so it is gone before the ball's turn and the ball does not hear this
  // begin.
  block->GetComponent<Recorder>()->onBegin = [&](Recorder& r, const Contact&) {
    world.Destroy(&r.GetObject());
  };

  EXPECT_THAT(Step(), ElementsAre("block begin ball"));
  EXPECT_THAT(Step(), IsEmpty());  // no end for a begin the ball never heard
  world.Tick(0);
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(ContactSystemTest, AColliderSwitchedOffInACallbackHasNoFurtherContactsThatStep) {
  // A fire ball breaks the block it touches; a second ball on the same
  // block must not hear of it.
  Block("block", {0, 0});
  Object* fire = Ball("fire", {2.3f, 0});
  Ball("other", {-2.3f, 0});
  // Both sides hear the first contact, since the collider goes off only in the second of the two
  // calls. The pair with the other ball comes later and is dropped, although it touches.
  fire->GetComponent<Recorder>()->onBegin = [](Recorder&, const Contact& c) {
    c.otherCollider->SetEnabled(false);
  };

  EXPECT_THAT(Step(), ElementsAre("block begin fire", "fire begin block"));
  // Only the pair that heard a begin gets an end.
  EXPECT_THAT(Step(), ElementsAre("block end fire", "fire end block"));
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(ContactSystemTest, ATriggerDestroyedWhileTouchedEndsAsATrigger) {
  Object* zone = Block("zone", {0, 0});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Ball("ball", {1, 0});
  EXPECT_THAT(Step(), ElementsAre("zone enter ball", "ball enter zone"));
  world.Destroy(zone);
  world.Tick(0);
  // The zone's collider no longer exists, yet the ball must hear an exit and not an end, so the
  // kind of contact has to outlive the collider.
  EXPECT_THAT(Step(), ElementsAre("ball exit (gone)"));
}

TEST_F(ContactSystemTest, AComponentDestroyedMidDeliveryDoesNotSilenceItsNeighbours) {
  Object* block = Block("block", {0, 0});
  auto* second = block->AddComponent<Recorder>(log);
  // The action sits on the first recorder and removes the second while the block's components are
  // still being told.
  block->GetComponent<Recorder>()->onBegin = [&](Recorder&, const Contact&) {
    world.DestroyComponent(second);
  };
  block->AddComponent<Recorder>(log);  // the third must still hear it
  Ball("ball", {2.3f, 0});
  // The two block lines come from the first and third recorders; the second adds none.
  EXPECT_THAT(Step(), ElementsAre("block begin ball", "block begin ball", "ball begin block"));
}

TEST_F(ContactSystemTest, SameSceneRunsGiveTheSameReports) {
  // Builds its own world and list on each call, so nothing carries over from one run to the next.
  // Unlike Step it does not clear the list, so the lines of all six steps are compared.
  auto run = [](std::vector<std::string>& out) {
    std::vector<Heard> heard;
    World w;
    for (int i = 0; i < 5; ++i) {
      Object* o = w.CreateObject("b" + std::to_string(i));
      o->SetLocalPosition(Vec2{i * 1.0f, 0});
      o->AddComponent<BoxCollider>()->SetSize({1, 1});
      o->AddComponent<Recorder>(heard);
    }
    Object* ball = w.CreateObject("ball");
    ball->AddComponent<CircleCollider>()->SetRadius(1.3f);
    ball->AddComponent<KinematicBody>();
    ball->AddComponent<Recorder>(heard);
    for (int step = 0; step < 6; ++step) {
      // Passes over the row of boxes from x 0 to 5 * 0.8 = 4, so that contacts both begin and end
      // on the way.
      ball->SetLocalPosition(Vec2{step * 0.8f, 0.3f});
      w.RunPhysicsStep();
    }
    for (const Heard& h : heard) out.push_back(h.line);
  };
  std::vector<std::string> first, second;
  run(first);
  run(second);
  // Two empty lists would also be equal, so this makes sure that something was reported.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
