#pragma once

// Where a text command lands: too wide for its box it is drawn at the font
// size that fits, and the last bit by scaling; several lines also shrink to
// fit the box's height. Both back ends place text this way.

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/backend/Backend.h"

namespace engine::drawing {

constexpr int kMaxFontPixels = 1024;

inline int FontPixels(float fontPixels) {
  if (!(fontPixels > 0)) return 0;
  return std::clamp(int(std::lround(fontPixels)), 1, kMaxFontPixels);
}

struct TextFit {
  int drawPixels = 0;   // font size the text is laid out at
  float scale = 1.0f;   // what is left to scale when drawn
  Vec2 size;            // layout size at drawPixels, unscaled
  float x = 0, y = 0;   // top-left corner of the scaled layout
  int outline = 0;      // outline pixels at drawPixels
};

// `measure` answers the layout size of the text at a font size.
inline bool FitText(const TextDrawCommand& cmd, int pixels, const std::function<Vec2(int)>& measure,
                    TextFit& fit) {
  fit = TextFit();
  Vec2 size = measure(pixels);
  if (size.x <= 0 && size.y <= 0) return false;
  bool multiLine = cmd.text.find('\n') != std::string::npos;
  auto scaleFor = [&cmd, multiLine](Vec2 s) {
    float f = 1.0f;
    if (cmd.width > 0 && s.x > cmd.width) f = std::min(f, cmd.width / s.x);
    if (multiLine && cmd.height > 0 && s.y > cmd.height) f = std::min(f, cmd.height / s.y);
    return f;
  };
  float scale = scaleFor(size);
  int drawPixels = pixels;
  if (scale < 1.0f) {
    drawPixels = std::max(1, int(std::floor(pixels * scale)));
    size = measure(drawPixels);
    scale = scaleFor(size);
  }
  if (cmd.outlinePixels > 0)
    fit.outline = std::max(1, int(std::lround(cmd.outlinePixels * drawPixels / float(pixels))));
  float textW = size.x * scale, textH = size.y * scale;
  float left = cmd.center.x - cmd.width * 0.5f, top = cmd.center.y - cmd.height * 0.5f;
  fit.x = cmd.alignH == TextAlignH::Left     ? left
          : cmd.alignH == TextAlignH::Center ? cmd.center.x - textW * 0.5f
                                             : left + cmd.width - textW;
  fit.y = cmd.alignV == TextAlignV::Top      ? top
          : cmd.alignV == TextAlignV::Middle ? cmd.center.y - textH * 0.5f
                                             : top + cmd.height - textH;
  fit.drawPixels = drawPixels;
  fit.scale = scale;
  fit.size = size;
  return true;
}

}  // namespace engine::drawing
