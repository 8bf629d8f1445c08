/*
 * Checks, against a fixed layout of two displays, when a window rectangle counts as reachable by
 * its top edge. The rectangles are plain data, so no window or video driver is needed.
 */
#include "engine/backend/sdl/SdlWindowPlace.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(SdlWindowPlaceTest, ARememberedPlaceIsKeptOnlyWhereItsTopEdgeCanBeGrabbed) {
  // Side by side, the screens end at x 3200, and the second is 56 pixels shorter.
  const std::vector<SDL_Rect> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    SDL_Rect window;
    bool grabbable;
  };
  // A window at x 3160 has 3200 - 3160 = 40 pixels of its top edge on a screen, too few, while one
  // at 3136 has 64, which is enough. Height is judged per screen: y 1030 lies within the first
  // screen's 1080 but below the second's 1024.
  const Case cases[] = {
      {"inside the first screen", {100, 100, 450, 800}, true},
      {"on the second screen", {2000, 50, 450, 800}, true},
      {"across both screens", {1700, 10, 450, 800}, true},
      {"only 40 pixels of the top edge on a screen", {3160, 100, 450, 800}, false},
      {"64 pixels of the top edge on a screen", {3136, 100, 450, 800}, true},
      {"top edge above every screen", {100, -10, 450, 800}, false},
      {"below every screen", {100, 1100, 450, 800}, false},
      {"right of every screen (an unplugged third one)", {3300, 100, 450, 800}, false},
      {"left of every screen", {-500, 100, 450, 800}, false},
      {"below the second screen", {2000, 1030, 450, 800}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(GrabbableOnDisplays(c.window, twoScreens), c.grabbable) << c.name;
  EXPECT_FALSE(GrabbableOnDisplays({0, 0, 450, 800}, {})) << "no display at all";
}

}  // namespace
}  // namespace engine
