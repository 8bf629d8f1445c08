#pragma once

// A frame's draws kept until its end, so that what a covering layer hides
// is never drawn: both back ends start from the last unclipped opaque
// solid quad over the whole frame (the title over the map, a popup's
// backdrop).

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/Backend.h"

namespace engine::drawing {

struct PendingDraw {
  enum class Kind { Image, Text, PushClip, PopClip } kind;
  ImageDrawCommand image;
  TextDrawCommand text;
  float x = 0, y = 0, w = 0, h = 0;
};

// An unclipped draw that hides everything drawn before it: an opaque solid
// quad over the whole frame.
inline bool CoversFrame(const ImageDrawCommand& c, int pixelWidth, int pixelHeight) {
  float w = std::abs(c.width), h = std::abs(c.height);
  bool opaque = std::lround(Clamp01(c.color.a) * 255.0f) == 255;
  return c.picture.empty() && opaque && std::fmod(c.angleDegrees, 360.0f) == 0.0f && c.center.x - w * 0.5f <= 0 &&
         c.center.y - h * 0.5f <= 0 && c.center.x + w * 0.5f >= float(pixelWidth) &&
         c.center.y + h * 0.5f >= float(pixelHeight);
}

// The index the frame's drawing starts at.
inline size_t FirstUncovered(const std::vector<PendingDraw>& pending, int pixelWidth, int pixelHeight) {
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < pending.size(); ++i) {
    const PendingDraw& d = pending[i];
    if (d.kind == PendingDraw::Kind::PushClip) ++depth;
    if (d.kind == PendingDraw::Kind::PopClip) depth = std::max(0, depth - 1);
    if (d.kind == PendingDraw::Kind::Image && depth == 0 && CoversFrame(d.image, pixelWidth, pixelHeight)) start = i;
  }
  return start;
}

// Runs the draws [from, to) through the back end's own calls.
template <typename Image, typename Text, typename Push, typename Pop>
void RunDrawsBetween(const std::vector<PendingDraw>& pending, size_t from, size_t to, Image image, Text text,
                     Push push, Pop pop) {
  for (size_t i = from; i < std::min(to, pending.size()); ++i) {
    const PendingDraw& d = pending[i];
    switch (d.kind) {
      case PendingDraw::Kind::Image:
        image(d.image);
        break;
      case PendingDraw::Kind::Text:
        text(d.text);
        break;
      case PendingDraw::Kind::PushClip:
        push(d.x, d.y, d.w, d.h);
        break;
      case PendingDraw::Kind::PopClip:
        pop();
        break;
    }
  }
}

// Runs the draws from `start` on through the back end's own calls.
template <typename Image, typename Text, typename Push, typename Pop>
void RunDrawsFrom(const std::vector<PendingDraw>& pending, size_t start, Image image, Text text, Push push, Pop pop) {
  RunDrawsBetween(pending, start, pending.size(), image, text, push, pop);
}

// Runs the visible part of a frame's draws through the back end's own
// calls, and empties the queue.
template <typename Image, typename Text, typename Push, typename Pop>
void RunDraws(std::vector<PendingDraw>& pending, int pixelWidth, int pixelHeight, Image image, Text text,
              Push push, Pop pop) {
  RunDrawsFrom(pending, FirstUncovered(pending, pixelWidth, pixelHeight), image, text, push, pop);
  pending.clear();
}

}  // namespace engine::drawing
