#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Math.h"

namespace engine {

// What one frame asks the back end to draw, in order. Kept for one frame so
// that a frame showing exactly what the screen already shows (an idle title,
// a paused stage) costs no drawing and no present.
class FrameRecord {
 public:
  struct ClipPush {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipPush&) const = default;
  };
  struct ClipPop {
    bool operator==(const ClipPop&) const = default;
  };
  using Step = std::variant<ImageDrawCommand, TextDrawCommand, ClipPush, ClipPop>;

  void Begin(Color clear, int pixelWidth, int pixelHeight);
  void Add(Step step) { steps_.push_back(std::move(step)); }
  // The same, made in place (no variant to move, which GCC 12 cannot see
  // through when it inlines a whole unity source).
  void AddImage(ImageDrawCommand cmd) { steps_.emplace_back(std::in_place_type<ImageDrawCommand>, std::move(cmd)); }
  void AddText(TextDrawCommand cmd) { steps_.emplace_back(std::in_place_type<TextDrawCommand>, std::move(cmd)); }
  void AddPushClip(float x, float y, float w, float h) {
    ClipPush& clip = std::get<ClipPush>(steps_.emplace_back(std::in_place_type<ClipPush>));
    clip.x = x;
    clip.y = y;
    clip.w = w;
    clip.h = h;
  }
  void AddPopClip() { steps_.emplace_back(std::in_place_type<ClipPop>); }

  // Draws the whole frame through the back end and presents it.
  void Replay(RenderBackend& backend) const;
  // Repaints only `areas` of the screen with this frame, and presents it.
  void ReplayAreas(RenderBackend& backend, const std::vector<PixelRect>& areas) const;

  bool operator==(const FrameRecord& other) const {
    return clear_ == other.clear_ && width_ == other.width_ && height_ == other.height_ &&
           steps_ == other.steps_;
  }
  const std::vector<Step>& Steps() const { return steps_; }
  void ReplaceStep(size_t index, const Step& step) { steps_[index] = step; }
  // Forgets what the last unclipped opaque quad over the whole frame hides
  // (the stage map under the title), so that it is neither compared with
  // the screen nor handed to the back end.
  void DropCovered();
  Color ClearColor() const { return clear_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Draw(RenderBackend& backend) const;  // every step, then the present

  Color clear_;
  int width_ = 0, height_ = 0;
  std::vector<Step> steps_;
};

}  // namespace engine
