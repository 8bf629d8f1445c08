/*
 * Passes the arguments, without the program name, to StageGenCommand and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/stages/StageGenCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return stagetools::StageGenCommand(args, PADDLENOVA_STAGES_INPUTS, std::cout, std::cerr);
}
