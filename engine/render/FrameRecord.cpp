#include "engine/render/FrameRecord.h"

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
