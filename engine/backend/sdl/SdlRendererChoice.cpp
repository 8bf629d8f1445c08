#include "engine/backend/sdl/SdlRendererChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/util/Log.h"

namespace engine {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> AvailableDrivers() {
  std::vector<std::string> names;
  int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    names.push_back(SDL_GetRenderDriverInfo(i, &info) == 0 && info.name ? info.name : "");
  }
  return names;
}

int DriverIndex(const std::vector<std::string>& available, const std::string& name) {
  for (size_t i = 0; i < available.size(); ++i)
    if (SameName(available[i], name)) return static_cast<int>(i);
  return -1;
}

// The software renderer draws into the window's surface, which SDL would
// otherwise show through an OpenGL texture of its own: that loads the GL
// driver (some 60 MB resident with Mesa) for nothing but a copy. The surface
// goes to the window system directly instead. At default priority, so that
// SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
void KeepWindowSurfaceOffGl() {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

std::vector<std::string> RendererCandidates(const std::vector<std::string>& available, const char* wanted) {
  std::vector<std::string> order;
  auto add = [&order](const std::string& name) {
    if (name.empty()) return;
    for (const std::string& seen : order)
      if (SameName(seen, name)) return;
    order.push_back(name);
  };
  if (wanted && *wanted) add(wanted);
  for (const std::string& name : available) add(name);
  return order;
}

SDL_Renderer* CreateSurfaceRenderer(SDL_Window* window) {
  KeepWindowSurfaceOffGl();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool vsync) {
  std::vector<std::string> available = AvailableDrivers();
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  std::string firstFailed, firstError;
  for (const std::string& name : RendererCandidates(available, wanted)) {
    int index = DriverIndex(available, name);
    SDL_Renderer* renderer = nullptr;
    std::string error = "SDL offers no renderer of that name";
    if (index >= 0) {
      // Target textures and vsync are welcome, not required: a renderer
      // without them still draws.
      Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
      renderer = SameName(name, "software") ? CreateSurfaceRenderer(window) : SDL_CreateRenderer(window, index, flags);
      if (!renderer) error = SDL_GetError();
    }
    if (renderer) {
      if (!firstFailed.empty()) {
        LogWarning("render back end: the \"", firstFailed, "\" renderer failed (", firstError,
                   "), drawing with \"", name, "\" instead");
      }
      return renderer;
    }
    if (firstFailed.empty()) {
      firstFailed = name;
      firstError = error;
    }
  }
  LogError("render back end: no renderer works in this window (\"", firstFailed, "\": ", firstError, ")");
  return nullptr;
}

}  // namespace engine
