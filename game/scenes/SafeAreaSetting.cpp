/*
 * Turns the text of a simulated safe area into a setting, and the setting into a rectangle in
 * screen pixels. Profile names are tried first, then four comma-separated insets. Both forms fill
 * the same fields, and `shares` tells SafeAreaRect which scale they need.
 */
#include "game/scenes/SafeAreaSetting.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace game {
namespace {

// Shares of the screen's height covered at each edge.
struct Profile {
  const char* name;
  float left, top, right, bottom;
};
// A tall phone's notch and home bar (44 and 34 of 812 points), a camera hole
// (about 3.5 %), and rounded corners only (2.5 % top and bottom).
constexpr Profile kProfiles[] = {
    {"none", 0, 0, 0, 0},
    {"notch", 0, 44.0f / 812.0f, 0, 34.0f / 812.0f},
    {"punch-hole", 0, 0.035f, 0, 0},
    {"rounded", 0, 0.025f, 0, 0.025f},
};

bool ParseInset(const std::string& text, float* out) {
  // Five digits cap an inset at 99999, which neither strtol nor a float has trouble holding.
  // Signs, spaces and points fail the digit test below.
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  *out = static_cast<float>(std::strtol(text.c_str(), nullptr, 10));
  return true;
}

}  // namespace

const char* SafeAreaProfileNames() { return "none, notch, punch-hole, rounded"; }

std::optional<SafeAreaSetting> ParseSafeAreaSetting(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<SafeAreaSetting> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (const Profile& p : kProfiles) {
    if (text == p.name) {
      SafeAreaSetting s;
      s.profile = p.name;
      s.left = p.left;
      s.top = p.top;
      s.right = p.right;
      s.bottom = p.bottom;
      s.shares = true;
      return s;
    }
  }
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  // getline gives no empty last piece after a closing comma, so "0,44,0,34," would pass as four
  // parts; the added piece makes it five.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  SafeAreaSetting s;
  if (parts.size() != 4 || !ParseInset(parts[0], &s.left) || !ParseInset(parts[1], &s.top) ||
      !ParseInset(parts[2], &s.right) || !ParseInset(parts[3], &s.bottom))
    return fail("--safe-area needs four whole pixel insets L,T,R,B (like 0,44,0,34) or a profile (" +
                std::string(SafeAreaProfileNames()) + ")");
  return s;
}

std::optional<engine::Rect> SafeAreaRect(const SafeAreaSetting& s, engine::Vec2 screen, float pixelsPerUnit) {
  // Shares use the height for the left and right insets too. "notch" on a screen 1624 high covers
  // 88 at the top and 68 at the bottom, leaving 1468.
  float scale = s.shares ? screen.y : pixelsPerUnit;
  float left = s.left * scale, top = s.top * scale, right = s.right * scale, bottom = s.bottom * scale;
  engine::Rect r{left, bottom, screen.x - left - right, screen.y - top - bottom};
  // Written as "not above zero" so that a NaN size is refused as well.
  if (!(r.w > 0) || !(r.h > 0)) return std::nullopt;
  return r;
}

}  // namespace game
