/*
 * Runs the stage check on the given folder, or the built-in one, and returns its status.
 */
#include <cstring>
#include <iostream>
#include <string>

#include "game/stage/StageStatus.h"
#include "game/stage/check/StageCheckCommand.h"

int main(int argc, char** argv) {
  // A folder name starting with '-' counts as an option and gets the usage text.
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || argv[1][0] == '-'))) {
    std::cerr
        << "Usage: stagecheck [DIR]\n"
           "  checks the stage files 0001.json .. 0500.json in DIR (default: the game's content/MapData);\n"
           "  prints one line per fault and exits with 1 when there is any\n";
    return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
  }
  const std::string folder = argc == 2 ? argv[1] : std::string(PADDLENOVA_SOURCE_CONTENT_DIR) + "/MapData";
  return stagetools::CheckStagesCommand(folder, game::StageStatus::TotalStage, std::cout, std::cerr);
}
