/*
 * Finds, through functions looked up at run time, two ways to spare a full repaint: an EGL swap
 * that preserves the back buffer, and a GLX copy of chosen rectangles to the window. Both need the
 * window's context to be current when they are set up. KeepBackBufferAcrossSwaps stands alone,
 * while SubBufferPresent::Open must have succeeded before Show can do anything. Outside Linux
 * neither looks anything up.
 */
#include "engine/backend/sdl/SdlKeptBackBuffer.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {

bool KeepBackBufferAcrossSwaps() {
#if defined(__linux__)
  // Only an EGL that SDL already loaded is asked: with GLX current, EGL's
  // current surface is none, and nothing new is loaded into the process.
  void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  // With RTLD_NOLOAD a null handle means the library is not in the process, so EGL cannot be in
  // use.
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
    // The order matters: nothing is asked of a missing display or surface, and the setting is read
    // back, so true means the surface itself reports preserved contents.
    kept = display && surface && surfaceAttrib(display, surface, kSwapBehavior, kBufferPreserved) &&
           querySurface(display, surface, kSwapBehavior, &behaviour) && behaviour == kBufferPreserved;
  }
  dlclose(egl);
  return kept;
#else
  return false;
#endif
}

namespace {

// Matches whole space-separated words: looking for "ab" in "abc ab", the hit at 0 is followed by
// 'c' and rejected, and the one at 4 ends the list and counts. A plain substring search would
// accept a longer extension name.
bool HasWord(const char* list, const char* word) {
  if (!list) return false;
  size_t n = std::strlen(word);
  for (const char* at = std::strstr(list, word); at; at = std::strstr(at + 1, word))
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  return false;
}

bool SoftwareRasteriser() {
  using GetString = const unsigned char* (*)(unsigned);
  // glGetString answers for the context current on this thread, so Open calls this after it has
  // found one.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kRenderer));
  if (!name) return false;
  // Compared as substrings because a renderer's name usually carries more, such as version
  // details.
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft)) return true;
  return false;
}

}  // namespace

bool SubBufferPresent::Open() {
  Close();
  if (!SDL_GetHintBoolean(kHint, SDL_TRUE)) return false;
#if defined(__linux__)
  // Only a GLX that SDL already loaded, and only with its context current.
  void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (glx && x11) {
    using GetCurrent = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void*, int);
    using DefaultScreen = int (*)(void*);
    auto currentContext = reinterpret_cast<GetCurrent>(dlsym(glx, "glXGetCurrentContext"));
    auto currentDisplay = reinterpret_cast<GetCurrent>(dlsym(glx, "glXGetCurrentDisplay"));
    auto currentDrawable = reinterpret_cast<GetDrawable>(dlsym(glx, "glXGetCurrentDrawable"));
    auto queryExtensions = reinterpret_cast<QueryExtensions>(dlsym(glx, "glXQueryExtensionsString"));
    auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(x11, "XDefaultScreen"));
    auto copy = reinterpret_cast<CopySubBuffer>(dlsym(glx, "glXCopySubBufferMESA"));
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    // currentContext() is called last, once its pointer and the others are known to be present.
    if (currentContext && currentDisplay && currentDrawable && queryExtensions && defaultScreen && copy &&
        setErrorHandler && currentContext()) {
      void* display = currentDisplay();
      unsigned long drawable = currentDrawable();
      // Finding the function in the library does not prove that this display supports it, so the
      // extension list is asked too.
      if (display && drawable && HasWord(queryExtensions(display, defaultScreen(display)), "GLX_MESA_copy_sub_buffer") &&
          SoftwareRasteriser()) {
        copy_ = copy;
        setErrorHandler_ = setErrorHandler;
        display_ = display;
        drawable_ = drawable;
      }
    }
  }
  // Both stay loaded by SDL; these only drop our references.
  if (x11) dlclose(x11);
  if (glx) dlclose(glx);
#endif
  return copy_ != nullptr;
}

namespace {
// The driver syncs with the X server after each copy, so a refusal (a
// window resized under it) arrives during the copy, not at some later call.
bool refused = false;
// Returning lets the program go on; Xlib's default handler would end the process on such an error.
int NoteRefusal(void*, void*) {
  refused = true;
  return 0;
}
}  // namespace

// False means that the window may not show all areas: after a refusal the rest are skipped, though
// earlier copies may have landed. With no areas it returns true.
bool SubBufferPresent::Show(const std::vector<SDL_Rect>& areas, int width, int height) const {
  if (!copy_) return false;
  refused = false;
  // The handler is shared by the whole process, so it is replaced just for these copies and put
  // back after them.
  ErrorHandler before = setErrorHandler_(NoteRefusal);
  for (const SDL_Rect& a : areas) {
    // OpenGL counts rows from the bottom.
    int x0 = std::max(0, a.x), x1 = std::min(width, a.x + a.w);
    int y0 = std::max(0, a.y), y1 = std::min(height, a.y + a.h);
    // In a window 600 high, an area from row 10 to 30 starts at 600 - 30 = 570 from the bottom and
    // is 20 high. Areas left empty by the clipping are skipped.
    if (x1 > x0 && y1 > y0 && !refused) copy_(display_, drawable_, x0, height - y1, x1 - x0, y1 - y0);
  }
  setErrorHandler_(before);
  return !refused;
}

}  // namespace engine
