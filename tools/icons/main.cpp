// Rasterises the game's SVG icon to the PNG sizes of the icon theme, at
// build time, so that the committed art stays the one scalable file.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: paddlenova_icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  char* end = nullptr;
  long size = std::strtol(argv[2], &end, 10);
  if (!end || *end || size < 8 || size > 4096) {
    std::fprintf(stderr, "paddlenova_icon: size must be 8 to 4096 pixels, not \"%s\"\n", argv[2]);
    return 2;
  }
  SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
  if (!rw) {
    std::fprintf(stderr, "paddlenova_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, int(size), int(size));
  SDL_RWclose(rw);
  if (!surface) {
    std::fprintf(stderr, "paddlenova_icon: %s is no SVG picture: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  bool ok = surface->w == size && surface->h == size && IMG_SavePNG(surface, argv[3]) == 0;
  if (!ok)
    std::fprintf(stderr, "paddlenova_icon: cannot write a %ldx%ld %s (got %dx%d): %s\n", size, size, argv[3],
                 surface->w, surface->h, IMG_GetError());
  SDL_FreeSurface(surface);
  return ok ? 0 : 1;
}
