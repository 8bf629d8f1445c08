/*
 * Checks the order in which renderer names are tried, then the framebuffer acceleration hint that
 * is in force once a software renderer exists. The first test is a plain table over
 * RendererCandidates. The second goes through SDL itself, so it needs a working video driver, and
 * it sets the environment and hints before each window is made.
 */
#include "engine/backend/sdl/SdlRendererChoice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SdlRendererChoiceTest, WantedRendererFirstThenSdlOrderEachOnce) {
  const std::vector<std::string> sdl = {"opengl", "opengles2", "software"};
  struct Case {
    // Matching ignores case and keeps the wanted spelling: "OpenGLES2" leads as written and SDL's
    // "opengles2" is left out of the rest. Null and empty both leave SDL's order as it is.
    const char* wanted;
    std::vector<std::string> order;
  } cases[] = {
      {nullptr, {"opengl", "opengles2", "software"}},
      {"", {"opengl", "opengles2", "software"}},
      {"software", {"software", "opengl", "opengles2"}},
      {"OpenGLES2", {"OpenGLES2", "opengl", "software"}},
      // A name SDL does not have is tried (and fails) before SDL's own.
      {"direct3d", {"direct3d", "opengl", "opengles2", "software"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RendererCandidates(sdl, c.wanted), c.order) << (c.wanted ? c.wanted : "(none)");
}

// The software renderer shows its frames without loading OpenGL, unless the
// player asked otherwise in the environment.
TEST(SdlRendererChoiceTest, SoftwareRendererKeepsTheWindowSurfaceOffGl) {
  struct Case {
    const char* environment;  // SDL_FRAMEBUFFER_ACCELERATION, or null
    const char* hint;
  } cases[] = {{nullptr, "0"}, {"1", "1"}, {"opengl", "opengl"}};
  for (const Case& c : cases) {
    if (c.environment)
      setenv("SDL_FRAMEBUFFER_ACCELERATION", c.environment, 1);
    else
      unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    // Hints outlast a round of the loop, so without this the value from the case before could hide
    // this case's environment.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("choice", 0, 0, 64, 64, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = CreateWindowRenderer(window, false);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_STREQ(info.name, "software");
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_STREQ(hint ? hint : "(unset)", c.hint) << (c.environment ? c.environment : "(no environment)");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Environment and hints belong to the whole process, so tests that run later would see them too.
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}

}  // namespace
}  // namespace engine
