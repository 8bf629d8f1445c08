#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Asks the current OpenGL context's EGL window surface to keep the back
// buffer's pixels across swaps. True only when the driver promised it: then
// a frame need only repaint what changed, straight into the window.
bool KeepBackBufferAcrossSwaps();

// Shows parts of a GLX window's back buffer without swapping
// (GLX_MESA_copy_sub_buffer): the back buffer keeps its pixels, and only
// what changed travels to the X server. Used on software rasterisers only,
// where a swap sends the whole window and there is no vertical sync to lose.
// The driver sizes the back buffer to the window only after a swap, so
// whole frames are still swapped, and parts are shown only once two swaps
// were made at the window's present size.
class SubBufferPresent {
 public:
  // "0" in the environment (or as an SDL hint) swaps whole frames instead.
  static constexpr const char* kHint = "PADDLENOVA_SUB_BUFFER_PRESENTS";

  // Looks at the current context; false when it cannot be used there.
  bool Open();
  void Close() { copy_ = nullptr; }
  explicit operator bool() const { return copy_ != nullptr; }

  // `areas` in window pixels from the top left of a window `width` x
  // `height`. False when the X server refused them: the window may show
  // anything now, and the next frame should be whole.
  bool Show(const std::vector<SDL_Rect>& areas, int width, int height) const;

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  CopySubBuffer copy_ = nullptr;
  SetErrorHandler setErrorHandler_ = nullptr;
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
};

}  // namespace engine
