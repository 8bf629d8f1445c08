#pragma once

#include "engine/app/Application.h"

namespace test_support {

// A headless phone-sized screen (450 x 800 pixels) over the game's own
// content: what the screenshot and whole-game tests draw on.
inline engine::ApplicationOptions HeadlessPhone() {
  engine::ApplicationOptions options;
  options.headless = true;
  options.windowWidth = 450;
  options.windowHeight = 800;
  options.contentDir = PADDLENOVA_SOURCE_CONTENT_DIR;
  return options;
}

}  // namespace test_support
