#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace game {

// A simulated phone screen: what covers the edges of the window. Either
// pixel insets ("--safe-area 0,44,0,34") or a named profile whose insets are
// shares of the window's height, so that it fits any window size.
struct SafeAreaSetting {
  std::string profile;  // the profile's name; empty for pixel insets
  float left = 0, top = 0, right = 0, bottom = 0;
  bool shares = false;  // insets are shares of the height, not pixels
};

// "L,T,R,B" (whole pixels, 0 or more) or a profile name; empty with the
// reason in `error` otherwise.
std::optional<SafeAreaSetting> ParseSafeAreaSetting(const std::string& text, std::string* error);
// The names of the profiles, for the usage text: "none, notch, punch-hole, rounded".
const char* SafeAreaProfileNames();

// The safe area of a screen of `screen` pixels, as a rectangle with its
// origin at the bottom-left corner. `pixelsPerUnit` turns pixel insets
// given in window units into screen pixels (high-density screens). Empty
// when the insets leave no room.
std::optional<engine::Rect> SafeAreaRect(const SafeAreaSetting& setting, engine::Vec2 screen,
                                         float pixelsPerUnit = 1.0f);

}  // namespace game
