/*
 * Keeps a queue of aged positions, newest at the front, and draws it as a chain of rotated quads.
 * LateUpdate passes the frame time to Advance, which ages, expires and records points; Draw only
 * reads them and puts the object's live position in front while emitting. Age over time_ sets both
 * width and colour.
 */
#include "engine/render/Trail.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float LocalToWorldScale(const Object& o) {
  Vec2 s = o.WorldScale();
  return std::fabs(s.x);
}

}  // namespace

Trail::Trail() { SetRaycastTarget(false); }

float Trail::WidthAt(float t) const { return Lerp(startWidth_, endWidth_, Clamp01(t)); }

Color Trail::ColorAt(float t) const {
  t = Clamp01(t);
  return {Lerp(startColor_.r, endColor_.r, t), Lerp(startColor_.g, endColor_.g, t),
          Lerp(startColor_.b, endColor_.b, t), Lerp(startColor_.a, endColor_.a, t)};
}

void Trail::Advance(float seconds) {
  if (time_ <= 0) {
    points_.clear();
    return;
  }
  float dt = seconds * (speedSource_ ? speedSource_() : 1.0f);
  // A zero or negative step leaves the ages alone, so they never shrink. The deque therefore stays
  // ordered with the oldest at the back, and expiry need look only there.
  if (dt > 0)
    for (Point& p : points_) p.age += dt;
  while (!points_.empty() && points_.back().age >= time_) points_.pop_back();
  if (!emitting_) return;
  Vec2 here = GetObject().WorldPosition().xy();
  // The default 2 local units at a world scale of 3 ask for 6 world units of movement.
  float minDistance = minVertexDistance_ * LocalToWorldScale(GetObject());
  if (points_.empty() || Distance(here, points_.front().position) >= minDistance) {
    points_.push_front({here, 0});
    if (points_.size() > kMaxPoints) points_.pop_back();
  }
}

void Trail::OnEnable() { points_.clear(); }

void Trail::LateUpdate() { Advance(GetWorld().GetTime().DeltaTime()); }

void Trail::Draw(DrawContext& context) const {
  Color tint = GetColor();
  if (tint.a <= 0 || time_ <= 0 || points_.empty()) return;
  // The head follows the object while it still emits.
  std::vector<Point> chain;
  chain.reserve(points_.size() + 1);
  if (emitting_) chain.push_back({GetObject().WorldPosition().xy(), 0});
  chain.insert(chain.end(), points_.begin(), points_.end());
  if (chain.size() < 2) return;

  const ViewportMapping& mapping = context.Mapping();
  float ppu = mapping.PixelsPerWorldUnit();
  float widthScale = LocalToWorldScale(GetObject()) * ppu;
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    const Point& a = chain[i];
    const Point& b = chain[i + 1];
    Vec2 d = b.position - a.position;
    float length = d.Length();
    // Coincident points give no direction, and length is a divisor below.
    if (length < 1e-6f) continue;
    // Mean age of the two ends: 0.05 and 0.10 s out of 0.25 give t = 0.3, so a width running from
    // 20 to 0 is 14 here.
    float t = (a.age + b.age) * 0.5f / time_;
    float width = WidthAt(t) * widthScale;
    Color color = Multiply(ColorAt(t), tint);
    if (width <= 0 || color.a <= 0) continue;
    ImageDrawCommand cmd;
    cmd.picture = picture_;
    cmd.color = color;
    // A little longer towards the head so that neighbouring quads meet
    // without a seam; the overlap stays under a pixel.
    float overlap = kSeamOverlapPixels / ppu;
    Vec2 forward = d / length;
    // d points to the tail, so the shift moves the centre half an overlap headwards; with the
    // longer width the tail end stays at b.
    cmd.center = mapping.ToPixels((a.position + b.position - forward * overlap) * 0.5f);
    cmd.width = length * ppu + kSeamOverlapPixels;
    cmd.height = width;
    // The back end turns clockwise on screen; world angles run counter-clockwise.
    cmd.angleDegrees = -std::atan2(d.y, d.x) * kRadToDeg;
    context.DrawImage(std::move(cmd));
  }
}

}  // namespace engine
