#pragma once

#include <optional>
#include <string>

#include "engine/backend/Backend.h"

namespace game {

// The window's size, place and fullscreen, kept in the data folder as
// window.json so that the game opens the way the player left it.
constexpr const char* kWindowMemoryFile = "window.json";
constexpr int kMinRememberedSide = 200;
constexpr int kMaxRememberedSide = 16384;

// Empty when there is no file; a file that cannot be used is ignored with
// the reason in `error` (the default window opens, nothing else is lost).
std::optional<engine::WindowPlacement> ReadWindowMemory(const std::string& dataDir, std::string* error);
// Written to a side file and renamed, so a crash never leaves half a file.
bool WriteWindowMemory(const std::string& dataDir, const engine::WindowPlacement& placement, std::string* error);

}  // namespace game
