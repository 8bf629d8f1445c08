#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/backend/common/LruCache.h"

namespace engine {

// A full-bleed picture (a backdrop stretched well past the window) is cut
// to the frame and drawn as a textured quad by the software renderer: some
// 6 ns a pixel, on every repainted pixel of every frame. Once the same copy
// is asked for twice, its cut is kept as a texture of its own, which later
// frames copy unscaled. A backdrop that scrolls asks for a new copy each
// frame and keeps being drawn as before.
class SdlFrameCuts {
 public:
  struct Cut {
    SDL_Texture* texture = nullptr;
    SDL_Rect to{};  // where the cut lands, unscaled
    // The copy covers every pixel of `to`; otherwise its edge pixels are
    // see-through and it must be blended even where the picture is opaque.
    bool whole = false;
  };

  SdlFrameCuts(size_t maxEntries, size_t maxBytes);

  // The part of `src` of `source`, scaled to `dst`, that falls inside a
  // frame of frameW x frameH, as a texture to copy unscaled; nothing (null
  // texture) the first time a copy is asked for, or when it cannot be made.
  Cut Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& picture, int textureW, int textureH,
          const SDL_Rect& src, const SDL_FRect& dst, int frameW, int frameH);

  // Once a frame: a cut not asked for in the last kStaleFrames frames goes.
  // Those are backdrops no longer shown (past loading pictures, another
  // scene's), or still ones kept in the frame's underlay, which asks again
  // only when it is drawn anew.
  void NextFrame();
  static constexpr long kStaleFrames = 180;

  void Clear();
  size_t Size() const { return cuts_.Size(); }

 private:
  struct TextureFree {
    void operator()(SDL_Texture* t) const {
      if (t) SDL_DestroyTexture(t);
    }
  };
  using Key = std::tuple<std::string, int, int, int, int, int, int, float, float, float, float, int, int>;
  struct Entry {
    std::unique_ptr<SDL_Texture, TextureFree> texture;
    SDL_Rect to{};
    bool whole = false;
    long used = 0;  // the frame it was last asked for in
  };

  long frame_ = 0;
  drawing::LruCache<Key, Entry> cuts_;
  drawing::LruCache<Key, bool> seen_;
};

}  // namespace engine
