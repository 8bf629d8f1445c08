#pragma once

#include <cstdint>
#include <initializer_list>

namespace stagetools {

// The generator's own random numbers (SplitMix64): integer arithmetic only,
// so the same seed gives the same stages with every compiler and library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  // A stream for one purpose, mixed from a seed and a few numbers (stage,
  // variant, ...), independent of how much any other stream was used.
  static Rng For(uint64_t seed, std::initializer_list<uint64_t> parts) {
    Rng mix(seed);
    uint64_t s = mix.Next();
    for (uint64_t p : parts) {
      mix.state_ ^= p + 0x9e3779b97f4a7c15ULL + (s << 6) + (s >> 2);
      s = mix.Next();
    }
    return Rng(s);
  }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi]; lo when the range is empty.
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
  }
  // True with `percent` chances in 100.
  bool Chance(int percent) { return Range(0, 99) < percent; }

 private:
  uint64_t state_;
};

}  // namespace stagetools
