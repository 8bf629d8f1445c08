#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game. The mapping from the generator's raw
// output to ranges is our own, so a seed gives the same numbers with every
// standard library (distributions differ between them).
class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  static float Value();

 private:
  static uint32_t Next();
  static std::mt19937& Generator();
};

}  // namespace engine
