#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Filtering and whole-pixel snapping reach about a pixel past a draw.
constexpr float kMargin = 2;
// More of the screen than this changed: drawing it all costs no more.
constexpr double kMostOfTheScreen = 0.6;
constexpr size_t kMaxAreas = 16;

int Whole(float v) { return static_cast<int>(std::lround(v)); }
int Byte(float v) { return Whole(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
bool SameBytes(const Color& a, const Color& b) {
  return Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b) && Byte(a.a) == Byte(b.a);
}
// The turn that moves a box's corners by half a pixel, the step the software
// renderer keeps turned pictures at: a finer turn changes no pixel there.
int TurnSteps(float angle, float w, float h) {
  double corner = 0.5 * std::sqrt(double(w) * w + double(h) * h);
  double step = std::clamp(0.5 / std::max(corner, 1e-3) * 180.0 / 3.14159265358979323846, 0.5, 15.0);
  return static_cast<int>(std::lround(std::remainder(double(angle), 360.0) / step));
}
// The box's edges on whole pixels, and its turn to that step.
bool SameBox(PixelPoint ca, float wa, float ha, float angleA, PixelPoint cb, float wb, float hb, float angleB) {
  return Whole(ca.x - wa * 0.5f) == Whole(cb.x - wb * 0.5f) && Whole(ca.x + wa * 0.5f) == Whole(cb.x + wb * 0.5f) &&
         Whole(ca.y - ha * 0.5f) == Whole(cb.y - hb * 0.5f) && Whole(ca.y + ha * 0.5f) == Whole(cb.y + hb * 0.5f) &&
         TurnSteps(angleA, wa, ha) == TurnSteps(angleB, wb, hb);
}

PixelRect TurnedBox(PixelPoint center, float halfW, float halfH, float angleDegrees) {
  float a = std::fabs(std::fmod(angleDegrees, 360.0f));
  if (a == 90.0f || a == 270.0f) {
    std::swap(halfW, halfH);  // exactly, where cos would leave a crumb
  } else if (a != 0.0f && a != 180.0f) {
    float r = angleDegrees * 3.14159265f / 180.0f;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float w = halfW * c + halfH * s, h = halfW * s + halfH * c;
    halfW = w;
    halfH = h;
  }
  halfW += kMargin;
  halfH += kMargin;
  int x0 = static_cast<int>(std::floor(center.x - halfW)), y0 = static_cast<int>(std::floor(center.y - halfH));
  int x1 = static_cast<int>(std::ceil(center.x + halfW)), y1 = static_cast<int>(std::ceil(center.y + halfH));
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Overlapping, or so close that one area is cheaper than two.
bool Near(const PixelRect& a, const PixelRect& b) {
  constexpr int kGap = 8;
  return a.x <= b.x + b.w + kGap && b.x <= a.x + a.w + kGap && a.y <= b.y + b.h + kGap &&
         b.y <= a.y + a.h + kGap;
}

PixelRect ClipTo(const PixelRect& r, int width, int height) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool SameOnScreen(const FrameRecord::Step& a, const FrameRecord::Step& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<ImageDrawCommand>(&a)) {
    const auto& y = std::get<ImageDrawCommand>(b);
    // Fill amounts to a 4096th of the picture.
    auto part = [](float u) { return Whole(u * 4096.0f); };
    return x->picture == y.picture && x->flipX == y.flipX && SameBytes(x->color, y.color) &&
           part(x->u0) == part(y.u0) && part(x->u1) == part(y.u1) && part(x->v0) == part(y.v0) &&
           part(x->v1) == part(y.v1) && (x->width < 0) == (y.width < 0) && (x->height < 0) == (y.height < 0) &&
           SameBox(x->center, std::fabs(x->width), std::fabs(x->height), x->angleDegrees, y.center,
                   std::fabs(y.width), std::fabs(y.height), y.angleDegrees);
  }
  if (const auto* x = std::get_if<TextDrawCommand>(&a)) {
    const auto& y = std::get<TextDrawCommand>(b);
    // Sizes to half a pixel: text is laid out at whole font sizes.
    auto half = [](float v) { return Whole(v * 2.0f); };
    return x->text == y.text && x->bold == y.bold && x->language == y.language && x->alignH == y.alignH &&
           x->alignV == y.alignV && SameBytes(x->color, y.color) && SameBytes(x->outlineColor, y.outlineColor) &&
           half(x->fontPixels) == half(y.fontPixels) && half(x->outlinePixels) == half(y.outlinePixels) &&
           SameBox(x->center, x->width, x->height, x->angleDegrees, y.center, y.width, y.height, y.angleDegrees);
  }
  if (const auto* x = std::get_if<FrameRecord::ClipPush>(&a)) {
    // The back ends clip to the whole pixels a clip touches.
    const auto& y = std::get<FrameRecord::ClipPush>(b);
    auto lo = [](float v) { return static_cast<int>(std::floor(v)); };
    auto hi = [](float v) { return static_cast<int>(std::ceil(v)); };
    return lo(x->x) == lo(y.x) && lo(x->y) == lo(y.y) && hi(x->x + x->w) == hi(y.x + y.w) &&
           hi(x->y + x->h) == hi(y.y + y.h);
  }
  return true;  // clip pops
}

PixelRect BoundsOf(const FrameRecord::Step& step, int screenWidth) {
  if (const auto* image = std::get_if<ImageDrawCommand>(&step))
    return TurnedBox(image->center, std::fabs(image->width) * 0.5f, std::fabs(image->height) * 0.5f,
                     image->angleDegrees);
  if (const auto* text = std::get_if<TextDrawCommand>(&step)) {
    // Text shrinks to fit its box's width but a single line may stand taller
    // than its box; a box without a width lets the line run as long as it is.
    float outline = std::max(0.0f, text->outlinePixels);
    float halfW = text->width > 0 ? text->width * 0.5f : static_cast<float>(screenWidth);
    float halfH = std::max(text->height * 0.5f, text->fontPixels);
    return TurnedBox(text->center, halfW + outline, halfH + outline, text->angleDegrees);
  }
  return {};  // clips draw nothing
}

std::vector<PixelRect> MergeAreas(std::vector<PixelRect> areas, size_t maxAreas) {
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; }),
              areas.end());
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (Near(areas[i], areas[j])) {
          areas[i] = Union(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // Over the limit, the two whose union adds the fewest pixels become one,
  // until few enough are left.
  auto pixels = [](const PixelRect& r) { return double(r.w) * r.h; };
  while (areas.size() > std::max<size_t>(1, maxAreas)) {
    size_t bestI = 0, bestJ = 1;
    double bestCost = -1;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        double cost = pixels(Union(areas[i], areas[j])) - pixels(areas[i]) - pixels(areas[j]);
        if (bestCost < 0 || cost < bestCost) {
          bestCost = cost;
          bestI = i;
          bestJ = j;
        }
      }
    areas[bestI] = Union(areas[bestI], areas[bestJ]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
  return areas;
}

namespace {

// Whether two draws are the same thing drawn again, perhaps moved: the
// same picture, a text, or a clip on the same pixels.
bool SameSlot(const FrameRecord::Step& a, const FrameRecord::Step& b) {
  if (a.index() != b.index()) return false;
  if (const auto* image = std::get_if<ImageDrawCommand>(&a))
    return image->picture == std::get<ImageDrawCommand>(b).picture;
  if (std::holds_alternative<TextDrawCommand>(a)) return true;
  return SameOnScreen(a, b);  // a clip that moved changes all it holds
}

// Whether the back end may draw the new one from another raster, which it
// settles over the next frames: a picture at another size, another text or
// font size. A draw that only moved, turned or changed colour needs no
// settling.
bool MayChangeRaster(const FrameRecord::Step& a, const FrameRecord::Step& b) {
  if (a.index() != b.index()) return true;
  if (const auto* x = std::get_if<ImageDrawCommand>(&a)) {
    const auto& y = std::get<ImageDrawCommand>(b);
    auto full = [](float size, float from, float to) { return Whole(std::fabs(size) / std::max(to - from, 1e-6f)); };
    return x->picture != y.picture || full(x->width, x->u0, x->u1) != full(y.width, y.u0, y.u1) ||
           full(x->height, x->v0, x->v1) != full(y.height, y.v0, y.v1);
  }
  if (const auto* x = std::get_if<TextDrawCommand>(&a)) {
    const auto& y = std::get<TextDrawCommand>(b);
    return x->text != y.text || x->bold != y.bold || x->language != y.language || x->fontPixels != y.fontPixels ||
           x->outlinePixels != y.outlinePixels || x->width != y.width || x->height != y.height;
  }
  return false;
}

bool IsClip(const FrameRecord::Step& s) {
  return std::holds_alternative<FrameRecord::ClipPush>(s) || std::holds_alternative<FrameRecord::ClipPop>(s);
}

}  // namespace

std::optional<std::vector<PixelRect>> FrameDamage::Areas(const FrameRecord& shown, const FrameRecord& now,
                                                         bool settle) {
  const auto& before = shown.Steps();
  const auto& steps = now.Steps();
  if (!(shown.ClearColor() == now.ClearColor()) || shown.Width() != now.Width() || shown.Height() != now.Height() ||
      before.empty() != steps.empty()) {
    calm_.assign(steps.size(), 0);
    return std::nullopt;
  }
  // Draws that came or went (a spark, a trail's points) sit between a run
  // of draws that match from the start and one that matches from the end.
  size_t n = std::min(before.size(), steps.size());
  size_t head = 0;
  while (head < n && SameSlot(before[head], steps[head])) ++head;
  size_t tail = 0;
  while (tail < n - head && SameSlot(before[before.size() - 1 - tail], steps[steps.size() - 1 - tail])) ++tail;
  size_t oldMiddleEnd = before.size() - tail, newMiddleEnd = steps.size() - tail;

  std::vector<int> calm(steps.size(), 0);
  std::vector<PixelRect> areas;
  nearlySame_.clear();
  bool clipInMiddle = false;
  for (size_t i = head; i < oldMiddleEnd; ++i) {
    clipInMiddle = clipInMiddle || IsClip(before[i]);
    areas.push_back(BoundsOf(before[i], now.Width()));
  }
  for (size_t i = head; i < newMiddleEnd; ++i) {
    clipInMiddle = clipInMiddle || IsClip(steps[i]);
    areas.push_back(BoundsOf(steps[i], now.Width()));
  }
  if (clipInMiddle) {
    calm_ = std::move(calm);
    return std::nullopt;
  }
  // The matched draws: each against its counterpart, and still settling
  // for a few frames after it last changed.
  auto match = [&](size_t oldIndex, size_t newIndex) {
    int age = oldIndex < calm_.size() ? calm_[oldIndex] : 0;
    if (!SameOnScreen(before[oldIndex], steps[newIndex])) {
      areas.push_back(BoundsOf(before[oldIndex], now.Width()));
      areas.push_back(BoundsOf(steps[newIndex], now.Width()));
      if (MayChangeRaster(before[oldIndex], steps[newIndex])) age = 0;
    } else {
      if (before[oldIndex] != steps[newIndex]) nearlySame_.emplace_back(oldIndex, newIndex);
      if (age < kSettleFrames) {
        if (settle) areas.push_back(BoundsOf(steps[newIndex], now.Width()));
        ++age;
      }
    }
    calm[newIndex] = age;
  };
  for (size_t i = 0; i < head; ++i) match(i, i);
  for (size_t k = 0; k < tail; ++k) match(oldMiddleEnd + k, newMiddleEnd + k);
  calm_.swap(calm);

  for (PixelRect& r : areas) r = ClipTo(r, now.Width(), now.Height());
  areas = MergeAreas(std::move(areas), kMaxAreas);
  double covered = 0;
  for (const PixelRect& r : areas) covered += double(r.w) * r.h;
  if (covered > kMostOfTheScreen * double(now.Width()) * now.Height()) return std::nullopt;
  return areas;
}

void FrameDamage::KeepShownDraws(const FrameRecord& shown, FrameRecord& now) const {
  for (const auto& [oldIndex, newIndex] : nearlySame_) {
    if (oldIndex < shown.Steps().size() && newIndex < now.Steps().size())
      now.ReplaceStep(newIndex, shown.Steps()[oldIndex]);
  }
}

}  // namespace engine
