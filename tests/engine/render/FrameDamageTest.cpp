/*
 * Checks how FrameDamage works out which parts of the screen to repaint when one recorded frame
 * follows another. Helpers build picture and label draws and record them in a FrameRecord; the
 * tests hand the previous and the next record to Areas and compare the rectangles. Areas gives no
 * value when the frame must be drawn whole, an empty list when nothing needs repainting, and
 * otherwise merged rectangles cut to the screen. A FrameDamage remembers between calls which draws
 * still have to settle, so frames must be passed in the order they are shown, beginning with a
 * call from an empty record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace {

using engine::FrameDamage;
using engine::FrameRecord;
using engine::ImageDrawCommand;
using engine::PixelRect;
using engine::TextDrawCommand;

constexpr int kW = 400, kH = 800;

// Position is the centre, not a corner: 40 by 20 at (100, 50) spans x 80 to 120 and y 40 to 60.
ImageDrawCommand Picture(float x, float y, float w = 40, float h = 20, float angle = 0,
                         const char* picture = "block.svg") {
  ImageDrawCommand cmd;
  cmd.picture = picture;
  cmd.center = {x, y};
  cmd.width = w;
  cmd.height = h;
  cmd.angleDegrees = angle;
  return cmd;
}

// The text is the same for each label, so two labels differ by nothing but their place, size, font
// or outline.
TextDrawCommand Label(float x, float y, float w, float h, float font, float outline = 0) {
  TextDrawCommand cmd;
  cmd.text = "PLAY";
  cmd.center = {x, y};
  cmd.width = w;
  cmd.height = h;
  cmd.fontPixels = font;
  cmd.outlinePixels = outline;
  return cmd;
}

// Begin comes before the steps, since it sets the clear colour and the size that the record is
// compared by.
FrameRecord Frame(const std::vector<FrameRecord::Step>& steps, int w = kW, int h = kH,
                  engine::Color clear = engine::Color::Black()) {
  FrameRecord r;
  r.Begin(clear, w, h);
  for (const auto& s : steps) r.Add(s);
  return r;
}

// The margin is 2 pixels on each side: the upright picture spans 80 to 120 by 40 to 60, so its
// bounds start at (78, 38) and measure 44 by 24. Turned by 90 degrees, the same picture is 20 wide
// and 40 tall around the same centre.
TEST(FrameDamageTest, BoundsCoverWhatADrawTouchesWithAMargin) {
  struct Case {
    const char* what;
    FrameRecord::Step step;
    PixelRect expected;
  };
  // For text, the height is at least twice the font size: a box 10 tall with a font of 20 gives
  // 40, plus 4 of margin. An outline of 3 adds to the margin, 5 in all on each side. With no
  // width, the text may reach a full screen width either way from its centre: 200 - 400 - 2 =
  // -202, and 800 + 4 = 804 across.
  const Case cases[] = {
      {"upright picture", Picture(100, 50), {78, 38, 44, 24}},
      {"mirrored by a negative size", Picture(100, 50, -40, -20), {78, 38, 44, 24}},
      {"a quarter turn swaps the sides", Picture(100, 50, 40, 20, 90), {88, 28, 24, 44}},
      {"a half turn keeps them", Picture(100, 50, 40, 20, 180), {78, 38, 44, 24}},
      {"text as tall as its box", Label(200, 100, 120, 60, 20), {138, 68, 124, 64}},
      {"a single line taller than its box", Label(200, 100, 120, 10, 20), {138, 78, 124, 44}},
      {"outline around the box", Label(200, 100, 120, 60, 20, 3), {135, 65, 130, 70}},
      {"a box without width runs across the screen", Label(200, 100, 0, 60, 20), {-202, 68, 804, 64}},
      {"a clip draws nothing", FrameRecord::ClipPush{10, 10, 50, 50}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::BoundsOf(c.step, kW), c.expected) << c.what;
}

TEST(FrameDamageTest, AreasThatOverlapOrNearlyTouchMergeAndTooManyBecomeOne) {
  struct Case {
    const char* what;
    std::vector<PixelRect> in;
    size_t maxAreas;
    std::vector<PixelRect> expected;
  };
  // Areas merge across a gap of up to 8 pixels. In the chain, the outer two are 30 apart but each
  // lies 5 from the middle one, so merging has to go on until no pair is left to join. Over the
  // limit, the pair with the smallest gap goes first: 25 pixels downwards beats 95 across.
  // Rectangles are compared in order, so the order of the result counts as well.
  const Case cases[] = {
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 8, {{0, 0, 15, 15}}},
      {"8 pixels apart", {{0, 0, 10, 10}, {18, 0, 10, 10}}, 8, {{0, 0, 28, 10}}},
      {"9 pixels apart", {{0, 0, 10, 10}, {19, 0, 10, 10}}, 8, {{0, 0, 10, 10}, {19, 0, 10, 10}}},
      {"a chain merges through its middle", {{0, 0, 10, 10}, {40, 0, 10, 10}, {15, 0, 20, 10}}, 8, {{0, 0, 50, 10}}},
      {"empty ones go", {{0, 0, 0, 10}, {5, 5, 10, 0}, {50, 50, 4, 4}}, 8, {{50, 50, 4, 4}}},
      {"over the limit, the nearest pair first", {{0, 0, 5, 5}, {100, 0, 5, 5}, {0, 30, 5, 5}}, 2,
       {{0, 0, 5, 35}, {100, 0, 5, 5}}},
      {"down to one", {{0, 0, 5, 5}, {100, 0, 5, 5}, {0, 100, 5, 5}}, 1, {{0, 0, 105, 105}}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::MergeAreas(c.in, c.maxAreas), c.expected) << c.what;
}

TEST(FrameDamageTest, AMovedDrawDirtiesWhereItWasAndWhereItIsAResizedOneSettles) {
  FrameDamage damage;
  FrameRecord still = Frame({Picture(50, 50), Picture(300, 600)});
  // No value is expected here: the screen holds nothing yet that could be kept.
  ASSERT_FALSE(damage.Areas(FrameRecord(), still)) << "a first frame is drawn whole";
  // Every draw settles for three frames, then nothing needs repainting.
  for (int i = 0; i < 3; ++i) {
    auto areas = damage.Areas(still, still);
    ASSERT_TRUE(areas);
    EXPECT_EQ(*areas, (std::vector<PixelRect>{{28, 38, 44, 24}, {278, 588, 44, 24}})) << i;
  }
  auto calm = damage.Areas(still, still);
  ASSERT_TRUE(calm);
  EXPECT_TRUE(calm->empty());

  // Moved, it is drawn from the same raster: nothing to settle.
  FrameRecord moved = Frame({Picture(50, 50), Picture(300, 620)});
  // The old place covers y 588 to 612 and the new one 608 to 632; they overlap, so one area 44
  // tall from 588 covers both. Leaving out the old place would leave the picture standing there
  // twice.
  auto areas = damage.Areas(still, moved);
  ASSERT_TRUE(areas);
  EXPECT_EQ(*areas, (std::vector<PixelRect>{{278, 588, 44, 44}})) << "old and new place, merged";
  auto after = damage.Areas(moved, moved);
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->empty());

  // Resized, the back end may draw it from a raster of the new size soon.
  FrameRecord resized = Frame({Picture(50, 50), Picture(300, 620, 60, 20)});
  // The width of 60 reaches from 270 to 330, and with the margin from 268 to 332. The old size
  // lies inside that, so the union is the new bounds.
  areas = damage.Areas(moved, resized);
  ASSERT_TRUE(areas);
  EXPECT_EQ(*areas, (std::vector<PixelRect>{{268, 608, 64, 24}})) << "old and new size, merged";
  for (int i = 0; i < 3; ++i) {
    auto settling = damage.Areas(resized, resized);
    ASSERT_TRUE(settling);
    EXPECT_EQ(*settling, (std::vector<PixelRect>{{268, 608, 64, 24}})) << "only the draw that changed, " << i;
  }
  auto again = damage.Areas(resized, resized);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
}

TEST(FrameDamageTest, WithoutStandInsAResizedDrawIsRepaintedOnlyWhenItChanges) {
  FrameDamage damage;
  FrameRecord before = Frame({Picture(50, 50), Picture(300, 620)});
  // The result is dropped; the call is made so that the draws are known and start to settle.
  damage.Areas(FrameRecord(), before);
  FrameRecord resized = Frame({Picture(50, 50), Picture(300, 620, 60, 20)});
  auto areas = damage.Areas(before, resized, false);
  ASSERT_TRUE(areas);
  EXPECT_EQ(*areas, (std::vector<PixelRect>{{268, 608, 64, 24}})) << "the change itself is repainted";
  auto still = damage.Areas(resized, resized, false);
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->empty()) << "the back end drew it at its own size: nothing to settle";
  // A stand-in drawn later still settles what changed lately: the resized
  // draw, and the other one, which came with the first frame.
  auto settling = damage.Areas(resized, resized, true);
  ASSERT_TRUE(settling);
  // This is the third comparison since the first frame, still within the three frames for which a
  // new draw settles, so the first picture is listed too.
  EXPECT_EQ(*settling, (std::vector<PixelRect>{{28, 38, 44, 24}, {268, 608, 64, 24}}));
}

TEST(FrameDamageTest, AreasStayOnTheScreen) {
  FrameDamage damage;
  FrameRecord a = Frame({Picture(390, 10)});
  damage.Areas(FrameRecord(), a);
  // Both places together span x 368 to 414 and y -2 to 22. Cut to a screen 400 wide, that leaves
  // 32 by 22 starting at (368, 0).
  auto areas = damage.Areas(a, Frame({Picture(392, 10)}));
  ASSERT_TRUE(areas);
  EXPECT_EQ(*areas, (std::vector<PixelRect>{{368, 0, 32, 22}}));
}

// A draw added or removed in the middle shifts the ones behind it. Comparing step by step by index
// would then report each later draw as changed; the expected areas hold just the one that really
// came, went or moved.
TEST(FrameDamageTest, DrawsThatComeOrGoAreRepaintedWhereTheyAreOrWere) {
  auto named = [](const char* picture, float x, float y) { return Picture(x, y, 40, 20, 0, picture); };
  FrameRecord base = Frame({named("a.svg", 50, 50), named("b.svg", 200, 400), named("c.svg", 300, 700)});
  struct Case {
    const char* what;
    FrameRecord next;
    std::vector<PixelRect> expected;
  };
  // In the last case the moved picture covers x 28 to 72 before and 38 to 82 after, which gives a
  // width of 54. The label lands on the bounds of the picture it replaces because its box is 40 by
  // 20 and twice its font of 10 is no taller than that.
  const Case cases[] = {
      {"a spark in the middle",
       Frame({named("a.svg", 50, 50), named("spark.svg", 100, 300), named("b.svg", 200, 400),
              named("c.svg", 300, 700)}),
       {{78, 288, 44, 24}}},
      {"one less at the end", Frame({named("a.svg", 50, 50), named("b.svg", 200, 400)}), {{278, 688, 44, 24}}},
      {"a text where a picture was",
       Frame({named("a.svg", 50, 50), Label(200, 400, 40, 20, 10), named("c.svg", 300, 700)}),
       {{178, 388, 44, 24}}},
      {"a spark more and a draw moved",
       Frame({named("a.svg", 60, 50), named("b.svg", 200, 400), named("spark.svg", 100, 300),
              named("c.svg", 300, 700)}),
       {{78, 288, 44, 24}, {28, 38, 54, 24}}},
  };
  for (const Case& c : cases) {
    FrameDamage damage;
    damage.Areas(FrameRecord(), base);
    // One round more than the three settling frames; otherwise the base draws would still be
    // listed among the expected areas.
    for (int i = 0; i < 4; ++i) damage.Areas(base, base);  // settled
    auto areas = damage.Areas(base, c.next);
    ASSERT_TRUE(areas) << c.what;
    EXPECT_EQ(*areas, c.expected) << c.what;
  }
}

// A clip decides which pixels the draws inside it may touch, so comparing those draws alone says
// nothing reliable once the clips differ. A new size or clear colour touches the whole screen
// anyway.
TEST(FrameDamageTest, FramesThatDifferInTheirClipsSizeOrMostPixelsAreDrawnWhole) {
  FrameRecord base = Frame({Picture(50, 50), FrameRecord::ClipPush{0, 0, 100, 100}, Picture(60, 60),
                            FrameRecord::ClipPop{}});
  struct Case {
    const char* what;
    FrameRecord next;
  };
  const Case cases[] = {
      {"a clip that moved", Frame({Picture(50, 50), FrameRecord::ClipPush{0, 10, 100, 100}, Picture(60, 60),
                                   FrameRecord::ClipPop{}})},
      {"a clip more", Frame({Picture(50, 50), FrameRecord::ClipPush{0, 0, 100, 100}, Picture(60, 60),
                             FrameRecord::ClipPop{}, FrameRecord::ClipPush{0, 0, 10, 10}, Picture(5, 5),
                             FrameRecord::ClipPop{}})},
      {"another size", Frame({Picture(50, 50), FrameRecord::ClipPush{0, 0, 100, 100}, Picture(60, 60),
                              FrameRecord::ClipPop{}},
                             kW, kH + 1)},
      {"another clear colour", Frame({Picture(50, 50), FrameRecord::ClipPush{0, 0, 100, 100}, Picture(60, 60),
                                      FrameRecord::ClipPop{}},
                                     kW, kH, engine::Color::White())},
      {"most of the screen", Frame({Picture(200, 400, 400, 800), FrameRecord::ClipPush{0, 0, 100, 100},
                                    Picture(60, 60), FrameRecord::ClipPop{}})},
      {"nothing drawn any more", Frame({})},
  };
  for (const Case& c : cases) {
    FrameDamage damage;
    damage.Areas(FrameRecord(), base);
    EXPECT_FALSE(damage.Areas(base, c.next)) << c.what;
    // What is drawn whole settles again from the start.
    auto after = damage.Areas(c.next, c.next);
    // No value is accepted as well: a picture as large as the screen may settle by drawing the
    // whole frame again. The frame without steps has nothing that could settle.
    EXPECT_TRUE(!after || !after->empty() || c.next.Steps().empty()) << c.what;
  }
}

// A draw that would land on the same whole pixels in the same colour bytes
// is not repainted; one that reaches the next pixel is.
TEST(FrameDamageTest, ChangesThatStayWithinThePixelsAreNotRepainted) {
  auto tinted = [](ImageDrawCommand cmd, float red) {
    cmd.color.r = red;
    return cmd;
  };
  struct Case {
    const char* what;
    FrameRecord::Step before, after;
    bool repainted;
  };
  // What counts is the rounded edge. A picture at 50 has its left edge at 30: moved by 0.3 it is
  // at 30.3 and stays on pixel 30, moved by 0.6 it is at 30.6 and rounds to 31. Colours are
  // compared as bytes: red 0.5 and 0.501 are 127.5 and 127.8 of 255 and share a byte, while 0.505
  // is 128.8 and falls on the next one.
  const Case cases[] = {
      {"moved a third of a pixel", Picture(50, 50), Picture(50.3f, 50.3f), false},
      {"edges reach the next pixel", Picture(50, 50), Picture(50.6f, 50), true},
      {"grown by a fifth of a pixel", Picture(50, 50), Picture(50, 50, 40.2f, 20.2f), false},
      {"grown by a pixel", Picture(50, 50), Picture(50, 50, 41, 20), true},
      {"turned by a twentieth of a degree", Picture(50, 50, 40, 20, 10), Picture(50, 50, 40, 20, 10.04f), false},
      {"turned by a degree", Picture(50, 50, 40, 20, 10), Picture(50, 50, 40, 20, 11), true},
      {"reddened by less than a colour step", tinted(Picture(50, 50), 0.5f), tinted(Picture(50, 50), 0.501f),
       false},
      {"reddened by a colour step", tinted(Picture(50, 50), 0.5f), tinted(Picture(50, 50), 0.505f), true},
      {"text a tenth of a font pixel larger", Label(200, 100, 120, 60, 20), Label(200, 100, 120, 60, 20.1f),
       false},
      {"text a font pixel larger", Label(200, 100, 120, 60, 20), Label(200, 100, 120, 60, 21), true},
  };
  for (const Case& c : cases) {
    FrameDamage damage;
    FrameRecord before = Frame({c.before});
    damage.Areas(FrameRecord(), before);
    // Runs the settling out first. A draw that still settles is repainted even when unchanged,
    // which would hide the cases that expect no repaint.
    for (int i = 0; i < FrameDamage::kSettleFrames; ++i) damage.Areas(before, before);
    auto areas = damage.Areas(before, Frame({c.after}));
    ASSERT_TRUE(areas) << c.what;
    EXPECT_EQ(!areas->empty(), c.repainted) << c.what;
  }

  // A clip that moves within the pixels it touches holds the same pixels.
  FrameDamage damage;
  // Clips are held against the pixels they touch, not their rounded edges: 10.2 to 110.2 and 10.7
  // to 110.1 both reach from pixel 10 up to the edge at 111, though 10.7 alone would round to 11.
  FrameRecord clipped = Frame({FrameRecord::ClipPush{10.2f, 10, 100, 100}, Picture(60, 60), FrameRecord::ClipPop{}});
  damage.Areas(FrameRecord(), clipped);
  EXPECT_TRUE(damage.Areas(clipped, Frame({FrameRecord::ClipPush{10.7f, 10, 99.4f, 100}, Picture(60, 60),
                                           FrameRecord::ClipPop{}})));
}

// As a renderer that keeps the screen uses it: the frame shown is what the
// next one is held against.
TEST(FrameDamageTest, ASlowDriftIsRepaintedEachTimeItReachesTheNextPixel) {
  FrameDamage damage;
  FrameRecord shown = Frame({Picture(50, 50), Picture(300, 600)});
  damage.Areas(FrameRecord(), shown);
  std::vector<int> repainted;
  for (int frame = 1; frame <= 16; ++frame) {
    // The first picture drifts a tenth of a pixel a frame; the second jumps
    // a pixel each frame, so that every frame repaints something.
    FrameRecord now = Frame({Picture(50 + 0.1f * frame, 50), Picture(300 + frame, 600)});
    auto areas = damage.Areas(shown, now);
    ASSERT_TRUE(areas && !areas->empty()) << frame;
    bool hitsDrift = false;
    // The drifting picture stays near the top left, while the jumping one is beyond x 270, so the
    // position tells whose area this is.
    for (const PixelRect& a : *areas) hitsDrift = hitsDrift || (a.x < 100 && a.y < 100);
    if (hitsDrift) repainted.push_back(frame);
    // Has to run before now becomes shown: it changes now in place, giving draws that counted as
    // unchanged the position in shown. The next comparison then starts from what is on the screen.
    damage.KeepShownDraws(shown, now);
    shown = now;
  }
  // Settling for three frames after the first; the left edge (30.0) rounds
  // to the next pixel on frame 5 and again on frame 15.
  EXPECT_EQ(repainted, (std::vector<int>{1, 2, 3, 5, 15}));
}

// An area repainted over a draw that counted as unchanged draws it where
// the screen has it, not a fraction of a pixel away: no seam at the area's
// edge.
TEST(FrameDamageTest, UnchangedDrawsKeepTheirShownPlace) {
  FrameDamage damage;
  // The two pictures overlap, from x 40 to 70, so repainting the second one also redraws part of
  // the first. That is where a shift of 0.3 pixels would show as a seam.
  FrameRecord shown = Frame({Picture(50, 50), Picture(60, 50)});
  damage.Areas(FrameRecord(), shown);
  FrameRecord now = Frame({Picture(50.3f, 50), Picture(65, 50)});
  auto areas = damage.Areas(shown, now);
  ASSERT_TRUE(areas && !areas->empty());
  damage.KeepShownDraws(shown, now);
  EXPECT_EQ(std::get<ImageDrawCommand>(now.Steps()[0]).center.x, 50.0f) << "as the screen shows it";
  EXPECT_EQ(std::get<ImageDrawCommand>(now.Steps()[1]).center.x, 65.0f) << "the moved one as it is now";
}

}  // namespace
