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
// same picture, a text, or the very same clip.
bool SameSlot(const FrameRecord::Step& a, const FrameRecord::Step& b) {
  if (a.index() != b.index()) return false;
  if (const auto* image = std::get_if<ImageDrawCommand>(&a))
    return image->picture == std::get<ImageDrawCommand>(b).picture;
  if (std::holds_alternative<TextDrawCommand>(a)) return true;
  return a == b;  // a clip that moved changes all it holds
}

bool IsClip(const FrameRecord::Step& s) {
  return std::holds_alternative<FrameRecord::ClipPush>(s) || std::holds_alternative<FrameRecord::ClipPop>(s);
}

}  // namespace

std::optional<std::vector<PixelRect>> FrameDamage::Areas(const FrameRecord& shown, const FrameRecord& now) {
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
    if (before[oldIndex] != steps[newIndex]) {
      areas.push_back(BoundsOf(before[oldIndex], now.Width()));
      areas.push_back(BoundsOf(steps[newIndex], now.Width()));
      age = 0;
    } else if (age < kSettleFrames) {
      areas.push_back(BoundsOf(steps[newIndex], now.Width()));
      ++age;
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

}  // namespace engine
