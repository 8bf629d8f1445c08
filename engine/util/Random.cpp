/*
 * Turns one Mersenne Twister's raw 32-bit outputs into ranges; the draws share that state, so
 * their order decides what each returns after a seed.
 */
#include "engine/util/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::Next() { return static_cast<uint32_t>(Generator()()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  // With span 10, 2^32 % 10 is 6, so limit is 4294967290 and the top six raw values are drawn
  // again.
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
