#pragma once

#include <SDL.h>

#include <memory>

namespace test_support {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureFree {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

// SDL's software renderer drawing into a surface of the window's format,
// as in a window but without one. Both null when SDL cannot make them.
struct SoftwareTarget {
  SoftwareTarget(int w, int h)
      : frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(frame ? SDL_CreateSoftwareRenderer(frame.get()) : nullptr) {}
  SurfacePtr frame;
  RendererPtr renderer;
};

}  // namespace test_support
