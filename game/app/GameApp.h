#pragma once

#include <string>

#include "game/app/CommandLine.h"

namespace game {

struct RunSummary {
  std::string scene;
  int stage = 0;
  bool cleared = false;
  int stars = 0;
  int score = 0;
  int lives = 0;
  int ballsLost = 0;
  double time = 0;
};

// The one line a headless run ends with: key=value pairs.
std::string FormatSummary(const RunSummary& summary);

// Runs the game as the command line asks; returns the process status.
int RunGame(const CommandLine& commandLine);

// Where the game keeps its data: the given folder, else
// $XDG_DATA_HOME/paddlenova, else ~/.local/share/paddlenova.
std::string ResolveDataDir(const std::string& given);

}  // namespace game
