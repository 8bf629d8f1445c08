#pragma once

// Which size of an SVG picture to draw with, shared by both back ends: a
// size held for two frames is rasterised exactly (copied without scaling:
// the cheapest and sharpest); sizes that change every frame (a popup
// growing) make do with a bucket, or with a cached size a little larger;
// past the frame's rasterising budget, with the nearest size there is.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/common/LruCache.h"
#include "engine/backend/common/SvgSize.h"
#include "engine/core/Math.h"

namespace engine::drawing {

// What a w x h texture of 4-byte pixels takes: renderers pad its rows to
// 64 bytes and its height to 4 rows, and keep some 2 KB of their own for
// each (measured on llvmpipe; SDL's software renderer keeps less), which a
// small text or icon texture makes a good part of its size.
inline size_t TextureBytes(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  return (size_t(w) * 4 + 63) / 64 * 64 * ((size_t(h) + 3) / 4 * 4) + 2048;
}

// The widths a picture was drawn at in the last frame and in this one.
struct DrawnWidths {
  std::vector<int> before, now;
  long frame = -1;
};

// Rasterised sizes of pictures, keyed by (picture, width).
template <typename Entry>
using SizedCache = LruCache<std::pair<std::string, int>, Entry>;

// Once a picture has its exact width, the larger ones that stood in for it
// while it changed size (a bucket, often as large again as the picture)
// only take room; those still drawn at their own width stay.
template <typename Entry>
void DropStandIns(SizedCache<Entry>& cache, const std::string& name, int exact, int bucket,
                  const DrawnWidths& widths) {
  std::vector<int> standIns;
  for (auto at = cache.LowerBound({name, exact + 1});
       at != cache.End() && at->first.first == name && at->first.second <= bucket * 3 / 2 + 8; ++at) {
    int w = at->first.second;
    if (std::find(widths.now.begin(), widths.now.end(), w) == widths.now.end() &&
        std::find(widths.before.begin(), widths.before.end(), w) == widths.before.end())
      standIns.push_back(w);
  }
  for (int w : standIns) cache.Erase({name, w});
}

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
  if (steady && !overBudget()) {
    Entry* made = rasterise(exact);
    if (made) DropStandIns(cache, name, exact, bucket, widths);
    return made;
  }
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

// The part of a large picture that lands in the frame, when the rest of it
// (a backdrop stretched far past every edge) would be most of what is
// rasterised. The part is whole pixels of the picture rasterised at its
// exact size, so its pixels are those of the whole picture; it is grown to
// sixteenths of the picture, so a picture that moves a little keeps its
// part and the frame's edges stay covered.
struct FramePart {
  int width = 0, height = 0;                        // the whole picture's pixels
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;               // the part, in those pixels
  float left = 0, top = 0, drawnW = 0, drawnH = 0;  // where the drawn part lands, frame pixels
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;             // the drawn part within the part
  // The part in the picture's own units.
  Rect In(Vec2 native) const {
    float perPixel = native.x / float(width);
    return {float(x0) * perPixel, float(y0) * perPixel, float(x1 - x0) * perPixel, float(y1 - y0) * perPixel};
  }
};

// Pictures rasterised to fewer pixels than this are rasterised whole.
inline constexpr long kPartFromPixels = 1l << 19;

// `left`, `top`, `width`, `height`: where the picture's drawn part (u0..u1,
// v0..v1 of it) lands. Nothing when the picture is small, or when the part
// would be more than half of it.
inline std::optional<FramePart> PartInFrame(Vec2 native, float left, float top, float width, float height,
                                            float u0, float u1, float v0, float v1, int frameW, int frameH,
                                            int maxWidth, int maxHeight) {
  if (!(native.x > 0) || !(native.y > 0) || !(u1 > u0) || !(v1 > v0) || frameW <= 0 || frameH <= 0)
    return std::nullopt;
  float fullW = width / (u1 - u0), fullH = height / (v1 - v0);
  // The exact size PictureAtSize would rasterise it at.
  float scale = std::max(fullW / native.x, fullH / native.y);
  float limit = std::min(float(maxWidth) / native.x, float(maxHeight) / native.y);
  scale = std::min(scale, limit);
  if (!std::isfinite(scale)) return std::nullopt;
  FramePart part;
  part.width = std::min(int(std::lround(std::max(1.0f, native.x * scale))),
                        std::max(1, int(std::floor(native.x * limit))));
  part.height = std::max(1, int(std::lround(float(part.width) * native.y / native.x)));
  if (long(part.width) * part.height < kPartFromPixels) return std::nullopt;
  float originX = left - u0 * fullW, originY = top - v0 * fullH;
  auto span = [](float from, float to, int pixels, int& first, int& last) {
    first = std::clamp(int(std::floor(from * 16)), 0, 16) * pixels / 16;
    last = (std::clamp(int(std::ceil(to * 16)), 0, 16) * pixels + 15) / 16;
    return last > first;
  };
  if (!span(-originX / fullW, (float(frameW) - originX) / fullW, part.width, part.x0, part.x1) ||
      !span(-originY / fullH, (float(frameH) - originY) / fullH, part.height, part.y0, part.y1))
    return std::nullopt;
  if (long(part.x1 - part.x0) * (part.y1 - part.y0) * 2 > long(part.width) * part.height) return std::nullopt;
  // The drawn part, cut to the part.
  float p0 = float(part.x0) / float(part.width), p1 = float(part.x1) / float(part.width);
  float q0 = float(part.y0) / float(part.height), q1 = float(part.y1) / float(part.height);
  float a0 = std::max(u0, p0), a1 = std::min(u1, p1), b0 = std::max(v0, q0), b1 = std::min(v1, q1);
  if (!(a1 > a0) || !(b1 > b0)) return std::nullopt;
  part.left = originX + a0 * fullW;
  part.top = originY + b0 * fullH;
  part.drawnW = (a1 - a0) * fullW;
  part.drawnH = (b1 - b0) * fullH;
  part.u0 = (a0 - p0) / (p1 - p0);
  part.u1 = (a1 - p0) / (p1 - p0);
  part.v0 = (b0 - q0) / (q1 - q0);
  part.v1 = (b1 - q0) / (q1 - q0);
  return part;
}

}  // namespace engine::drawing
