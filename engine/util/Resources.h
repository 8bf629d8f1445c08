#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/util/BoundedFile.h"

namespace engine {

// Packaged text assets, read from the content folder.
class Resources {
 public:
  static void SetContentDir(std::string dir);
  static const std::string& ContentDir();
  // The content folder beside the executable, one level up (a build tree), in
  // the install prefix, or empty when none holds the game's content.
  static std::string FindContentDir(const std::string& executablePath);
  // The text of `path` under the content folder; tries the path as given,
  // then with ".json" and ".txt". Empty when there is no such asset (or it
  // cannot be read, or is larger than kMaxTextBytes).
  static std::optional<std::string> LoadText(const std::string& path);
  // Text assets under `prefix` ("MapData/") are looked for first in
  // `folder` (a folder of the user's own files); empty folder: none.
  static void SetTextOverlay(std::string prefix, std::string folder);
  // As LoadText, with a bound of its own and what is wrong when it fails:
  // the first name that exists decides (a folder named "0007.json" is a
  // folder in the asset's place, not a missing asset).
  static BoundedFile ReadText(const std::string& path, std::size_t maxBytes);
  static constexpr std::size_t kMaxTextBytes = 64u << 20;
  // Absolute path of a content-relative file.
  static std::string PathOf(const std::string& relative);
};

}  // namespace engine
