#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/backend/common/LruCache.h"

namespace engine {

// SDL's software renderer turns or mirrors a picture through scratch
// surfaces of its whole size on every draw (some 40 us for a 40-pixel part
// of a character). Here each turn is drawn once, by SDL itself, into a
// texture of its own, which later frames copy upright: animated parts sway
// between the same few angles. Angles are kept to a step too small to see:
// half a pixel at the picture's corners, so a spark of a few pixels turns in
// steps of several degrees and its turns are drawn again too.
class SdlTurnedPictures {
 public:
  static constexpr double kMinAngleStep = 0.5, kMaxAngleStep = 15;  // degrees
  // Larger pictures are turned on each draw, as before.
  static constexpr int kMaxSide = 256;

  struct Turned {
    SDL_Texture* texture = nullptr;
    SDL_Rect to{};  // where the copy lands, upright and unscaled
  };

  SdlTurnedPictures(size_t maxEntries, size_t maxBytes);

  // The picture `src` of `source` drawn at `w` x `h` centred on (cx, cy),
  // turned by `angle` degrees clockwise about its centre and flipped, as a
  // texture to copy unscaled to `to`. Nothing (texture null) when the draw
  // should go straight to the screen. `picture` and the raster's size name
  // the source, whose texture may be made again at another address. A turn
  // is kept from the second time it is asked for: one drawn only once (a
  // spark flying off) goes straight to the screen.
  Turned Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& picture, int textureW,
             int textureH, const SDL_Rect& src, float cx, float cy, float w, float h, double angle,
             SDL_RendererFlip flip);

  void Clear();
  size_t Size() const { return turns_.Size(); }

 private:
  struct TextureFree {
    void operator()(SDL_Texture* t) const {
      if (t) SDL_DestroyTexture(t);
    }
  };
  using Key = std::tuple<std::string, int, int, int, int, int, int, int, int, int, int>;
  struct Entry {
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    int w = 0, h = 0;
  };

  drawing::LruCache<Key, Entry> turns_;
  drawing::LruCache<Key, bool> seen_;  // asked for once, not made yet
};

}  // namespace engine
