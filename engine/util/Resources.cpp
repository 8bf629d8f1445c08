#include "engine/util/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}

bool LooksLikeContent(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p / "MapData", ec) || std::filesystem::is_directory(p / "art", ec);
}

// Asset names never climb out of the content folder.
bool IsSafeRelative(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return false;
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
  if (!IsSafeRelative(path)) return std::nullopt;
  std::vector<std::filesystem::path> candidates;
  const TextOverlay& overlay = Overlay();
  if (!overlay.folder.empty() && !overlay.prefix.empty() && path.rfind(overlay.prefix, 0) == 0)
    candidates.push_back(std::filesystem::path(overlay.folder) / path.substr(overlay.prefix.size()));
  candidates.push_back(std::filesystem::path(Dir()) / path);
  for (const std::filesystem::path& base : candidates) {
    for (const char* suffix : {"", ".json", ".txt"}) {
      std::filesystem::path full = base.string() + suffix;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(full, ec)) continue;
      std::ifstream in(full, std::ios::binary);
      if (!in) continue;
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    }
  }
  return std::nullopt;
}

}  // namespace engine
