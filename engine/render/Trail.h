#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/render/Graphic.h"

namespace engine {

// Draws where its object has been over the last Time() seconds: a chain of
// quads from the object's current position back to the oldest point, each
// narrower and more faded than the one before. Widths are in the object's
// local units (scaled to the world by the object's world scale); colours
// run from StartColor at the head to EndColor at the tail, both multiplied
// by the graphic's colour. Points are recorded in LateUpdate, after
// everything has moved; they age by the scaled frame time, times the speed
// source (if set). Re-enabling the trail forgets the old points, so that it
// never draws a streak across a jump.
class Trail : public Graphic {
 public:
  struct Point {
    Vec2 position;  // world units
    float age = 0;  // seconds
  };

  Trail();

  float Time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float w) { startWidth_ = w < 0 ? 0 : w; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float w) { endWidth_ = w < 0 ? 0 : w; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color c) { endColor_ = c; }
  // Empty draws solid quads.
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string picture) { picture_ = std::move(picture); }
  // A new point is recorded once the object has moved this far (local units).
  float MinVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d < 0 ? 0 : d; }
  // Off: records nothing new; the points there are still fade out.
  bool Emitting() const { return emitting_; }
  void SetEmitting(bool v) { emitting_ = v; }
  void SetSpeedSource(std::function<float()> source) { speedSource_ = std::move(source); }

  // Forgets every point.
  void Clear() { points_.clear(); }
  // Recorded points, newest first (the head, the object itself, is not among them).
  const std::deque<Point>& Points() const { return points_; }
  // Ages the points by `seconds` and records the object's position.
  void Advance(float seconds);

  void Draw(DrawContext& context) const override;

  static constexpr size_t kMaxPoints = 256;
  // Each quad reaches this far into the next one towards the head, so that
  // the chain shows no seams.
  static constexpr float kSeamOverlapPixels = 0.75f;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float WidthAt(float t) const;  // t: 0 at the head, 1 at the tail
  Color ColorAt(float t) const;

  float time_ = 0.25f;
  float startWidth_ = 20;
  float endWidth_ = 0;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White().WithAlpha(0);
  std::string picture_;
  float minVertexDistance_ = 2;
  bool emitting_ = true;
  std::function<float()> speedSource_;
  std::deque<Point> points_;
};

}  // namespace engine
