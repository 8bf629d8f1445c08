#pragma once

// A saved screenshot read back for its pixels, and where the game's world
// coordinates land in it.

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/Backend.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace test_support {

struct Pixel {
  int r, g, b;
  int Brightness() const { return (r + g + b) / 3; }
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
    if (surface_) converted_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (converted_) mapping_ = engine::ViewportMapping::Letterbox(converted_->w, converted_->h);
  }
  // Saves the frame `app` drew last as `path` and reads it back; check Ok().
  static std::unique_ptr<Screenshot> Take(engine::Application& app, const std::string& path) {
    if (!app.Backend().SaveScreenshot(path)) return std::make_unique<Screenshot>("");
    return std::make_unique<Screenshot>(path);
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
  const engine::ViewportMapping& Mapping() const { return mapping_; }
  Pixel At(engine::Vec2 world) const { return At(mapping_.ToPixels(world)); }
  // The mean colour of the square of `half` pixels each side of a world point.
  Pixel MeanAround(engine::Vec2 world, int half) const { return MeanAround(mapping_.ToPixels(world), half); }
  Pixel MeanAround(engine::PixelPoint c, int half) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx, ++n) {
        Pixel p = At(engine::PixelPoint{c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)});
        r += p.r, g += p.g, b += p.b;
      }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }
  // Distinct colours in that square: a picture or text shows many.
  int ColoursAround(engine::Vec2 world, int half) const {
    engine::PixelPoint c = mapping_.ToPixels(world);
    const float h = static_cast<float>(half);
    return Colours(engine::PixelPoint{c.x - h, c.y - h}, engine::PixelPoint{c.x + h + 1, c.y + h + 1});
  }
  // Pixels of that square with the gold of the coins and of the coin counts.
  int GoldPixelsAround(engine::Vec2 world, int half) const {
    return GoldPixelsAround(mapping_.ToPixels(world), half);
  }
  int GoldPixelsAround(engine::PixelPoint c, int half) const {
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        Pixel p = At(engine::PixelPoint{c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)});
        n += p.r >= 180 && p.g >= 120 && p.r > p.b + 80;
      }
    return n;
  }
  static engine::Vec2 CentreOf(const engine::Object& o) { return o.WorldPosition().xy(); }

  // How many distinct colours (to 1/16 per channel) a box of the picture
  // shows: 1 for a flat fill, more for text, pictures and edges.
  int Colours(engine::PixelPoint from, engine::PixelPoint to) const {
    bool seen[4096] = {};
    int n = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        Pixel p = At(engine::PixelPoint{static_cast<float>(x), static_cast<float>(y)});
        int key = (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4);
        if (!seen[key]) seen[key] = true, ++n;
      }
    return n;
  }

 private:
  SDL_Surface* surface_;
  SDL_Surface* converted_ = nullptr;
  engine::ViewportMapping mapping_{0, 0, 1, 1};
};

}  // namespace test_support
