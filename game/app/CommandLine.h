#pragma once

#include <optional>
#include <string>

#include "game/scenes/SafeAreaSetting.h"

namespace game {

struct CommandLine {
  bool help = false;
  bool version = false;
  int stage = 0;  // 0: no stage asked for
  bool headless = false;
  double seconds = 0;
  std::string screenshot;
  std::optional<unsigned> seed;
  std::string dataDir;
  std::string contentDir;
  int windowWidth = 450;
  int windowHeight = 800;
  bool offline = false;
  bool autoplay = false;
  // A simulated phone screen (notch, rounded corners); none: the whole window.
  std::optional<SafeAreaSetting> safeArea;
  bool prefsDump = false;
};

// Parses the arguments; on a bad option returns empty and says why in `error`.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* UsageText();

}  // namespace game
