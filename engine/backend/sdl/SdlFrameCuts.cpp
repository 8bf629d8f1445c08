/*
 * Keeps ready-made, frame-sized pieces of scaled pictures, so that a copy asked for repeatedly
 * costs one unscaled texture copy. Get looks in cuts_ first; a key it has not met goes into seen_
 * and yields nothing, and the next request draws the piece and stores it. NextFrame advances the
 * counter that dates each use and drops old cuts, so it has to run once a frame.
 */
#include "engine/backend/sdl/SdlFrameCuts.h"

#include "engine/backend/sdl/SdlDrawIntoTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Seen keys own no texture and are inserted with a cost of 0, so their number is the limit, not
// their bytes.
SdlFrameCuts::SdlFrameCuts(size_t maxEntries, size_t maxBytes)
    : cuts_(maxEntries, maxBytes), seen_(maxEntries * 4, ~size_t(0)) {}

void SdlFrameCuts::NextFrame() {
  ++frame_;
  // Keys are gathered first because erasing an entry during the walk would invalidate the iterator
  // standing on it.
  std::vector<Key> stale;
  for (auto it = cuts_.Begin(); it != cuts_.End(); ++it)
    if (frame_ - it->second.value.used > kStaleFrames) stale.push_back(it->first);
  for (const Key& key : stale) cuts_.Erase(key);
}

void SdlFrameCuts::Clear() {
  cuts_.Clear();
  seen_.Clear();
}

SdlFrameCuts::Cut SdlFrameCuts::Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& picture,
                                    int textureW, int textureH, const SDL_Rect& src, const SDL_FRect& dst,
                                    int frameW, int frameH) {
  Key key{picture, textureW, textureH, src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, frameW, frameH};
  if (Entry* found = cuts_.Find(key)) {
    found->used = frame_;
    return {found->texture.get(), found->to, found->whole};
  }
  if (!seen_.Find(key)) {
    seen_.Insert(key, true, 0);
    return {};
  }
  // Once a cut is evicted, or cannot be made, the copy has to be asked for twice again.
  seen_.Erase(key);

  float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
  float x1 = std::min(dst.x + dst.w, float(frameW)), y1 = std::min(dst.y + dst.h, float(frameH));
  // Written as negations so that a NaN coordinate also ends here, as does a copy wholly outside
  // the frame.
  if (!(x1 > x0) || !(y1 > y0)) return {};
  SDL_Rect to{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
  // Rounded outwards to hold partly covered pixels: 10.4 to 20.2 starts at 10 and is 11 wide, and
  // `whole` is then false.
  to.w = int(std::ceil(x1)) - to.x;
  to.h = int(std::ceil(y1)) - to.y;

  // The same quad as drawn straight to the frame, moved by whole pixels:
  // every pixel samples the picture where it would have.
  auto u = [&](float x) { return (float(src.x) + (x - dst.x) / dst.w * float(src.w)) / float(textureW); };
  auto v = [&](float y) { return (float(src.y) + (y - dst.y) / dst.h * float(src.h)) / float(textureH); };
  float ox = float(to.x), oy = float(to.y);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex corners[4] = {{{x0 - ox, y0 - oy}, white, {u(x0), v(y0)}},
                                 {{x1 - ox, y0 - oy}, white, {u(x1), v(y0)}},
                                 {{x1 - ox, y1 - oy}, white, {u(x1), v(y1)}},
                                 {{x0 - ox, y1 - oy}, white, {u(x0), v(y1)}}};
  const int triangles[6] = {0, 1, 2, 0, 2, 3};
  Entry entry;
  entry.to = to;
  entry.used = frame_;
  entry.whole = x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1);
  entry.texture.reset(DrawIntoTexture(renderer, source, to.w, to.h,
                                      [&] { SDL_RenderGeometry(renderer, source, corners, 4, triangles, 6); }));
  if (!entry.texture) return {};
  size_t bytes = size_t(to.w) * size_t(to.h) * 4;
  Entry& made = cuts_.Insert(key, std::move(entry), bytes);
  return {made.texture.get(), made.to, made.whole};
}

}  // namespace engine
