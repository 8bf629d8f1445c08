/*
 * Settles where a window opens. The asked size and fullscreen pass straight through, while the
 * asked position is kept when one display shows enough of the window's top strip; otherwise
 * hasPosition is not set here.
 */
#include "engine/backend/sdl/SdlWindowPlace.h"

#include <algorithm>

namespace engine {
namespace {
// The strip of the top edge that must be on a screen, in window units.
constexpr int kGrabHeight = 32;
constexpr int kGrabWidth = 64;
}  // namespace

bool GrabbableOnDisplays(const SDL_Rect& window, const std::vector<SDL_Rect>& displays) {
  const SDL_Rect grab{window.x, window.y, window.w, kGrabHeight};
  for (const SDL_Rect& d : displays) {
    SDL_Rect common;
    // The overlap must begin at the window's own top: on a display starting at y 0, a window at y
    // -10 overlaps from 0 and is refused. A window narrower than 64 needs its whole width showing.
    if (SDL_IntersectRect(&grab, &d, &common) == SDL_TRUE && common.w >= std::min(kGrabWidth, window.w) &&
        common.y == window.y)
      return true;
  }
  return false;
}

WindowPlacement PlacementToOpen(const BackendOptions& options) {
  WindowPlacement p;
  p.width = options.windowWidth;
  p.height = options.windowHeight;
  p.fullscreen = options.fullscreen;
  if (!options.hasWindowPosition) return p;
  std::vector<SDL_Rect> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back(bounds);
  }
  if (GrabbableOnDisplays({options.windowX, options.windowY, p.width, p.height}, displays)) {
    p.hasPosition = true;
    p.x = options.windowX;
    p.y = options.windowY;
  }
  return p;
}

}  // namespace engine
