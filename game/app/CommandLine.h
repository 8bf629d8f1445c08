#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scenes/SafeAreaSetting.h"

namespace game {

struct CommandLine {
  bool help = false;
  bool version = false;
  int stage = 0;  // 0: no stage asked for
  bool headless = false;
  bool fixedStep = false;  // a window advances 1/60 s a frame, like a headless run
  double seconds = 0;
  std::string screenshot;
  std::optional<unsigned> seed;
  std::string dataDir;
  // The saved-games folder; empty: "cloud" in the data folder.
  std::string cloudDir;
  std::string contentDir;
  int windowWidth = 450;
  int windowHeight = 800;
  bool windowGiven = false;  // --window was on the command line
  bool offline = false;
  bool autoplay = false;
  // --map sections: the lobby's section stage list instead of the grid.
  bool sectionMap = false;
  bool mapGiven = false;  // --map was given: it overrides the player's choice
  // A simulated phone screen (notch, rounded corners); none: the whole window.
  std::optional<SafeAreaSetting> safeArea;
  bool prefsDump = false;
  // A player already signed in to the game services (a phone's profile).
  std::string player;
  // --cloud-save / --cloud-load: copy the progress of --data-dir to or from
  // the cloud slot, then exit.
  bool cloudSave = false;
  bool cloudLoad = false;
  // --editor [N]: the level editor on stage N (0: a new stage after the last one).
  bool editor = false;
  int editorStage = 0;
  // --check-stages [DIR]: validate the stage files (DIR empty: the content's MapData).
  bool checkStages = false;
  std::string checkStagesDir;
  // --clear-report: every stage headless with the built-in player.
  bool clearReport = false;
  std::vector<int> reportStages;  // empty: all stages
  int reportEvery = 1;            // every k-th of the stages this build can play
  bool reportBlocksOnly = false;  // only stages of blocks and barricades with block missions
};

// A list of stage numbers like "1-500", "7" or "1,5,20-40" (each 1..total,
// ascending, no repeats); empty and a reason in `error` when it is not one.
std::optional<std::vector<int>> ParseStageList(const std::string& text, int total, std::string* error);

// Parses the arguments; on a bad option returns empty and says why in `error`.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* UsageText();

}  // namespace game
