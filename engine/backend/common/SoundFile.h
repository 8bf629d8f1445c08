#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The file a sound's content path names: the path itself, or without an
// extension the path with ".wav", then ".ogg". Empty when there is none.
inline std::string FindSoundFile(const std::string& contentDir, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "";
  fs::path base = fs::path(contentDir) / path;
  std::vector<fs::path> candidates{base};
  if (!base.has_extension()) {
    candidates.push_back(fs::path(base.string() + ".wav"));
    candidates.push_back(fs::path(base.string() + ".ogg"));
  }
  std::error_code error;
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  return "";
}

}  // namespace engine
