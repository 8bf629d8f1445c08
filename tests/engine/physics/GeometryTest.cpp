#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Geometry.h"

namespace {

using engine::Circle;
using engine::CollideBoxCircle;
using engine::CollideBoxes;
using engine::CollideCircles;
using engine::Manifold;
using engine::OrientedBox;
using engine::Vec2;

constexpr float kGeometryTol = 1e-4f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kHalfRoot2 = std::sqrt(0.5f);

void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kGeometryTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kGeometryTol) << what;
}

// A manifold left by an earlier call, to see that a miss clears it.
Manifold Stale() {
  Manifold m;
  m.pointCount = 2;
  m.normal = {1, 0};
  m.depth = 5;
  return m;
}

void ExpectEmpty(const Manifold& m) {
  EXPECT_EQ(m.pointCount, 0);
  EXPECT_EQ(m.normal, Vec2{});
  EXPECT_EQ(m.depth, 0);
}

// ---- Circles ----

TEST(CollideCirclesTest, OverlapGivesCentreLineNormalAndMidpoint) {
  Manifold m;
  ASSERT_TRUE(CollideCircles({{0, 0}, 1}, {{1.5f, 0}, 1}, &m));
  ExpectVec(m.normal, {1, 0}, "normal");
  EXPECT_NEAR(m.depth, 0.5f, kGeometryTol);
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.points[0], {0.75f, 0}, "point");

  ASSERT_TRUE(CollideCircles({{1.5f, 0}, 1}, {{0, 0}, 1}, &m));
  ExpectVec(m.normal, {-1, 0}, "swapped normal");
  ExpectVec(m.points[0], {0.75f, 0}, "swapped point");
}

TEST(CollideCirclesTest, TouchingCountsAndApartClearsTheManifold) {
  Manifold m;
  ASSERT_TRUE(CollideCircles({{0, 0}, 1}, {{0, 2}, 1}, &m));
  EXPECT_NEAR(m.depth, 0, kGeometryTol);
  ExpectVec(m.points[0], {0, 1}, "point");

  m = Stale();
  EXPECT_FALSE(CollideCircles({{0, 0}, 1}, {{0, 2.01f}, 1}, &m));
  ExpectEmpty(m);
}

TEST(CollideCirclesTest, CoincidentCentresPushUp) {
  Manifold m;
  ASSERT_TRUE(CollideCircles({{3, 3}, 1}, {{3, 3}, 0.5f}, &m));
  ExpectVec(m.normal, {0, 1}, "normal");
  EXPECT_NEAR(m.depth, 1.5f, kGeometryTol);
}

TEST(CollideCirclesTest, NegativeRadiusActsAsItsSizeAndNullOutIsAllowed) {
  EXPECT_TRUE(CollideCircles({{0, 0}, -1}, {{1.9f, 0}, 1}, nullptr));
  EXPECT_FALSE(CollideCircles({{0, 0}, 1}, {{2.1f, 0}, -1}, nullptr));
  EXPECT_TRUE(CollideCircles({{0, 0}, 0}, {{0, 0}, 0}, nullptr));  // two points in one place
}

TEST(CollideCirclesTest, NonFiniteInputNeverTouches) {
  Manifold m = Stale();
  EXPECT_FALSE(CollideCircles({{kNaN, 0}, 1}, {{0, 0}, 1}, &m));
  ExpectEmpty(m);
  EXPECT_FALSE(CollideCircles({{0, 0}, kInf}, {{0, 0}, 1}, &m));
  EXPECT_FALSE(CollideCircles({{0, 0}, 1}, {{0, kNaN}, 1}, nullptr));
}

// ---- Box and circle ----

struct BoxCircleCase {
  const char* name;
  Circle circle;
  bool touches;
  Vec2 normal;  // from the box towards the circle
  Vec2 point;
  float depth;
};

void PrintTo(const BoxCircleCase& c, std::ostream* os) { *os << c.name; }

class BoxCircleTest : public testing::TestWithParam<BoxCircleCase> {};

// The box: centre (0, 0), 4 wide and 2 tall.
const OrientedBox kBox{{0, 0}, {2, 1}, 0};

TEST_P(BoxCircleTest, NormalPointAndDepth) {
  const BoxCircleCase& c = GetParam();
  Manifold m = Stale();
  ASSERT_EQ(CollideBoxCircle(kBox, c.circle, &m), c.touches);
  EXPECT_EQ(CollideBoxCircle(kBox, c.circle, nullptr), c.touches);
  if (!c.touches) {
    ExpectEmpty(m);
    return;
  }
  ExpectVec(m.normal, c.normal, "normal");
  EXPECT_NEAR(m.normal.Length(), 1, kGeometryTol);
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.points[0], c.point, "point");
  EXPECT_NEAR(m.depth, c.depth, kGeometryTol);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BoxCircleTest,
    testing::Values(
        BoxCircleCase{"RightFace", {{2.3f, 0.2f}, 0.5f}, true, {1, 0}, {2, 0.2f}, 0.2f},
        BoxCircleCase{"LeftFace", {{-2.4f, -0.5f}, 0.5f}, true, {-1, 0}, {-2, -0.5f}, 0.1f},
        BoxCircleCase{"TopFace", {{1, 1.25f}, 0.5f}, true, {0, 1}, {1, 1}, 0.25f},
        BoxCircleCase{"BottomFace", {{-1.5f, -1.1f}, 0.5f}, true, {0, -1}, {-1.5f, -1}, 0.4f},
        BoxCircleCase{"TopRightCorner", {{2.3f, 1.4f}, 0.6f}, true, {0.6f, 0.8f}, {2, 1}, 0.1f},
        BoxCircleCase{"TopLeftCorner", {{-2.3f, 1.4f}, 0.6f}, true, {-0.6f, 0.8f}, {-2, 1}, 0.1f},
        BoxCircleCase{"BottomLeftCorner", {{-2.3f, -1.4f}, 0.6f}, true, {-0.6f, -0.8f}, {-2, -1}, 0.1f},
        BoxCircleCase{"BottomRightCorner", {{2.3f, -1.4f}, 0.6f}, true, {0.6f, -0.8f}, {2, -1}, 0.1f},
        // Binary fractions, so "exactly" survives the float inputs.
        BoxCircleCase{"CornerExactlyTouching", {{2.375f, 1.5f}, 0.625f}, true, {0.6f, 0.8f}, {2, 1}, 0},
        BoxCircleCase{"MissesPastACorner", {{2.4f, 1.4f}, 0.5f}, false, {}, {}, 0},
        BoxCircleCase{"MissesBesideAFace", {{2.51f, 0}, 0.5f}, false, {}, {}, 0},
        BoxCircleCase{"InsideNearTheRight", {{1.8f, 0}, 0.5f}, true, {1, 0}, {2, 0}, 0.7f},
        BoxCircleCase{"InsideNearTheBottom", {{0, -0.9f}, 0.5f}, true, {0, -1}, {0, -1}, 0.6f},
        BoxCircleCase{"AtTheCentreGoesUp", {{0, 0}, 0.5f}, true, {0, 1}, {0, 1}, 1.5f},
        BoxCircleCase{"PointOnTheEdge", {{2, 0}, 0}, true, {1, 0}, {2, 0}, 0},
        BoxCircleCase{"NegativeRadius", {{2.3f, 0.2f}, -0.5f}, true, {1, 0}, {2, 0.2f}, 0.2f}),
    [](const testing::TestParamInfo<BoxCircleCase>& info) { return std::string(info.param.name); });

TEST(CollideBoxCircleTest, QuarterTurnsAreExact) {
  Manifold m;
  // Rotated a quarter turn, the box's local x axis points up.
  ASSERT_TRUE(CollideBoxCircle({{10, 0}, {2, 1}, 90}, {{10, 2.3f}, 0.5f}, &m));
  EXPECT_EQ(m.normal, (Vec2{0, 1}));
  ExpectVec(m.points[0], {10, 2}, "point");
  EXPECT_NEAR(m.depth, 0.2f, kGeometryTol);

  ASSERT_TRUE(CollideBoxCircle({{0, 0}, {2, 1}, -180}, {{2.3f, 0}, 0.5f}, &m));
  EXPECT_EQ(m.normal, (Vec2{1, 0}));
  ASSERT_TRUE(CollideBoxCircle({{0, 0}, {2, 1}, 450}, {{-1.2f, 0}, 0.5f}, &m));
  EXPECT_EQ(m.normal, (Vec2{-1, 0}));  // 450 is 90: the 1-unit half extent now lies along x
}

TEST(CollideBoxCircleTest, RotatedBoxUsesItsOwnFaces) {
  Manifold m;
  OrientedBox diamond{{0, 0}, {1, 1}, 45};
  Vec2 axis{kHalfRoot2, kHalfRoot2};
  ASSERT_TRUE(CollideBoxCircle(diamond, {axis * 1.5f, 0.6f}, &m));
  ExpectVec(m.normal, axis, "normal");
  ExpectVec(m.points[0], axis, "point");
  EXPECT_NEAR(m.depth, 0.1f, kGeometryTol);

  // Straight above the diamond the nearest part is its top corner.
  ASSERT_TRUE(CollideBoxCircle(diamond, {{0, std::sqrt(2.0f) + 0.4f}, 0.5f}, &m));
  ExpectVec(m.normal, {0, 1}, "corner normal");
  ExpectVec(m.points[0], {0, std::sqrt(2.0f)}, "corner point");
  EXPECT_FALSE(CollideBoxCircle(diamond, {{0, std::sqrt(2.0f) + 0.6f}, 0.5f}, &m));
}

TEST(CollideBoxCircleTest, DegenerateBoxesAreValid) {
  Manifold m;
  // A box of no size is a point.
  ASSERT_TRUE(CollideBoxCircle({{0, 0}, {0, 0}, 0}, {{0.3f, 0.4f}, 0.6f}, &m));
  ExpectVec(m.normal, {0.6f, 0.8f}, "normal");
  ExpectVec(m.points[0], {0, 0}, "point");
  // A segment.
  ASSERT_TRUE(CollideBoxCircle({{0, 0}, {3, 0}, 0}, {{1, -0.4f}, 0.5f}, &m));
  ExpectVec(m.normal, {0, -1}, "segment normal");
  // Negative extents are magnitudes.
  ASSERT_TRUE(CollideBoxCircle({{0, 0}, {-2, -1}, 0}, {{2.3f, 0.2f}, 0.5f}, &m));
  ExpectVec(m.normal, {1, 0}, "mirrored normal");
}

TEST(CollideBoxCircleTest, LargeCoordinatesKeepTheirPrecision) {
  Manifold m;
  ASSERT_TRUE(CollideBoxCircle({{100000, 100000}, {2, 1}, 0}, {{100002.25f, 100000}, 0.5f}, &m));
  ExpectVec(m.normal, {1, 0}, "normal");
  EXPECT_NEAR(m.depth, 0.25f, 1e-2f);
}

TEST(CollideBoxCircleTest, NonFiniteInputNeverTouches) {
  Manifold m = Stale();
  EXPECT_FALSE(CollideBoxCircle({{0, 0}, {kInf, 1}, 0}, {{0, 0}, 1}, &m));
  ExpectEmpty(m);
  EXPECT_FALSE(CollideBoxCircle({{0, 0}, {1, 1}, kNaN}, {{0, 0}, 1}, &m));
  EXPECT_FALSE(CollideBoxCircle({{0, 0}, {1, 1}, 0}, {{0, 0}, kNaN}, &m));
}

// ---- Two boxes ----

bool SamePoints(const Manifold& a, const Manifold& b) {
  if (a.pointCount != b.pointCount) return false;
  auto near = [](Vec2 p, Vec2 q) { return std::fabs(p.x - q.x) < kGeometryTol && std::fabs(p.y - q.y) < kGeometryTol; };
  if (a.pointCount == 1) return near(a.points[0], b.points[0]);
  return (near(a.points[0], b.points[0]) && near(a.points[1], b.points[1])) ||
         (near(a.points[0], b.points[1]) && near(a.points[1], b.points[0]));
}

TEST(CollideBoxesTest, SideOverlapGivesTwoClippedPoints) {
  OrientedBox a{{0, 0}, {1, 1}, 0}, b{{1.5f, 0.2f}, {1, 1}, 0};
  Manifold m;
  ASSERT_TRUE(CollideBoxes(a, b, &m));
  ExpectVec(m.normal, {1, 0}, "normal");
  EXPECT_NEAR(m.depth, 0.5f, kGeometryTol);
  ASSERT_EQ(m.pointCount, 2);
  Manifold expected;
  expected.pointCount = 2;
  expected.points[0] = {0.75f, 1.0f};
  expected.points[1] = {0.75f, -0.8f};
  EXPECT_TRUE(SamePoints(m, expected))
      << m.points[0].x << "," << m.points[0].y << " " << m.points[1].x << "," << m.points[1].y;

  Manifold swapped;
  ASSERT_TRUE(CollideBoxes(b, a, &swapped));
  ExpectVec(swapped.normal, {-1, 0}, "swapped normal");
  EXPECT_TRUE(SamePoints(m, swapped));
}

TEST(CollideBoxesTest, CornerIntoAFaceGivesOnePoint) {
  OrientedBox floor{{0, 0}, {1, 1}, 0};
  OrientedBox diamond{{0, 1 + std::sqrt(2.0f) - 0.1f}, {1, 1}, 45};
  Manifold m;
  ASSERT_TRUE(CollideBoxes(floor, diamond, &m));
  ExpectVec(m.normal, {0, 1}, "normal");
  EXPECT_NEAR(m.depth, 0.1f, kGeometryTol);
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.points[0], {0, 0.95f}, "point");

  Manifold swapped;
  ASSERT_TRUE(CollideBoxes(diamond, floor, &swapped));
  ExpectVec(swapped.normal, {0, -1}, "swapped normal");
  EXPECT_TRUE(SamePoints(m, swapped));
}

TEST(CollideBoxesTest, SeparatedTouchingAndCoincident) {
  Manifold m = Stale();
  EXPECT_FALSE(CollideBoxes({{0, 0}, {1, 1}, 0}, {{2.01f, 0}, {1, 1}, 0}, &m));
  ExpectEmpty(m);
  // A diamond reaches out to its corner, 1.414 from its centre.
  EXPECT_TRUE(CollideBoxes({{0, 0}, {1, 1}, 45}, {{2.4f, 0}, {1, 1}, 0}, nullptr));
  EXPECT_FALSE(CollideBoxes({{0, 0}, {1, 1}, 45}, {{2.45f, 0}, {1, 1}, 0}, nullptr));

  ASSERT_TRUE(CollideBoxes({{0, 0}, {1, 1}, 0}, {{2, 0}, {1, 1}, 0}, &m));
  EXPECT_NEAR(m.depth, 0, kGeometryTol);
  ExpectVec(m.normal, {1, 0}, "touching normal");

  // Coincident squares tie on every axis and go up; oblong ones take their thin axis.
  ASSERT_TRUE(CollideBoxes({{5, 5}, {1, 1}, 0}, {{5, 5}, {1, 1}, 0}, &m));
  ExpectVec(m.normal, {0, 1}, "coincident normal");
  EXPECT_NEAR(m.depth, 2, kGeometryTol);
  ASSERT_TRUE(CollideBoxes({{5, 5}, {1, 2}, 0}, {{5, 5}, {1, 2}, 0}, &m));
  ExpectVec(m.normal, {1, 0}, "coincident oblong normal");
}

TEST(CollideBoxesTest, DegenerateAndNonFiniteBoxes) {
  Manifold m;
  ASSERT_TRUE(CollideBoxes({{0, 0}, {1, 1}, 0}, {{0.2f, 0.9f}, {0, 0}, 0}, &m));  // a point inside
  ExpectVec(m.normal, {0, 1}, "normal");
  EXPECT_NEAR(m.depth, 0.1f, kGeometryTol);
  EXPECT_GE(m.pointCount, 1);
  ExpectVec(m.points[0], {0.2f, 0.95f}, "point");

  m = Stale();
  EXPECT_FALSE(CollideBoxes({{0, 0}, {1, 1}, 0}, {{kNaN, 0}, {1, 1}, 0}, &m));
  ExpectEmpty(m);
  EXPECT_FALSE(CollideBoxes({{0, 0}, {1, kInf}, 0}, {{0, 0}, {1, 1}, 0}, nullptr));
}

}  // namespace
