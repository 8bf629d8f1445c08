/*
 * Checks the choice of a pixel format for pictures by the format of the target they are drawn to,
 * and the in-place exchange of red and blue that turns one such format into the other.
 * PictureFormatFor picks the layout, SwapsRedAndBlue tells whether the exchange is enough to get
 * there, and SwapRedAndBlue does it on a surface's own pixels.
 */
#include "engine/backend/sdl/SdlPictureFormat.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/SoftwareTarget.h"

// A namespace of its own: the back end's other tests share a unity source.
namespace engine::picture_format_test {
namespace {

using test_support::SurfacePtr;

TEST(SdlPictureFormat, PicturesTakeTheTargetsLayoutWithAlpha) {
  struct Case {
    Uint32 target, picture;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},    // an X11 window's surface
      {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},  // GL targets
      {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888},  // the headless frame
      {SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ABGR8888},
      {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB8888},  // anything else: the usual texture format
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureFormatFor(c.target), c.picture) << SDL_GetPixelFormatName(c.target);

  // True needs alpha on both sides and in the same place, with red and blue as the one difference;
  // equal formats need no swap.
  EXPECT_TRUE(SwapsRedAndBlue(SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888));
  EXPECT_TRUE(SwapsRedAndBlue(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888));
  EXPECT_FALSE(SwapsRedAndBlue(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888));
  EXPECT_FALSE(SwapsRedAndBlue(SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ARGB8888)) << "alpha moves too";
  EXPECT_FALSE(SwapsRedAndBlue(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888)) << "no alpha to keep";
}

TEST(SdlPictureFormat, SwappedPixelsReadTheSameUnderTheirNewFormat) {
  // A width whose rows are padded, so that a pitch ignored shows.
  const int w = 3, h = 2;
  for (Uint32 from : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(from));
    Uint32 to = from == SDL_PIXELFORMAT_ABGR8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
    // Rows are four pixels long for a width of three, so the pitch is 16 bytes and the fourth
    // pixel of a row is padding.
    std::unique_ptr<Uint32[]> pixels(new Uint32[size_t(h) * 4]());
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, 4 * 4, from));
    ASSERT_TRUE(picture);
    // The four channels differ within a pixel, so a wrong exchange shows: pixel (2,1) is red 90,
    // green 110, blue 190, alpha 161.
    auto colour = [](int x, int y) {
      return SDL_Color{Uint8(10 + x * 40), Uint8(20 + y * 90), Uint8(250 - x * 30), Uint8(60 + x * 50 + y)};
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        SDL_Color c = colour(x, y);
        pixels[size_t(y) * 4 + x] = SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a);
      }
    pixels[3] = pixels[7] = 0x12345678u;  // padding stays as it was

    SwapRedAndBlue(picture.get());
    // A second surface over the same memory: nothing is converted, it just supplies the format by
    // which the swapped pixels are read. The array must outlive both surfaces.
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, 4 * 4, to));
    ASSERT_TRUE(view);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        SDL_Color want = colour(x, y), got{};
        SDL_GetRGBA(pixels[size_t(y) * 4 + x], view->format, &got.r, &got.g, &got.b, &got.a);
        EXPECT_EQ(got.r, want.r) << x << "," << y;
        EXPECT_EQ(got.g, want.g) << x << "," << y;
        EXPECT_EQ(got.b, want.b) << x << "," << y;
        EXPECT_EQ(got.a, want.a) << x << "," << y;
      }
    EXPECT_EQ(pixels[3], 0x12345678u);
    EXPECT_EQ(pixels[7], 0x12345678u);
  }
}

}  // namespace
}  // namespace engine::picture_format_test
