#pragma once

#include <optional>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/render/FrameRecord.h"

namespace engine {

// Works out which parts of the screen a new frame changes, by comparing it
// with the frame the screen shows, draw by draw. A drifting block dirties
// where it was and where it is; the rest of the screen can stay.
class FrameDamage {
 public:
  // A draw that changed is repainted for this many more frames after it
  // stops changing: the back end settles pictures over a couple of frames
  // (exact-size rasterising once a size holds still).
  static constexpr int kSettleFrames = 3;

  // The areas to repaint to turn `shown` into `now`; none when nothing needs
  // repainting. Empty optional when the whole frame must be drawn: a clip
  // came, went or moved (a popup opened), the size or clear colour changed,
  // or most of the pixels did. Call once per frame.
  std::optional<std::vector<PixelRect>> Areas(const FrameRecord& shown, const FrameRecord& now);

 private:
  std::vector<int> calm_;  // frames since each draw last changed
};

// The pixels a draw can touch, a little generously (filtering, outlines).
PixelRect BoundsOf(const FrameRecord::Step& step, int screenWidth);

// Merges overlapping (or nearly touching) rectangles, so that no pixel is
// repainted twice for nothing; beyond `maxAreas`, the pairs that cost the
// fewest extra pixels are merged.
std::vector<PixelRect> MergeAreas(std::vector<PixelRect> areas, size_t maxAreas);

}  // namespace engine
