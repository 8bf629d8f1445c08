/*
 * Finds the content folder and reads text assets by relative name. The folder and the overlay are
 * process-wide state in function-local statics, so they have to be set before anything is loaded.
 * ReadText refuses names that leave the folder, then does the search; LoadText reduces its answer
 * to text or nothing.
 */
#include "engine/util/Resources.h"

#include <filesystem>
#include <vector>

namespace engine {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}

bool LooksLikeContent(const std::filesystem::path& p) {
  // With an error code, a missing or unreadable folder just counts as no; without it is_directory
  // could throw.
  std::error_code ec;
  return std::filesystem::is_directory(p / "MapData", ec) || std::filesystem::is_directory(p / "art", ec);
}

// Asset names never climb out of the content folder.
bool IsSafeRelative(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return false;
  // Compares whole components: "art/../x" is refused, "art/a..b" is not.
  for (const auto& part : p)
    if (part == "..") return false;
  return !path.empty();
}
}  // namespace

void Resources::SetContentDir(std::string dir) { Dir() = std::move(dir); }
const std::string& Resources::ContentDir() { return Dir(); }

std::string Resources::FindContentDir(const std::string& executablePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  fs::path dir = exe.parent_path();
  // Tried in order, so content beside the executable wins over the source tree's, the last resort.
  const fs::path candidates[] = {dir / "content", dir.parent_path() / "content",
                                 dir.parent_path() / "share" / "paddlenova" / "content",
                                 fs::path(PADDLENOVA_SOURCE_CONTENT_DIR)};
  for (const auto& c : candidates)
    if (LooksLikeContent(c)) return c.string();
  return {};
}

std::string Resources::PathOf(const std::string& relative) {
  return (std::filesystem::path(Dir()) / relative).string();
}

namespace {

struct TextOverlay {
  std::string prefix, folder;
};

TextOverlay& Overlay() {
  static TextOverlay overlay;
  return overlay;
}

}  // namespace

void Resources::SetTextOverlay(std::string prefix, std::string folder) {
  Overlay() = {std::move(prefix), std::move(folder)};
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  BoundedFile file = ReadText(path, kMaxTextBytes);
  if (!file.Ok()) return std::nullopt;
  return std::move(file.text);
}

BoundedFile Resources::ReadText(const std::string& path, std::size_t maxBytes) {
  if (!IsSafeRelative(path)) {
    BoundedFile refused;
    refused.reason = "is not a name inside the content folder";
    return refused;
  }
  // The user's own files under the overlay's prefix come before the packaged ones.
  std::vector<std::filesystem::path> bases;
  const TextOverlay& overlay = Overlay();
  // The prefix must start the path and is cut off: with prefix "MapData/", "MapData/0007" becomes
  // "0007" in the overlay's folder.
  if (!overlay.folder.empty() && !overlay.prefix.empty() && path.rfind(overlay.prefix, 0) == 0)
    bases.push_back(std::filesystem::path(overlay.folder) / path.substr(overlay.prefix.size()));
  bases.push_back(std::filesystem::path(Dir()) / path);
  BoundedFile first;
  for (const std::filesystem::path& base : bases) {
    // All three names are tried in one folder before the next, so the user's "0007.txt" beats a
    // packaged "0007.json".
    for (const char* suffix : {"", ".json", ".txt"}) {
      BoundedFile file = BoundedFile::Read(base.string() + suffix, maxBytes);
      // A good file under a later name still wins; an earlier failure is reported only if none
      // reads.
      if (file.Ok()) return file;
      // A folder beside the file it names (say "MapData/0007" and
      // "MapData/0007.json") does not hide the file.
      if (first.status == BoundedFile::Status::Missing && file.status != BoundedFile::Status::Missing) {
        first = std::move(file);
        first.reason = path + suffix + " " + first.reason;
      }
    }
  }
  if (first.status == BoundedFile::Status::Missing) first.reason = "not found";
  return first;
}

}  // namespace engine
