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
  // A draw that changed size (or text) is repainted for this many more
  // frames after it stops changing: the back end settles pictures over a
  // couple of frames (exact-size rasterising once a size holds still).
  // Only while the back end says the last frame drew stand-ins: once every
  // size has been made, a button that pulses on and on repaints only when
  // its edges move.
  static constexpr int kSettleFrames = 3;

  // The areas to repaint to turn `shown` into `now`; none when nothing needs
  // repainting. Empty optional when the whole frame must be drawn: a clip
  // came, went or moved (a popup opened), the size or clear colour changed,
  // or most of the pixels did. Call once per frame.
  // A draw counts as unchanged while it would land on the same whole pixels
  // in the same colour bytes: a button pulsing by a fraction of a pixel a
  // frame is repainted only when its edges reach the next pixel.
  // `settle`: whether draws that changed size lately are repainted too.
  std::optional<std::vector<PixelRect>> Areas(const FrameRecord& shown, const FrameRecord& now,
                                              bool settle = true);

  // After Areas: gives `now` the shown version of each draw that counted as
  // unchanged but is not exactly the same, so that what is kept on the
  // screen is what the next frame is held against (a slow drift adds up to a
  // pixel and is then repainted) and an area repainted over it draws it
  // where the screen already has it. Only for frames that keep the screen.
  void KeepShownDraws(const FrameRecord& shown, FrameRecord& now) const;

 private:
  std::vector<int> calm_;  // frames since each draw last changed
  std::vector<std::pair<size_t, size_t>> nearlySame_;  // (shown, now) indices
};

// Whether two draws put the same pixels on the screen, as the back ends draw
// them: the same picture or text, colour bytes and edges on the same whole
// pixels.
bool SameOnScreen(const FrameRecord::Step& a, const FrameRecord::Step& b);

// The pixels a draw can touch, a little generously (filtering, outlines).
PixelRect BoundsOf(const FrameRecord::Step& step, int screenWidth);

// Merges overlapping (or nearly touching) rectangles, so that no pixel is
// repainted twice for nothing; beyond `maxAreas`, the pairs that cost the
// fewest extra pixels are merged.
std::vector<PixelRect> MergeAreas(std::vector<PixelRect> areas, size_t maxAreas);

}  // namespace engine
