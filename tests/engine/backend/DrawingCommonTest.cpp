#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/common/DrawQueue.h"
#include "engine/backend/common/FontChoice.h"
#include "engine/backend/common/PictureSizing.h"

namespace {

using engine::drawing::DrawnWidths;
using engine::drawing::PendingDraw;
using engine::drawing::SizedCache;

// A picture 100 wide and 50 high asked for at a width, frame after frame:
// which widths get rasterised.
struct Sizer {
  SizedCache<int> cache{64, ~size_t(0)};
  DrawnWidths widths;
  std::vector<int> rasterised;
  bool overBudget = false;
  bool standIn = false;  // of the last draw
  int Draw(float width, long frame) {
    standIn = false;
    int* got = engine::drawing::PictureAtSize(
        cache, "pic", engine::Vec2{100, 50}, width, width / 2, 4096, 4096, widths, frame,
        [this](int w) {
          rasterised.push_back(w);
          return &cache.Insert({"pic", w}, w, size_t(w) * 4);
        },
        [this] { return overBudget; }, &standIn);
    return got ? *got : -1;
  }
};

TEST(PictureAtSize, ExactOnceSteadyBucketsWhileChangingNearestOverBudget) {
  Sizer s;
  // First frame at 130: the bucket (144); the second: exactly 130.
  EXPECT_EQ(s.Draw(130, 1), 144);
  EXPECT_EQ(s.Draw(130, 2), 130);
  EXPECT_EQ(s.rasterised, (std::vector<int>{144, 130}));
  // Growing a pixel a frame is served by the cached bucket, not rasterised.
  EXPECT_EQ(s.Draw(131, 3), 144);
  EXPECT_EQ(s.Draw(132, 4), 144);
  EXPECT_EQ(s.rasterised.size(), 2u);
  // A skipped frame forgets what was steady.
  EXPECT_EQ(s.Draw(133, 5), 144);
  EXPECT_EQ(s.Draw(133, 7), 144);
  EXPECT_EQ(s.rasterised.size(), 2u);
  // Past the frame's budget a far size takes the nearest there is.
  s.overBudget = true;
  EXPECT_EQ(s.Draw(400, 8), 144);
  EXPECT_EQ(s.rasterised.size(), 2u);
  s.overBudget = false;
  EXPECT_EQ(s.Draw(400, 9), 400);
}

TEST(PictureAtSize, SaysWhenAnotherSizeStandsIn) {
  Sizer s;
  struct Step {
    float width;
    long frame;
    bool overBudget;
    int got;
    bool standIn;
  };
  const Step steps[] = {
      {130, 1, false, 144, true},   // the bucket while 130 is new
      {130, 2, false, 130, false},  // made exactly once it held
      {131, 3, false, 144, true},   // a cached larger size serves
      {130, 4, false, 130, false},  // cached exactly: no stand-in
      {144, 5, false, 144, false},  // the bucket is this size's own
      {400, 6, true, 144, true},    // over budget: the nearest there is
  };
  for (const Step& step : steps) {
    s.overBudget = step.overBudget;
    EXPECT_EQ(s.Draw(step.width, step.frame), step.got) << step.width << " at frame " << step.frame;
    EXPECT_EQ(s.standIn, step.standIn) << step.width << " at frame " << step.frame;
  }
}

PendingDraw Quad(float cx, float cy, float w, float h, float alpha, float angle = 0) {
  PendingDraw d{PendingDraw::Kind::Image, {}, {}};
  d.image.center = {cx, cy};
  d.image.width = w;
  d.image.height = h;
  d.image.color.a = alpha;
  d.image.angleDegrees = angle;
  return d;
}

TEST(FirstUncovered, OnlyAnUnclippedOpaqueUprightQuadOverTheFrameHidesWhatCameBefore) {
  const PendingDraw cover = Quad(50, 50, 100, 100, 1);
  PendingDraw picture = cover;
  picture.image.picture = "art/bg";
  const PendingDraw push{PendingDraw::Kind::PushClip, {}, {}, 0, 0, 10, 10};
  const PendingDraw pop{PendingDraw::Kind::PopClip, {}, {}};
  struct Case {
    const char* what;
    std::vector<PendingDraw> draws;
    size_t start;
  } cases[] = {
      {"nothing covers", {Quad(10, 10, 5, 5, 1), Quad(20, 20, 5, 5, 1)}, 0},
      {"the last cover wins", {Quad(1, 1, 2, 2, 1), cover, Quad(1, 1, 2, 2, 1), cover, Quad(1, 1, 2, 2, 1)}, 3},
      {"see-through", {Quad(1, 1, 2, 2, 1), Quad(50, 50, 100, 100, 0.99f)}, 0},
      {"turned", {Quad(1, 1, 2, 2, 1), Quad(50, 50, 100, 100, 1, 30)}, 0},
      {"turned a whole turn", {Quad(1, 1, 2, 2, 1), Quad(50, 50, 100, 100, 1, 360)}, 1},
      {"short of an edge", {Quad(1, 1, 2, 2, 1), Quad(50, 50, 99, 100, 1)}, 0},
      {"a picture, not a solid quad", {Quad(1, 1, 2, 2, 1), picture}, 0},
      {"inside a clip", {Quad(1, 1, 2, 2, 1), push, cover, pop}, 0},
      {"after the clip ends", {push, pop, Quad(1, 1, 2, 2, 1), cover}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::drawing::FirstUncovered(c.draws, 100, 100), c.start) << c.what;
}

TEST(ChooseFonts, LanguageOrLettersPickTheFacesAndTheCjkRegion) {
  using namespace engine::drawing;
  struct Case {
    const char* language;
    const char* text;
    FontFace first;
    int cjk;
  } cases[] = {
      {"en", "Play", kLatinFace, kCjkSimplified},
      {"ja", "\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4", kCjkFace, kCjkJapanese},
      {"ko", "x", kCjkFace, kCjkKorean},
      {"zh-Hans", "x", kCjkFace, kCjkSimplified},
      {"zh-Hant", "x", kCjkFace, kCjkTraditional},
      {"zh-HK", "x", kCjkFace, kCjkHongKong},
      {"th", "x", kThaiFace, kCjkSimplified},
      // No language: Hangul or kana in the text pick the region.
      {"", "\xed\x95\x9c", kLatinFace, kCjkKorean},
      {"", "\xe3\x81\x82", kLatinFace, kCjkJapanese},
  };
  for (const Case& c : cases) {
    FontChoice choice = ChooseFonts(c.language, c.text);
    EXPECT_EQ(choice.chain[0], c.first) << c.language << " " << c.text;
    EXPECT_EQ(choice.cjkIndex, c.cjk) << c.language << " " << c.text;
  }
}

}  // namespace
