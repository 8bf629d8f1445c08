/*
 * Checks how an underlay keeps the unchanged draws at the bottom of a frame in a texture and when
 * it paints that texture anew. Each frame goes through Use, which returns how many leading draws
 * the texture covers, and then Keep, which takes the draws as the ones to compare the next frame
 * with. The fixture's callback records each run it is asked to paint, so a test can tell a kept
 * texture from a repainted one.
 */
#include "engine/backend/sdl/SdlUnderlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SoftwareTarget.h"

// A namespace of its own: the back end's other tests share a unity source.
namespace engine::underlay_test {
namespace {

using drawing::PendingDraw;

// The dots must fall inside this size to be read back; the pictures sit at y 10 with x from 4 to
// 24.
constexpr int kW = 32, kH = 24;

PendingDraw Image(const std::string& picture, float x, float y = 10) {
  PendingDraw d{PendingDraw::Kind::Image, {}, {}};
  d.image.picture = picture;
  d.image.center = {x, y};
  d.image.width = d.image.height = 8;
  return d;
}
PendingDraw Clip(bool push) {
  PendingDraw d{push ? PendingDraw::Kind::PushClip : PendingDraw::Kind::PopClip, {}, {}};
  d.w = d.h = 16;
  return d;
}

// A software renderer on a surface; each run of draws the underlay asks for
// is noted, and paints its draws as 1-pixel dots so the texture can be read.
class SdlUnderlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.renderer);
  }

  // One frame: what the underlay holds of `draws` (from index 0).
  size_t Frame(std::vector<PendingDraw> draws, bool clean = true) {
    // The first callback paints the half-open run [from, to) into whatever target is set when it
    // is called; the second says whether the result may be kept.
    size_t held = underlay_.Use(
        renderer(), SDL_PIXELFORMAT_ARGB8888, draws, 0, SDL_Color{0, 0, 64, 255}, kW, kH,
        [&](size_t from, size_t to) {
          runs_.emplace_back(from, to);
          SDL_SetRenderDrawColor(renderer(), 255, 255, 255, 255);
          for (size_t i = from; i < to; ++i)
            if (draws[i].kind == PendingDraw::Kind::Image)
              SDL_RenderDrawPoint(renderer(), int(draws[i].image.center.x), int(draws[i].image.center.y));
        },
        [clean] { return clean; });
    // Keep empties the list it is given, which is why Frame takes its draws by value and callers
    // can pass the same list again.
    underlay_.Keep(draws, 0);
    EXPECT_TRUE(draws.empty());
    return held;
  }

  SDL_Renderer* renderer() const { return target_.renderer.get(); }
  // Declared before underlay_, so the renderer is destroyed after the underlay that used it.
  test_support::SoftwareTarget target_{kW, kH};
  SdlUnderlay underlay_;
  std::vector<std::pair<size_t, size_t>> runs_;
};

TEST_F(SdlUnderlayTest, KeepsTheStillDrawsAtTheBottomOnceTheyHeldAndRemakesThemWhenOneChanges) {
  const std::vector<PendingDraw> still{Image("sky", 4), Image("board", 8), Image("block", 12), Image("ball", 20)};
  EXPECT_EQ(Frame(still), 0u) << "nothing to hold the first frame against";
  auto moved = still;
  // Only index 3 differs from the frame before, so draws 0 to 2 form the run that held.
  moved[3] = Image("ball", 22);
  EXPECT_EQ(Frame(moved), 3u) << "the three under the ball held";
  EXPECT_EQ(runs_, (std::vector<std::pair<size_t, size_t>>{{0, 3}}));
  auto again = moved;
  again[3] = Image("ball", 24);
  EXPECT_EQ(Frame(again), 3u);
  EXPECT_EQ(runs_.size(), 1u) << "kept, not drawn again";

  // The texture holds the clear colour and its draws, not the ball.
  SDL_Texture* before = SDL_GetRenderTarget(renderer());
  ASSERT_EQ(SDL_SetRenderTarget(renderer(), underlay_.Texture()), 0);
  // Rows are kW pixels of 4 bytes with no padding, so the pixel at (x, y) is at y * kW + x; the
  // board's dot at (8, 10) is entry 328.
  Uint32 pixels[kW * kH];
  ASSERT_EQ(SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, kW * 4), 0);
  SDL_SetRenderTarget(renderer(), before);
  EXPECT_EQ(pixels[10 * kW + 8], 0xFFFFFFFFu) << "the board's dot";
  EXPECT_EQ(pixels[10 * kW + 24], 0xFF000040u) << "the clear colour where the ball is";

  // A block hit: not held until its new look held for a frame too.
  auto hit = again;
  // The change at index 2 cuts the common run to two draws at once, while growing back is slow:
  // the longer run has to match for kGrowFrames frames in a row. The loop uses up all but the last
  // of these, and the frame after it reaches 4.
  hit[2] = Image("block_cracked", 12);
  EXPECT_EQ(Frame(hit), 2u) << "only what is still the same under it";
  // Once the cracked block held for a while, it goes into the texture too.
  for (int i = 1; i < SdlUnderlay::kGrowFrames; ++i) ASSERT_EQ(Frame(hit), 2u) << i;
  EXPECT_EQ(Frame(hit), 4u) << "all four held this time";
  EXPECT_EQ(runs_.back(), (std::pair<size_t, size_t>{0, 4}));
  EXPECT_EQ(Frame(hit), 4u);
}

TEST_F(SdlUnderlayTest, HoldsNothingItCannotStandForWhole) {
  struct Case {
    const char* what;
    std::vector<PendingDraw> first, second;
    bool clean;
    size_t held;
  };
  // In clippedMoved the first difference is at index 4, so four draws match, but the clip pushed
  // at index 2 is still open there. The run falls back to the two draws before the push. With
  // nothing changed, the clip closes at index 5 and all seven count.
  const std::vector<PendingDraw> clipped{Image("sky", 4),  Image("board", 6), Clip(true), Image("a", 8),
                                         Image("b", 12), Clip(false),       Image("ball", 20)};
  auto clippedMoved = clipped;
  clippedMoved[4] = Image("b", 14);
  const Case cases[] = {
      {"a single still draw is drawn as it is", {Image("sky", 4), Image("ball", 8)},
       {Image("sky", 4), Image("ball", 9)}, true, 0},
      {"a run ends where no clip is open", clipped, clippedMoved, true, 2},
      {"the same run, clips and all", clipped, clipped, true, 7},
      {"drawn from stand-ins, it is not kept", {Image("sky", 4), Image("board", 8)},
       {Image("sky", 4), Image("board", 8)}, false, 0},
  };
  for (const Case& c : cases) {
    // A fresh underlay has no earlier frame, so c.first is compared with nothing and only c.second
    // decides the count.
    underlay_ = SdlUnderlay();
    Frame(c.first);
    EXPECT_EQ(Frame(c.second, c.clean), c.held) << c.what;
  }
}

TEST_F(SdlUnderlayTest, ANewSizeOrClearColourDropsWhatIsKept) {
  std::vector<PendingDraw> still{Image("sky", 4), Image("board", 8)};
  Frame(still);
  ASSERT_EQ(Frame(still), 2u);
  auto draws = still;
  // Use is called directly because Frame fixes the size and clear colour. The draws are the same
  // as before, so the new width of 40 is the only change.
  EXPECT_EQ(underlay_.Use(
                renderer(), SDL_PIXELFORMAT_ARGB8888, draws, 0, SDL_Color{0, 0, 64, 255}, kW + 8, kH,
                [](size_t, size_t) {}, [] { return true; }),
            2u)
      << "remade at the new size from the run that held";
  underlay_.Keep(draws, 0);
  // Keep emptied the list, so it is filled again; the width stays at 40 to leave the colour as the
  // only difference.
  draws = still;
  bool drawn = false;
  EXPECT_EQ(underlay_.Use(
                renderer(), SDL_PIXELFORMAT_ARGB8888, draws, 0, SDL_Color{255, 0, 0, 255}, kW + 8, kH,
                [&](size_t, size_t) { drawn = true; }, [] { return true; }),
            2u);
  EXPECT_TRUE(drawn) << "another clear colour is drawn again";
}

}  // namespace
}  // namespace engine::underlay_test
