#pragma once

#include <SDL.h>

namespace engine {

// Draws once, by SDL itself, into a new see-through texture of w x h (the
// window's format), with `source` copied rather than blended and neither
// tinted nor faded: its see-through edges stay see-through, to be blended
// when the texture is drawn. Leaves the renderer's target, clip, draw colour
// and blend, and the source's blend and tint as they were. Null when no such
// texture can be made; the caller owns the texture.
template <typename Draw>
SDL_Texture* DrawIntoTexture(SDL_Renderer* renderer, SDL_Texture* source, int w, int h, Draw draw) {
  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  // Changing targets drops the clip (SDL keeps it only for the window).
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer, &clip);
  bool clipped = SDL_RenderIsClipEnabled(renderer);
  auto back = [&] {
    SDL_SetRenderTarget(renderer, before);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  };
  SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made || SDL_SetRenderTarget(renderer, made) != 0) {
    if (made) SDL_DestroyTexture(made);
    back();
    return nullptr;
  }
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_BlendMode drawBlend;
  SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_BlendMode sourceBlend;
  SDL_GetTextureBlendMode(source, &sourceBlend);
  Uint8 mr, mg, mb, ma;
  SDL_GetTextureColorMod(source, &mr, &mg, &mb);
  SDL_GetTextureAlphaMod(source, &ma);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  draw();
  SDL_SetTextureBlendMode(source, sourceBlend);
  SDL_SetTextureColorMod(source, mr, mg, mb);
  SDL_SetTextureAlphaMod(source, ma);
  back();
  SDL_SetRenderDrawBlendMode(renderer, drawBlend);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);  // copied unscaled
  return made;
}

}  // namespace engine
