#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"

namespace game {

// The command line of `paddlenova ARGS...`; the error text lands in `error` when given.
inline std::optional<CommandLine> Parse(std::vector<const char*> args, std::string* error = nullptr) {
  args.insert(args.begin(), "paddlenova");
  std::string ignored;
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), error ? error : &ignored);
}

}  // namespace game
