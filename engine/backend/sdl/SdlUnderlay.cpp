/*
 * Paints the leading draws that stay the same between frames into one texture, which can then
 * stand in for them. Use checks the held run against the new draws and rebuilds it when needed;
 * its result is how many draws from start the texture covers. Keep must come after Use, which
 * compares against the frame Keep stored.
 */
#include "engine/backend/sdl/SdlUnderlay.h"

#include <algorithm>

namespace engine {
namespace {

using drawing::PendingDraw;

bool Same(const PendingDraw& a, const PendingDraw& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case PendingDraw::Kind::Image:
      return a.image == b.image;
    case PendingDraw::Kind::Text:
      return a.text == b.text;
    case PendingDraw::Kind::PushClip:
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    case PendingDraw::Kind::PopClip:
      return true;
  }
  return false;
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// The run can end only where every clip pushed in it is popped again: PushClip, Image, PopClip
// gives 3 when all match, but 0 when the image differs. A pop without its push closes a clip
// opened before start and stops the count.
size_t SdlUnderlay::StillRun(const std::vector<PendingDraw>& draws, size_t start) const {
  size_t run = 0;
  int depth = 0;
  for (size_t i = 0; start + i < draws.size() && lastStart_ + i < last_.size(); ++i) {
    const PendingDraw& d = draws[start + i];
    if (!Same(d, last_[lastStart_ + i])) break;
    if (d.kind == PendingDraw::Kind::PushClip) ++depth;
    if (d.kind == PendingDraw::Kind::PopClip) --depth;
    if (depth < 0) break;
    if (depth == 0) run = i + 1;
  }
  return run;
}

size_t SdlUnderlay::Use(SDL_Renderer* renderer, Uint32 format, const std::vector<PendingDraw>& draws, size_t start,
                        SDL_Color clear, int width, int height, const DrawRun& draw,
                        const std::function<bool()>& clean) {
  size_t run = StillRun(draws, start);
  if (texture_ && width_ == width && height_ == height && SameColor(heldClear_, clear) &&
      start + held_.size() <= draws.size()) {
    bool same = true;
    for (size_t i = 0; same && i < held_.size(); ++i) same = Same(held_[i], draws[start + i]);
    // A longer run must last kGrowFrames frames in a row before it replaces a held one that still
    // matches.
    longerFor_ = run > held_.size() ? longerFor_ + 1 : 0;
    if (same && longerFor_ < kGrowFrames) return held_.size();
  }
  Clear();
  if (run < kMinDraws || width <= 0 || height <= 0) return 0;

  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  texture_.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!texture_ || SDL_SetRenderTarget(renderer, texture_.get()) != 0) {
    texture_.reset();
    SDL_SetRenderTarget(renderer, before);
    return 0;
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  // Without blending, the fill replaces whatever the new texture contains, alpha included.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  draw(start, start + run);
  SDL_SetRenderTarget(renderer, before);
  // held_ is still empty here, so dropping the texture is enough to undo the attempt.
  if (!clean()) {
    texture_.reset();
    return 0;
  }
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  held_.assign(draws.begin() + std::ptrdiff_t(start), draws.begin() + std::ptrdiff_t(start + run));
  heldClear_ = clear;
  width_ = width;
  height_ = height;
  return run;
}

// The swap hands the caller the previous frame's storage, emptied, to fill again.
void SdlUnderlay::Keep(std::vector<PendingDraw>& draws, size_t start) {
  last_.swap(draws);
  lastStart_ = start;
  draws.clear();
}

// last_ stays, so the next Use can still find a run.
void SdlUnderlay::Clear() {
  texture_.reset();
  held_.clear();
  width_ = height_ = 0;
  longerFor_ = 0;
}

}  // namespace engine
