#pragma once

#include <string>
#include <vector>

namespace stagetools {

// Lines as one text, each ended by a newline, as a stage checker prints them.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

}  // namespace stagetools
