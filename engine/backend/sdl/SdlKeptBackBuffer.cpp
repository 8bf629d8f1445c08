#include "engine/backend/sdl/SdlKeptBackBuffer.h"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {

void PreferEglWindows() { SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT); }

bool KeepBackBufferAcrossSwaps() {
#if defined(__linux__)
  // Only an EGL that SDL already loaded is asked: with GLX current, EGL's
  // current surface is none, and nothing new is loaded into the process.
  void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!egl) return false;
  using Handle = void*;
  using GetCurrentDisplay = Handle (*)();
  using GetCurrentSurface = Handle (*)(int);
  using SurfaceAttrib = unsigned (*)(Handle, Handle, int, int);
  using QuerySurface = unsigned (*)(Handle, Handle, int, int*);
  auto currentDisplay = reinterpret_cast<GetCurrentDisplay>(dlsym(egl, "eglGetCurrentDisplay"));
  auto currentSurface = reinterpret_cast<GetCurrentSurface>(dlsym(egl, "eglGetCurrentSurface"));
  auto surfaceAttrib = reinterpret_cast<SurfaceAttrib>(dlsym(egl, "eglSurfaceAttrib"));
  auto querySurface = reinterpret_cast<QuerySurface>(dlsym(egl, "eglQuerySurface"));
  bool kept = false;
  if (currentDisplay && currentSurface && surfaceAttrib && querySurface) {
    constexpr int kDraw = 0x3059, kSwapBehavior = 0x3093, kBufferPreserved = 0x3094;
    Handle display = currentDisplay();
    Handle surface = currentSurface(kDraw);
    int behaviour = 0;
    kept = display && surface && surfaceAttrib(display, surface, kSwapBehavior, kBufferPreserved) &&
           querySurface(display, surface, kSwapBehavior, &behaviour) && behaviour == kBufferPreserved;
  }
  dlclose(egl);
  return kept;
#else
  return false;
#endif
}

}  // namespace engine
