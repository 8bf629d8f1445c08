/*
 * Stores a frame as a list of draw steps and plays it back into a back end. Begin resets the list,
 * steps are appended in paint order, and DropCovered may then trim the front. Both replay calls
 * run the same steps and differ only in how the back end's frame is opened.
 */
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cstddef>

#include "engine/backend/common/DrawQueue.h"

namespace engine {

void FrameRecord::Begin(Color clear, int pixelWidth, int pixelHeight) {
  clear_ = clear;
  width_ = pixelWidth;
  height_ = pixelHeight;
  steps_.clear();
}

void FrameRecord::Replay(RenderBackend& backend) const {
  backend.BeginFrame(clear_);
  Draw(backend);
}

void FrameRecord::DropCovered() {
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (std::holds_alternative<ClipPush>(steps_[i])) ++depth;
    if (std::holds_alternative<ClipPop>(steps_[i])) depth = std::max(0, depth - 1);
    const auto* image = std::get_if<ImageDrawCommand>(&steps_[i]);
    // Only an image outside every clip may become the new start, so the steps erased before it
    // hold no push whose pop is kept. With none found, start stays 0 and the erase removes
    // nothing.
    if (image && depth == 0 && drawing::CoversFrame(*image, width_, height_)) start = i;
  }
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(start));
}

void FrameRecord::ReplayAreas(RenderBackend& backend, const std::vector<PixelRect>& areas) const {
  backend.BeginFrameAreas(clear_, areas);
  Draw(backend);
}

void FrameRecord::Draw(RenderBackend& backend) const {
  for (const Step& step : steps_) {
    if (const auto* image = std::get_if<ImageDrawCommand>(&step))
      backend.DrawImage(*image);
    else if (const auto* text = std::get_if<TextDrawCommand>(&step))
      backend.DrawText(*text);
    else if (const auto* clip = std::get_if<ClipPush>(&step))
      backend.PushClip(clip->x, clip->y, clip->w, clip->h);
    else
      backend.PopClip();
  }
  backend.EndFrame();
}

}  // namespace engine
