#include "engine/backend/sdl/SdlFrameCuts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/support/SoftwareTarget.h"

// A namespace of its own: the back end's other tests share a unity source.
namespace engine::frame_cuts_test {
namespace {

constexpr int kW = 64, kH = 48;

// A software renderer on a surface of the window's format, and a picture
// whose every pixel differs, so that any shift in sampling shows.
class SdlFrameCutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.renderer);
    test_support::SurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
            SDL_MapRGBA(picture->format, Uint8(x * 16), Uint8(y * 32), Uint8(255 - x * 8), 255);
    source_.reset(SDL_CreateTextureFromSurface(renderer(), picture.get()));
    ASSERT_TRUE(source_);
  }

  // The picture drawn to dst the way the back end draws an overflowing copy
  // without a kept cut: one quad cut to the frame.
  void DrawStraight(const SDL_FRect& dst) {
    float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    float x1 = std::min(dst.x + dst.w, float(kW)), y1 = std::min(dst.y + dst.h, float(kH));
    auto u = [&](float x) { return (x - dst.x) / dst.w; };
    auto v = [&](float y) { return (y - dst.y) / dst.h; };
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex corners[4] = {{{x0, y0}, white, {u(x0), v(y0)}},
                                   {{x1, y0}, white, {u(x1), v(y0)}},
                                   {{x1, y1}, white, {u(x1), v(y1)}},
                                   {{x0, y1}, white, {u(x0), v(y1)}}};
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(source_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer(), source_.get(), corners, 4, triangles, 6);
  }

  std::vector<Uint32> Clear() {
    SDL_SetRenderDrawColor(renderer(), 10, 20, 30, 255);
    SDL_RenderClear(renderer());
    SDL_RenderFlush(renderer());
    return Pixels();
  }

  std::vector<Uint32> Pixels() {
    SDL_RenderFlush(renderer());
    std::vector<Uint32> out(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      std::memcpy(&out[size_t(y) * kW], static_cast<Uint8*>(frame()->pixels) + y * frame()->pitch, kW * 4);
    return out;
  }

  SDL_Surface* frame() const { return target_.frame.get(); }
  SDL_Renderer* renderer() const { return target_.renderer.get(); }
  test_support::SoftwareTarget target_{kW, kH};
  test_support::TexturePtr source_;
};

TEST_F(SdlFrameCutsTest, AKeptCutDrawsWhatTheStraightCopyDrew) {
  const SDL_Rect src{0, 0, 16, 8};
  const SDL_FRect dsts[] = {
      {-40.0f, -30.0f, 150.0f, 110.0f},  // past every edge, as a backdrop
      {-13.3f, 5.5f, 50.2f, 20.7f},      // past the left edge only, ends between pixels
      {30.25f, -7.75f, 60.0f, 30.0f},    // past the top and the right
  };
  for (const SDL_FRect& dst : dsts) {
    SCOPED_TRACE(testing::Message() << "dst " << dst.x << "," << dst.y << " " << dst.w << "x" << dst.h);
    SdlFrameCuts cuts(4, 1u << 20);
    Clear();
    DrawStraight(dst);
    std::vector<Uint32> straight = Pixels();

    EXPECT_FALSE(cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, dst, kW, kH).texture)
        << "the first ask draws straight";
    SdlFrameCuts::Cut cut = cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, dst, kW, kH);
    ASSERT_TRUE(cut.texture) << "the second ask keeps the cut";
    EXPECT_EQ(cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, dst, kW, kH).texture, cut.texture);

    Clear();
    EXPECT_EQ(cut.whole, dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= kW && dst.y + dst.h >= kH);
    SDL_SetTextureBlendMode(cut.texture, cut.whole ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer(), cut.texture, nullptr, &cut.to);
    std::vector<Uint32> kept = Pixels();
    int differ = 0;
    for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != straight[i];
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(SdlFrameCutsTest, ACopyThatMovesIsNotKept) {
  SdlFrameCuts cuts(4, 1u << 20);
  const SDL_Rect src{0, 0, 16, 8};
  for (int frame = 0; frame < 5; ++frame) {
    SDL_FRect dst{-40.0f + float(frame), -30.0f, 150.0f, 110.0f};  // a scrolling backdrop
    EXPECT_FALSE(cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, dst, kW, kH).texture) << frame;
  }
  // Another picture, or another raster of the same one, is another cut.
  SDL_FRect still{-40.0f, -30.0f, 150.0f, 110.0f};
  cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, still, kW, kH);
  EXPECT_FALSE(cuts.Get(renderer(), source_.get(), "other.svg", 16, 8, src, still, kW, kH).texture);
  EXPECT_FALSE(cuts.Get(renderer(), source_.get(), "bg.svg", 32, 16, src, still, kW, kH).texture);
  EXPECT_TRUE(cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, still, kW, kH).texture);
}

TEST_F(SdlFrameCutsTest, ACutNotAskedForAWhileGoes) {
  SdlFrameCuts cuts(4, 1u << 20);
  const SDL_Rect src{0, 0, 16, 8};
  const SDL_FRect shown{-40.0f, -30.0f, 150.0f, 110.0f}, gone{-20.0f, -10.0f, 150.0f, 110.0f};
  auto ask = [&](const SDL_FRect& dst) {
    return cuts.Get(renderer(), source_.get(), "bg.svg", 16, 8, src, dst, kW, kH).texture;
  };
  ask(shown), ask(gone);
  ASSERT_TRUE(ask(shown) && ask(gone));
  // One asked for on some frames only stays; the other is dropped once
  // it has not been asked for in the whole span.
  for (long frame = 1; frame <= SdlFrameCuts::kStaleFrames + 1; ++frame) {
    cuts.NextFrame();
    if (frame % 60 == 0) {
      EXPECT_TRUE(ask(shown)) << frame;
    }
    EXPECT_EQ(cuts.Size(), frame <= SdlFrameCuts::kStaleFrames ? 2u : 1u) << frame;
  }
  EXPECT_TRUE(ask(shown));
  EXPECT_FALSE(ask(gone)) << "asked for again, it starts over";
  EXPECT_TRUE(ask(gone));
}

}  // namespace
}  // namespace engine::frame_cuts_test
