/*
 * Loads and saves the window's placement as a small JSON file in the data folder. Reading checks
 * each value before it is used and tells a missing file (no error text) from an unusable one
 * (error text set). Writing leaves the old file in place until the new one is complete.
 */
#include "game/app/WindowMemory.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/util/Json.h"

namespace game {

namespace fs = std::filesystem;

std::optional<engine::WindowPlacement> ReadWindowMemory(const std::string& dataDir, std::string* error) {
  const fs::path path = fs::path(dataDir) / kWindowMemoryFile;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto fail = [&](const std::string& why) -> std::optional<engine::WindowPlacement> {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  // A valid file holds a handful of short keys, so anything above 4096 bytes is refused before
  // parsing.
  if (text.str().size() > 4096) return fail("too long for a window's place");
  engine::Json j;
  try {
    j = engine::Json::parse(text.str());
  } catch (const std::exception& e) {
    return fail(std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) return fail("not a JSON object");
  auto integer = [&](const char* key, int* out) {
    auto it = j.find(key);
    // Only JSON integers pass: 800 is accepted, 800.0 and "800" are not.
    if (it == j.end() || !it->is_number_integer()) return false;
    long long v = it->get<long long>();
    // Checked while still a long long, so the narrowing to int below cannot change the value.
    if (v < -1000000 || v > 1000000) return false;
    *out = static_cast<int>(v);
    return true;
  };
  engine::WindowPlacement p;
  if (!integer("width", &p.width) || !integer("height", &p.height)) return fail("no whole width and height");
  if (p.width < kMinRememberedSide || p.height < kMinRememberedSide || p.width > kMaxRememberedSide ||
      p.height > kMaxRememberedSide)
    return fail("size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " is not usable");
  // A place is optional: without one the window is centred.
  p.hasPosition = integer("x", &p.x) && integer("y", &p.y);
  if (auto it = j.find("fullscreen"); it != j.end()) {
    if (!it->is_boolean()) return fail("fullscreen is not true or false");
    p.fullscreen = it->get<bool>();
  }
  return p;
}

bool WriteWindowMemory(const std::string& dataDir, const engine::WindowPlacement& placement, std::string* error) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  const fs::path path = fs::path(dataDir) / kWindowMemoryFile;
  // The side file lives in the same folder, so the rename does not have to cross file systems.
  const fs::path side = fs::path(dataDir) / (std::string(kWindowMemoryFile) + ".new");
  engine::Json j;
  j["width"] = placement.width;
  j["height"] = placement.height;
  if (placement.hasPosition) {
    j["x"] = placement.x;
    j["y"] = placement.y;
  }
  j["fullscreen"] = placement.fullscreen;
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    // A failed open or write leaves the stream in a failed state, so this one test catches both.
    if (!out.flush()) {
      if (error) *error = "cannot write " + side.string();
      fs::remove(side, ec);
      return false;
    }
  }
  fs::rename(side, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
    fs::remove(side, ec);
    return false;
  }
  return true;
}

}  // namespace game
