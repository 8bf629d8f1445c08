#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/Backend.h"

namespace engine {

// True when enough of the window's top edge (where it is grabbed) lies on
// one of the displays for the player to reach it: a remembered place on a
// screen that has since been unplugged is not.
bool GrabbableOnDisplays(const SDL_Rect& window, const std::vector<SDL_Rect>& displays);

// The size, place and fullscreen to open a window with: the asked place, or
// centred when it is off every display of this machine.
WindowPlacement PlacementToOpen(const BackendOptions& options);

}  // namespace engine
