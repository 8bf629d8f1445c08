#include "engine/backend/sdl/SdlRendererChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SdlRendererChoiceTest, WantedRendererFirstThenSdlOrderEachOnce) {
  const std::vector<std::string> sdl = {"opengl", "opengles2", "software"};
  struct Case {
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

}  // namespace
}  // namespace engine
