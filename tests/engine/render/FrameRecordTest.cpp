/*
 * Checks how a recorded frame sheds steps that a later opaque quad hides. Each case fills a fresh
 * record through Begin and Add, calls DropCovered, and compares what is left with the tail of the
 * same list. The quads are built by one helper, so cases differ in size, alpha, picture and
 * clipping.
 */
#include "engine/render/FrameRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::frame_record_test {
namespace {

constexpr int kW = 400, kH = 800;

FrameRecord::Step Solid(float x, float y, float w, float h, float alpha = 1, const char* picture = "") {
  ImageDrawCommand cmd;
  cmd.picture = picture;
  cmd.center = {x, y};
  cmd.width = w;
  cmd.height = h;
  cmd.color.a = alpha;
  return cmd;
}

const FrameRecord::Step kMap = Solid(100, 100, 40, 40, 1, "map.svg");
// Centred on (200, 400), it spans 0..400 by 0..800, which is exactly the frame. Moving the centre
// to y 401 leaves the top row bare, so that case keeps all its steps.
const FrameRecord::Step kCover = Solid(200, 400, 400, 800);
const FrameRecord::Step kTitle = Solid(200, 300, 100, 50, 1, "title.svg");

TEST(FrameRecordTest, WhatAnOpaqueQuadOverTheWholeFrameHidesIsDropped) {
  struct Case {
    const char* what;
    std::vector<FrameRecord::Step> steps;
    size_t kept;  // how many steps are left, from the end
  };
  const Case cases[] = {
      {"the map under the title's cover", {kMap, kMap, kCover, kTitle}, 2},
      {"from the last of two covers", {kMap, kCover, kMap, kCover, kTitle}, 2},
      {"a cover larger than the frame", {kMap, Solid(200, 400, 500, 900), kTitle}, 2},
      {"a see-through cover hides nothing", {kMap, Solid(200, 400, 400, 800, 0.5f), kTitle}, 3},
      {"a picture is not known to be opaque", {kMap, Solid(200, 400, 400, 800, 1, "bg.svg"), kTitle}, 3},
      {"a cover short of an edge", {kMap, Solid(200, 401, 400, 800), kTitle}, 3},
      {"a clipped cover hides only its clip",
       {kMap, FrameRecord::ClipPush{0, 0, 100, 100}, kCover, FrameRecord::ClipPop{}, kTitle},
       5},
      {"clips before the cover go with it",
       {FrameRecord::ClipPush{0, 0, 100, 100}, kMap, FrameRecord::ClipPop{}, kCover, kTitle},
       2},
      {"nothing drawn", {}, 0},
  };
  for (const Case& c : cases) {
    FrameRecord record;
    record.Begin(Color::Black(), kW, kH);
    for (const FrameRecord::Step& s : c.steps) record.Add(s);
    record.DropCovered();
    // Steps survive as an unbroken tail: with five steps and kept 2, the expected list is the last
    // two, cover included.
    std::vector<FrameRecord::Step> expected(c.steps.end() - static_cast<std::ptrdiff_t>(c.kept), c.steps.end());
    EXPECT_EQ(record.Steps(), expected) << c.what;
  }
}

}  // namespace
}  // namespace engine::frame_record_test
