#pragma once

// Which size of an SVG picture to draw with, shared by both back ends: a
// size held for two frames is rasterised exactly (copied without scaling:
// the cheapest and sharpest); sizes that change every frame (a popup
// growing) make do with a bucket, or with a cached size a little larger;
// past the frame's rasterising budget, with the nearest size there is.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/common/LruCache.h"
#include "engine/backend/common/SvgSize.h"
#include "engine/core/Math.h"

namespace engine::drawing {

// The widths a picture was drawn at in the last frame and in this one.
struct DrawnWidths {
  std::vector<int> before, now;
  long frame = -1;
};

// Rasterised sizes of pictures, keyed by (picture, width).
template <typename Entry>
using SizedCache = LruCache<std::pair<std::string, int>, Entry>;

// `rasterise(width)` makes and caches the picture at that width (nullptr
// when it cannot); `overBudget()` says whether this frame has rasterised
// its share. `standIn` is set when another size stands in for the exact one.
template <typename Entry, typename Rasterise, typename OverBudget>
Entry* PictureAtSize(SizedCache<Entry>& cache, const std::string& name, Vec2 native, float fullW, float fullH,
                     int maxWidth, int maxHeight, DrawnWidths& widths, long frame, Rasterise rasterise,
                     OverBudget overBudget, bool* standIn = nullptr) {
  // Stretched pictures take the larger of the two scales.
  float scale = std::max(fullW / native.x, fullH / native.y);
  float limit = std::min(float(maxWidth) / native.x, float(maxHeight) / native.y);
  scale = std::min(scale, limit);
  float needed = std::max(1.0f, native.x * scale);
  int largest = std::max(1, int(std::floor(native.x * limit)));
  int bucket = std::min(SizeBucket(needed), largest);
  int exact = std::min(int(std::lround(needed)), largest);
  if (Entry* cached = cache.Find({name, exact})) return cached;
  if (widths.frame != frame) {
    if (widths.frame == frame - 1)
      widths.before.swap(widths.now);
    else
      widths.before.clear();
    widths.now.clear();
    widths.frame = frame;
  }
  bool steady = std::find(widths.before.begin(), widths.before.end(), exact) != widths.before.end();
  if (std::find(widths.now.begin(), widths.now.end(), exact) == widths.now.end()) widths.now.push_back(exact);
  if (steady && !overBudget()) return rasterise(exact);
  auto standing = [&](int width) {
    if (standIn && width != exact) *standIn = true;
  };

  // A cached one a little larger serves as well.
  auto it = cache.LowerBound({name, bucket});
  if (it != cache.End() && it->first.first == name && it->first.second <= bucket * 3 / 2 + 8) {
    cache.Touch(it);
    standing(it->first.second);
    return &it->second.value;
  }
  if (overBudget()) {
    auto best = cache.End();
    for (auto at = cache.LowerBound({name, 0}); at != cache.End() && at->first.first == name; ++at)
      if (best == cache.End() || std::abs(at->first.second - bucket) < std::abs(best->first.second - bucket))
        best = at;
    if (best != cache.End()) {
      cache.Touch(best);
      standing(best->first.second);
      return &best->second.value;
    }
  }
  standing(bucket);
  return rasterise(bucket);
}

}  // namespace engine::drawing
