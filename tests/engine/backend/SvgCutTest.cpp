#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/backend/common/SvgSize.h"

namespace engine::drawing {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

SurfacePtr Rasterise(const std::string& doc, int width) {
  SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), int(doc.size()));
  SurfacePtr s(rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr);
  if (rw) SDL_RWclose(rw);
  return s;
}

struct Difference {
  int pixels = 0;   // pixels that differ at all
  int largest = 0;  // the largest difference of a channel
};

// How the pixels of `part` differ from those of `whole` at (x, y) on.
Difference Compare(SDL_Surface* whole, SDL_Surface* part, int x, int y) {
  Difference d;
  for (int row = 0; row < part->h; ++row)
    for (int col = 0; col < part->w; ++col) {
      const Uint8* a = static_cast<const Uint8*>(whole->pixels) + (y + row) * whole->pitch + (x + col) * 4;
      const Uint8* b = static_cast<const Uint8*>(part->pixels) + row * part->pitch + col * 4;
      if (std::memcmp(a, b, 4) == 0) continue;
      ++d.pixels;
      for (int k = 0; k < 4; ++k) d.largest = std::max(d.largest, std::abs(int(a[k]) - int(b[k])));
    }
  return d;
}

// Slanted edges, a stroke, a gradient and a circle: every kind of edge the
// rasteriser smooths, and a fill that depends on where it is.
std::string Drawing(const std::string& root) {
  return "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> in a comment -->\n<svg " + root +
         R"svg(>
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ff0000"/>
  <stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
  <rect x="0" y="0" width="200" height="100" fill="url(#g)"/>
  <path d="M 13.3 7.1 L 187.7 61.9 L 40.2 93.3 Z" fill="#00ff00" fill-opacity="0.6"/>
  <circle cx="120.5" cy="40.25" r="27.3" fill="none" stroke="#ffffff" stroke-width="3.5"/>
</svg>
)svg";
}

TEST(SvgCut, APartRasterisedAtTheWholeScaleIsThatPartOfTheWholePicture) {
  struct Case {
    const char* what;
    std::string root;
    Vec2 declared;
    int wholeWidth;
    Rect part;        // declared units
    int x, y, width;  // where it lands in the whole raster, and its raster width
  } cases[] = {
      {"viewBox as the size",
       R"(xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100")",
       {200, 100},
       400,
       {50, 25, 75, 50},
       100,
       50,
       150},
      {"no viewBox",
       R"(xmlns="http://www.w3.org/2000/svg" width="200" height="100")",
       {200, 100},
       300,
       {20, 10, 120, 60},
       30,
       15,
       180},
      {"scaled viewBox",
       R"(xmlns="http://www.w3.org/2000/svg" width="100px" height="50" viewBox="0 0 200 100")",
       {100, 50},
       400,
       {25, 12.5, 50, 25},
       100,
       50,
       200},
      {"sliced wider viewBox",
       R"(xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 200 100" preserveAspectRatio="xMidYMid slice")",
       {100, 100},
       200,
       {25, 25, 50, 50},
       50,
       50,
       100},
      {"met taller viewBox",
       R"(xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 100" preserveAspectRatio="xMidYMid meet")",
       {200, 100},
       200,
       {50, 0, 100, 50},
       50,
       0,
       100},
      {"stretched viewBox (no preserveAspectRatio)",
       R"(xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 100 100")",
       {200, 100},
       200,
       {50, 0, 100, 50},
       50,
       0,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string doc = Drawing(c.root);
    SurfacePtr whole = Rasterise(doc, c.wholeWidth);
    ASSERT_TRUE(whole) << IMG_GetError();
    std::string cut = SvgCut(doc, c.declared, c.part);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(SvgDeclaredSize(cut).value_or(Vec2{}).x, c.part.w);
    EXPECT_EQ(SvgDeclaredSize(cut).value_or(Vec2{}).y, c.part.h);
    SurfacePtr part = Rasterise(cut, c.width);
    ASSERT_TRUE(part) << IMG_GetError();
    ASSERT_GE(part->w, c.width);
    int h = int(c.part.h * float(c.width) / c.part.w);
    ASSERT_GE(part->h, h);
    ASSERT_LE(c.x + c.width, whole->w);
    ASSERT_LE(c.y + h, whole->h);
    part->w = c.width;  // what the back end trims the rasteriser's rounding to
    part->h = h;
    // The rasteriser walks a slanted edge in fixed-point steps from where it
    // enters the raster, so an edge entering a part lower down may land a
    // hair apart: a few levels on a few edge pixels, nothing else.
    Difference d = Compare(whole.get(), part.get(), c.x, c.y);
    EXPECT_LE(d.pixels, c.width * h / 50);
    EXPECT_LE(d.largest, 12);
  }
}

TEST(SvgCut, NothingWithoutARootToChange) {
  EXPECT_TRUE(SvgCut("<html>no picture</html>", {10, 10}, {0, 0, 5, 5}).empty());
  EXPECT_TRUE(SvgCut("<svg width=\"10\" height=\"10\"/>", {0, 10}, {0, 0, 5, 5}).empty());
}

}  // namespace
}  // namespace engine::drawing
