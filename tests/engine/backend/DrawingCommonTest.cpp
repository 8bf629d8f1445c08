#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/common/DrawQueue.h"
#include "engine/backend/common/FontChoice.h"
#include "engine/backend/common/LruCache.h"
#include "engine/backend/common/PictureSizing.h"

namespace {

using engine::Rect;
using engine::drawing::DrawnWidths;
using engine::drawing::FramePart;
using engine::drawing::PartInFrame;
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
  // First frame at 130: the bucket (144).
  EXPECT_EQ(s.Draw(130, 1), 144);
  // Growing a pixel a frame is served by the cached bucket, not rasterised.
  EXPECT_EQ(s.Draw(131, 2), 144);
  EXPECT_EQ(s.Draw(132, 3), 144);
  EXPECT_EQ(s.rasterised, (std::vector<int>{144}));
  // A skipped frame forgets what was steady.
  EXPECT_EQ(s.Draw(132, 5), 144);
  EXPECT_EQ(s.rasterised.size(), 1u);
  // Held for a second frame: exactly 132.
  EXPECT_EQ(s.Draw(132, 6), 132);
  EXPECT_EQ(s.rasterised, (std::vector<int>{144, 132}));
  // Past the frame's budget a far size takes the nearest there is.
  s.overBudget = true;
  EXPECT_EQ(s.Draw(400, 7), 132);
  EXPECT_EQ(s.rasterised.size(), 2u);
  s.overBudget = false;
  EXPECT_EQ(s.Draw(400, 8), 400);
}

TEST(PictureAtSize, ABucketThatStoodInGoesOnceTheExactSizeIsMade) {
  struct Case {
    const char* what;
    float other;  // a second draw of the picture each frame, 0 for none
    bool bucketStays;
  } cases[] = {
      {"drawn once", 0, false},
      {"also drawn at the bucket's own width", 144, true},
      {"also drawn at a width the bucket stands in for", 135, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sizer s;
    for (long frame = 1; frame <= 2; ++frame) {
      s.Draw(130, frame);
      if (c.other > 0) s.Draw(c.other, frame);
    }
    ASSERT_NE(s.cache.Find({"pic", 130}), nullptr);
    EXPECT_EQ(s.cache.Find({"pic", 144}) != nullptr, c.bucketStays);
  }
  // Smaller sizes were never stand-ins and stay.
  Sizer s;
  s.Draw(100, 1);
  s.Draw(100, 2);
  s.Draw(130, 3);
  s.Draw(130, 4);
  EXPECT_NE(s.cache.Find({"pic", 100}), nullptr);
  EXPECT_EQ(s.cache.Find({"pic", 144}), nullptr);
}

TEST(LruCache, CountsWhatItHoldsAndMakesRoomBeforeANewEntry) {
  engine::drawing::LruCache<int, int> cache(4, 100);
  cache.Insert(1, 1, 30);
  cache.Insert(2, 2, 30);
  cache.Insert(3, 3, 30);
  EXPECT_EQ(cache.Bytes(), 90u);
  // Replacing an entry counts its new size only.
  cache.Insert(2, 2, 10);
  EXPECT_EQ(cache.Bytes(), 70u);
  cache.Erase(1);
  EXPECT_EQ(cache.Bytes(), 40u);
  ASSERT_NE(cache.Find(3), nullptr);  // now 3 is the most recent, 2 the oldest
  // Room for 70 more: the oldest (2) goes, not the one drawn last.
  cache.MakeRoom(70);
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_NE(cache.Find(3), nullptr);
  EXPECT_EQ(cache.Bytes(), 30u);
  cache.Insert(4, 4, 70);
  EXPECT_EQ(cache.Bytes(), 100u);
  // Room for more than the cap empties it; so does a full count of entries.
  cache.MakeRoom(200);
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  for (int i = 0; i < 4; ++i) cache.Insert(i, i, 1);
  cache.MakeRoom(1);
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(cache.Find(0), nullptr);
}

TEST(TextureBytes, RowsAndHeightArePaddedAndEachTextureCarriesItsOwn) {
  struct Case {
    int w, h;
    size_t bytes;
  } cases[] = {
      {450, 800, 1856 * 800 + 2048},  // rows of 1800 bytes padded to 1856
      {16, 4, 256 + 2048},            // already whole
      {1, 1, 64 * 4 + 2048},         {100, 30, 448 * 32 + 2048}, {0, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::drawing::TextureBytes(c.w, c.h), c.bytes) << c.w << "x" << c.h;
}

TEST(PartInFrame, OnlyTheFramesPartOfALargePictureFarPastItsEdges) {
  // A 750 x 1334 backdrop anchored 400 units past every edge of a 750 x 1334
  // canvas shown at 0.6 in a 450 x 800 frame: 930 x 1280 pixels, stretched.
  std::optional<FramePart> part =
      PartInFrame({750, 1334}, -240, -240, 930, 1280, 0, 1, 0, 1, 450, 800, 4096, 4096);
  ASSERT_TRUE(part);
  // Rasterised whole it is 930 x 1654 (the larger of the two scales).
  EXPECT_EQ(part->width, 930);
  EXPECT_EQ(part->height, 1654);
  // Sixteenths 4..12 across and 3..13 down.
  EXPECT_EQ(part->x0, 232);
  EXPECT_EQ(part->x1, 698);
  EXPECT_EQ(part->y0, 310);
  EXPECT_EQ(part->y1, 1344);
  // Where it lands: over the whole frame, as the whole picture would.
  EXPECT_FLOAT_EQ(part->left, -8);
  EXPECT_NEAR(part->top, -240 + 310 * 1280 / 1654.0, 1e-3);
  EXPECT_FLOAT_EQ(part->drawnW, 466);
  EXPECT_NEAR(part->drawnH, 1034 * 1280 / 1654.0, 1e-3);
  EXPECT_LE(part->top, 0);
  EXPECT_GE(part->top + part->drawnH, 800);
  EXPECT_EQ(part->u0, 0);
  EXPECT_EQ(part->v1, 1);
  Rect in = part->In({750, 1334});
  EXPECT_NEAR(in.x, 232 * 750 / 930.0, 1e-3);
  EXPECT_NEAR(in.h, 1034 * 750 / 930.0, 1e-3);

  // Its right half drawn alone (u from 0.5): the same part, drawn from the middle on.
  part = PartInFrame({750, 1334}, 225, -240, 465, 1280, 0.5f, 1, 0, 1, 450, 800, 4096, 4096);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->x0, 232);
  EXPECT_FLOAT_EQ(part->left, 225);
  EXPECT_FLOAT_EQ(part->drawnW, 698 - 465);
  EXPECT_FLOAT_EQ(part->u0, float(465 - 232) / 466);
  EXPECT_FLOAT_EQ(part->u1, 1);

  struct Whole {
    const char* what;
    float left, top, w, h;
  } wholes[] = {
      {"small, far past the edges", -50, -50, 200, 200},
      {"large, most of it in the frame", -100, -100, 650, 1000},
      {"outside the frame", 500, 0, 930, 1280},
  };
  for (const Whole& c : wholes) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(PartInFrame({750, 1334}, c.left, c.top, c.w, c.h, 0, 1, 0, 1, 450, 800, 4096, 4096));
  }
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
