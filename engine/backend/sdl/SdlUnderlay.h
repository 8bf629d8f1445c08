#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/backend/common/DrawQueue.h"

namespace engine {

// The draws at the bottom of a frame that hold still from one frame to the
// next (a backdrop, the board and the blocks resting on it) are kept drawn
// together in one texture of the frame's size. A repainted area then starts
// from a plain copy of it and draws only what lies above, instead of every
// layer again. Remade once the draws under the moving ones have held for a
// frame after one of them changed.
class SdlUnderlay {
 public:
  // Draws `draws[from, to)` into the renderer's current target.
  using DrawRun = std::function<void(size_t from, size_t to)>;

  // How many of this frame's draws from `start` on the kept texture holds,
  // remaking it first when they changed: 0 when there is none to use.
  // `format` is the target's pixel format, so that drawing into the texture
  // blends exactly as drawing into the target would. `clean` is asked after
  // a remake: false when the draws came out as they will not stay (a picture
  // drawn from a stand-in size), and the texture is then not kept.
  size_t Use(SDL_Renderer* renderer, Uint32 format, const std::vector<drawing::PendingDraw>& draws, size_t start,
             SDL_Color clear, int width, int height, const DrawRun& draw, const std::function<bool()>& clean);

  // Hands this frame's draws over to be held against the next frame's
  // (leaves `draws` empty).
  void Keep(std::vector<drawing::PendingDraw>& draws, size_t start);

  SDL_Texture* Texture() const { return texture_.get(); }
  void Clear();

  // Fewer still draws than this are drawn as they are.
  static constexpr size_t kMinDraws = 2;
  // More draws at the bottom held still for this many frames: the texture
  // is remade to hold them too (sooner would remake it whenever something
  // above it changes now and then).
  static constexpr int kGrowFrames = 30;

 private:
  struct TextureFree {
    void operator()(SDL_Texture* t) const {
      if (t) SDL_DestroyTexture(t);
    }
  };
  // Draws from `start` that are the same as the last frame's from its start,
  // ending where no clip is open.
  size_t StillRun(const std::vector<drawing::PendingDraw>& draws, size_t start) const;

  std::unique_ptr<SDL_Texture, TextureFree> texture_;
  std::vector<drawing::PendingDraw> held_;  // what the texture holds
  SDL_Color heldClear_{};
  int longerFor_ = 0;  // frames more still draws than it holds were there
  int width_ = 0, height_ = 0;
  std::vector<drawing::PendingDraw> last_;  // the last frame's draws
  size_t lastStart_ = 0;
};

}  // namespace engine
