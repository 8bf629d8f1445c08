/*
 * Turns RunTool's status into the process exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/synth/Tool.h"

int main(int argc, char** argv) {
  // Skips argv[0], so args[0] is argv[1].
  std::vector<std::string> args(argv + 1, argv + argc);
  return synth::RunTool(args, std::cout, std::cerr);
}
