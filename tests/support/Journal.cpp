/*
 * Reads back what the components wrote: one call hands the lines over and empties the journal, one
 * filters by substring, and one counts exact whole lines only.
 */
#include "tests/support/Journal.h"

#include <algorithm>

namespace testsupport {

std::vector<std::string> Journal::Take() {
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

std::vector<std::string> Journal::With(const std::string& part) const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

int Journal::Count(const std::string& line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace testsupport
