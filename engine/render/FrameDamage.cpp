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
constexpr size_t kMaxAreas = 8;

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
  if (areas.size() > maxAreas) {
    PixelRect all = areas.front();
    for (const PixelRect& r : areas) all = Union(all, r);
    areas = {all};
  }
  return areas;
}

std::optional<std::vector<PixelRect>> FrameDamage::Areas(const FrameRecord& shown, const FrameRecord& now) {
  const auto& before = shown.Steps();
  const auto& steps = now.Steps();
  bool sameShape = shown.ClearColor() == now.ClearColor() && shown.Width() == now.Width() &&
                   shown.Height() == now.Height() && before.size() == steps.size();
  for (size_t i = 0; sameShape && i < steps.size(); ++i) {
    // A clip that moved changes what everything inside it shows.
    sameShape = before[i].index() == steps[i].index() &&
                (std::holds_alternative<ImageDrawCommand>(steps[i]) ||
                 std::holds_alternative<TextDrawCommand>(steps[i]) || before[i] == steps[i]);
  }
  if (!sameShape) {
    calm_.assign(steps.size(), 0);
    return std::nullopt;
  }
  calm_.resize(steps.size(), 0);
  std::vector<PixelRect> areas;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (before[i] != steps[i]) {
      areas.push_back(BoundsOf(before[i], now.Width()));
      areas.push_back(BoundsOf(steps[i], now.Width()));
      calm_[i] = 0;
    } else if (calm_[i] < kSettleFrames) {
      areas.push_back(BoundsOf(steps[i], now.Width()));
      ++calm_[i];
    }
  }
  for (PixelRect& r : areas) r = ClipTo(r, now.Width(), now.Height());
  areas = MergeAreas(std::move(areas), kMaxAreas);
  double covered = 0;
  for (const PixelRect& r : areas) covered += double(r.w) * r.h;
  if (covered > kMostOfTheScreen * double(now.Width()) * now.Height()) return std::nullopt;
  return areas;
}

}  // namespace engine
