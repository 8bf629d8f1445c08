#pragma once

// A saved screenshot read back for its pixels, and where the game's world
// coordinates land in it.

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/backend/Backend.h"

namespace test_support {

struct Pixel {
  int r, g, b;
  int Brightness() const { return (r + g + b) / 3; }
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
    if (surface_) converted_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
  }
  ~Screenshot() {
    if (converted_) SDL_FreeSurface(converted_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Ok() const { return converted_ != nullptr; }
  int Width() const { return converted_->w; }
  int Height() const { return converted_->h; }
  // The pixel at a point, clamped into the picture.
  Pixel At(engine::PixelPoint p) const {
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    x = x < 0 ? 0 : (x >= Width() ? Width() - 1 : x);
    y = y < 0 ? 0 : (y >= Height() ? Height() - 1 : y);
    auto* row = static_cast<const Uint8*>(converted_->pixels) + y * converted_->pitch;
    const Uint8* px = row + x * 4;
    return {px[0], px[1], px[2]};
  }
  // How many distinct colours (to 1/16 per channel) a box of the picture
  // shows: 1 for a flat fill, more for text, pictures and edges.
  int Colours(engine::PixelPoint from, engine::PixelPoint to) const {
    bool seen[4096] = {};
    int n = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        Pixel p = At({static_cast<float>(x), static_cast<float>(y)});
        int key = (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4);
        if (!seen[key]) seen[key] = true, ++n;
      }
    return n;
  }

 private:
  SDL_Surface* surface_;
  SDL_Surface* converted_ = nullptr;
};

}  // namespace test_support
