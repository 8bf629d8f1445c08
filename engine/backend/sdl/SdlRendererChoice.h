#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

// The order in which window renderers are tried: the one named by
// SDL_RENDER_DRIVER first (when set), then SDL's own order, each once.
// `available` are the driver names SDL offers, in its order.
std::vector<std::string> RendererCandidates(const std::vector<std::string>& available, const char* wanted);

// Creates a renderer for the window, falling back along RendererCandidates
// when one cannot be created (one log line names the failed and the chosen
// renderer). Null when none works.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync);

// The software renderer as CreateWindowRenderer makes it: drawing straight
// into the window's surface, and leaving it to the caller to show the rects
// a frame changed (SDL_UpdateWindowSurfaceRects); SDL's own present would
// send the whole surface every frame. It must be made again whenever the
// window's surface is (after a resize): destroy the old one first, since
// SDL frees the old surface when asked for the new one.
SDL_Renderer* CreateSurfaceRenderer(SDL_Window* window);

}  // namespace engine
