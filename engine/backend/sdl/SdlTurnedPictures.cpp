/*
 * Draws a turned or mirrored picture once into a texture of its own and hands that back for later
 * copies. Get rounds the size and angle, looks the result up in turns_, and makes it only when
 * seen_ holds an earlier request. An empty result tells the caller to draw directly.
 */
#include "engine/backend/sdl/SdlTurnedPictures.h"

#include "engine/backend/sdl/SdlDrawIntoTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

SdlTurnedPictures::SdlTurnedPictures(size_t maxEntries, size_t maxBytes)
    : turns_(maxEntries, maxBytes), seen_(maxEntries, ~size_t(0)) {}

void SdlTurnedPictures::Clear() {
  turns_.Clear();
  seen_.Clear();
}

SdlTurnedPictures::Turned SdlTurnedPictures::Get(SDL_Renderer* renderer, SDL_Texture* source,
                                                 const std::string& picture, int textureW, int textureH,
                                                 const SDL_Rect& src, float cx, float cy, float w, float h,
                                                 double angle, SDL_RendererFlip flip) {
  int dw = int(std::lround(w)), dh = int(std::lround(h));
  if (dw <= 0 || dh <= 0 || dw > kMaxSide || dh > kMaxSide) return {};
  // The turn that moves the corners by half a pixel.
  double corner = 0.5 * std::sqrt(double(dw) * dw + double(dh) * dh);
  // For a 40 x 40 picture the corner lies 28.3 pixels out, so the step is about 1.01 degrees and
  // an angle of 10 becomes 10 steps.
  double step = std::clamp(0.5 / corner * 180.0 / 3.14159265358979323846, kMinAngleStep, kMaxAngleStep);
  double turns = std::remainder(angle, 360.0);
  int steps = int(std::lround(turns / step));
  double kept = steps * step;
  double r = kept * 3.14159265358979323846 / 180.0;
  double c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
  // The turned box, with a pixel to spare on each side for the smoothed edge.
  int bw = int(std::ceil(dw * c + dh * s)) + 2, bh = int(std::ceil(dw * s + dh * c)) + 2;
  // Same parity as the picture, so that it sits centred on whole pixels.
  bw += (bw - dw) & 1;
  bh += (bh - dh) & 1;
  // A picture within the limit can still outgrow it when turned: 200 x 200 at 45 degrees needs 286
  // x 286.
  if (bw > kMaxSide || bh > kMaxSide) return {};
  auto place = [&](int boxW, int boxH) {
    return SDL_Rect{int(std::lround(cx - boxW * 0.5f)), int(std::lround(cy - boxH * 0.5f)), boxW, boxH};
  };

  // The centre is left out of the key, so a moving picture reuses its turn and only its place is
  // worked out again.
  Key key{picture, textureW, textureH, src.x, src.y, src.w, src.h, dw, dh, steps, int(flip)};
  if (Entry* found = turns_.Find(key)) return {found->texture.get(), place(found->w, found->h)};
  if (!seen_.Find(key)) {
    seen_.Insert(key, true, 0);
    return {};
  }
  // If the drawing below fails, the next request counts as a first one again.
  seen_.Erase(key);

  Entry entry;
  entry.w = bw;
  entry.h = bh;
  SDL_Rect at{(bw - dw) / 2, (bh - dh) / 2, dw, dh};
  entry.texture.reset(DrawIntoTexture(renderer, source, bw, bh,
                                      [&] { SDL_RenderCopyEx(renderer, source, &src, &at, kept, nullptr, flip); }));
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  size_t bytes = size_t(bw) * size_t(bh) * 4;
  Entry& made = turns_.Insert(key, std::move(entry), bytes);
  return {made.texture.get(), place(made.w, made.h)};
}

}  // namespace engine
