/*
 * Chooses the pixel layout for pictures and converts between the two layouts it can choose by
 * exchanging bytes within each pixel.
 */
#include "engine/backend/sdl/SdlPictureFormat.h"

#include <cstddef>

namespace engine {

Uint32 PictureFormatFor(Uint32 target) {
  switch (target) {
    case SDL_PIXELFORMAT_ABGR8888:
    // BGR888 has the same colour positions but no alpha, so its pictures use the variant that has
    // it.
    case SDL_PIXELFORMAT_BGR888:
      return SDL_PIXELFORMAT_ABGR8888;
    default:
      return SDL_PIXELFORMAT_ARGB8888;
  }
}

bool SwapsRedAndBlue(Uint32 from, Uint32 to) {
  return (from == SDL_PIXELFORMAT_ABGR8888 && to == SDL_PIXELFORMAT_ARGB8888) ||
         (from == SDL_PIXELFORMAT_ARGB8888 && to == SDL_PIXELFORMAT_ABGR8888);
}

void SwapRedAndBlue(SDL_Surface* surface) {
  if (!surface || surface->format->BytesPerPixel != 4) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    Uint32* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch));
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x];
      // Alpha and green stay put: 0x80112233 becomes 0x80332211, and a second swap would undo the
      // first.
      row[x] = (p & 0xff00ff00u) | ((p & 0x000000ffu) << 16) | ((p >> 16) & 0x000000ffu);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace engine
