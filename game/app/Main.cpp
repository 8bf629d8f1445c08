/*
 * Parses the arguments, answers --help and --version itself and otherwise returns the status of
 * RunGame; a bad option prints the reason with the usage and exits with 2.
 */
#include <cstdio>
#include <string>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"

int main(int argc, char** argv) {
  std::string error;
  auto commandLine = game::ParseCommandLine(argc, argv, &error);
  if (!commandLine) {
    std::fprintf(stderr, "paddlenova: %s\n\n%s", error.c_str(), game::UsageText());
    return 2;
  }
  if (commandLine->help) {
    std::fputs(game::UsageText(), stdout);
    return 0;
  }
  if (commandLine->version) {
    std::printf("paddlenova %s\n", PADDLENOVA_VERSION);
    return 0;
  }
  return game::RunGame(*commandLine);
}
