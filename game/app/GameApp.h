#pragma once

#include <string>

#include "game/app/CommandLine.h"

namespace engine {
class World;
}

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
  // A run that goes the whole road (no --stage) also counts its stages.
  bool road = false;
  int stagesPlayed = 0;
  int stagesCleared = 0;
  // The level editor: where the board was saved (empty: not saved).
  std::string saved;
};

// The one line a headless run ends with: key=value pairs.
std::string FormatSummary(const RunSummary& summary);

// Fills a fresh world with what lives for a whole run (music and effects,
// the player's progress, the scene list) and loads the first scene: stage
// `stage` straight away, or the start scene and the boot when it is 0.
// `editorStage` > 0 opens the level editor on that stage instead.
void SetUpGameWorld(engine::World& world, int stage, int editorStage = 0);

// Runs the game as the command line asks; returns the process status.
int RunGame(const CommandLine& commandLine);

// Where the game keeps its data: the given folder, else
// $XDG_DATA_HOME/paddlenova, else ~/.local/share/paddlenova.
std::string ResolveDataDir(const std::string& given);

}  // namespace game
