/*
 * Checks the game's seeded random numbers: the same seed repeats the same sequence, integer ranges
 * leave out their top, and float ranges may include both ends. The generator is shared static
 * state, so tests whose outcome depends on the sequence seed it first. Tests of empty or reversed
 * ranges skip that, as their expectations hold for any state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/util/Random.h"

namespace {

using engine::Random;

std::vector<int> Draw(int count, int lo, int hi) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::Range(lo, hi));
  return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbers) {
  Random::Seed(1234);
  std::vector<int> first = Draw(50, 0, 100);
  // The float is drawn after the integers, so it matches only if both runs have used up the same
  // amount of the sequence.
  float f1 = Random::Range(-1.0f, 1.0f);
  Random::Seed(1234);
  std::vector<int> second = Draw(50, 0, 100);
  float f2 = Random::Range(-1.0f, 1.0f);
  EXPECT_EQ(first, second);
  EXPECT_EQ(f1, f2);

  Random::Seed(1235);
  EXPECT_NE(Draw(50, 0, 100), first);
}

// The mapping is our own, so a seed must give these numbers with every
// standard library (saved replays depend on it).
TEST(RandomTest, ASeedGivesTheSameNumbersEverywhere) {
  Random::Seed(7);
  std::vector<int> expected = Draw(8, 0, 1000);
  Random::Seed(7);
  std::mt19937 reference(7);
  // Repeats the mapping by hand. Raw values from 4294967000 up are drawn again, because that last
  // partial block of 296 values would favour the results 0 to 295.
  for (int v : expected) {
    uint32_t raw;
    do {
      raw = reference();
    } while (raw >= 4294967000u);  // 2^32 - (2^32 mod 1000)
    EXPECT_EQ(v, static_cast<int>(raw % 1000));
  }
}

TEST(RandomTest, IntegerRangeExcludesItsTopAndReachesBothEnds) {
  Random::Seed(99);
  std::set<int> seen;
  for (int v : Draw(2000, -3, 4)) {
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  // A range one wide, 5 up to but not including 6, leaves 5 as the sole result.
  for (int v : Draw(100, 5, 6)) EXPECT_EQ(v, 5);
}

TEST(RandomTest, IntegerRangeIsRoughlyEven) {
  Random::Seed(2024);
  int counts[4] = {};
  for (int v : Draw(40000, 0, 4)) ++counts[v];
  // With 10000 expected a bucket, the standard deviation is about 87, so 500 is a wide margin.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(RandomTest, EmptyOrInvertedIntegerRangeGivesItsMinimum) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(10, -10), 10);
}

TEST(RandomTest, TheWidestIntegerRangeDoesNotOverflow) {
  Random::Seed(3);
  bool negative = false, positive = false;
  // The width of this range is 2^32 - 1, which does not fit in a signed int.
  for (int v : Draw(200, INT_MIN, INT_MAX)) {
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomTest, FloatRangeStaysWithinItsInclusiveBounds) {
  Random::Seed(5);
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float lo = 1, hi = -1;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Range(-0.02f, 0.02f);
    EXPECT_GE(v, -0.02f);
    EXPECT_LE(v, 0.02f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, -0.019f);
  EXPECT_GT(hi, 0.019f);
  for (int i = 0; i < 100; ++i) {
    float v = Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

TEST(RandomTest, EmptyFloatRangeGivesItsValue) {
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  float v = Random::Range(1.0f, -1.0f);  // reversed bounds still lie between them
  EXPECT_GE(v, -1.0f);
  EXPECT_LE(v, 1.0f);
}

}  // namespace
