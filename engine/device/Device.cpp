/*
 * Answers questions about the host machine and holds the screen, frame rate, sleep and network
 * settings that other code sets and reads. Those settings live in one process-wide struct behind
 * State(), so a value set through one call is seen by the next getter. Language, model and system
 * name are looked up again on each call. Addresses must pass one filter before they reach the
 * browser or xdg-open.
 */
#include "engine/device/Device.h"

#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/util/Log.h"

// POSIX leaves this declaration to the program. It is handed to xdg-open so that the child sees
// the same environment as the game.
extern char** environ;

namespace engine {
namespace {
// Only the reachability flag is atomic; the other fields are plain and rely on callers not writing
// them while another thread reads.
struct DeviceState {
  // Service kits read it from their own threads.
  std::atomic<bool> networkReachable{true};
  Vec2 screen{450, 800};
  Rect safeArea{0, 0, 450, 800};
  float coveredTop = 0;
  int sleepTimeout = -1;
  int targetFrameRate = 60;
  bool vsync = true;
};
DeviceState& State() {
  static DeviceState state;
  return state;
}

std::string Lower(std::string s) {
  // The lambda takes an unsigned char because tolower is undefined for negative values, which
  // bytes above 0x7f can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

std::string Device::PlatformName() {
#ifdef __EMSCRIPTEN__
  return "Web";
#else
  return "Linux";
#endif
}

std::string Device::ApplicationVersion() { return PADDLENOVA_VERSION; }

std::string Device::LanguageFromLocale(const std::string& locale) {
  std::string l = Lower(locale);
  if (l.empty() || l == "c" || l == "posix" || l.rfind("c.", 0) == 0) return "en";
  // Cuts region, encoding and modifier: "pt_BR.UTF-8" gives "pt". Chinese then looks at the whole
  // string again, so "zh_TW.UTF-8" gives "zh-Hant". A remaining part that is not two or three
  // letters long, such as "english", falls back to "en".
  std::string lang = l.substr(0, l.find_first_of("_.@-"));
  if (lang == "zh") {
    // Traditional script for Taiwan, Hong Kong and Macau, simplified elsewhere.
    bool traditional = l.find("tw") != std::string::npos || l.find("hk") != std::string::npos ||
                       l.find("mo") != std::string::npos || l.find("hant") != std::string::npos;
    return traditional ? "zh-Hant" : "zh-Hans";
  }
  if (lang.size() < 2 || lang.size() > 3) return "en";
  return lang;
}

std::string Device::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset. The first non-empty one decides alone: LC_ALL=C with
    // LANG=ko_KR gives "en".
    if (v && *v) return LanguageFromLocale(v);
  }
  return "en";
}

std::string Device::DeviceModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  if (in && std::getline(in, model) && !model.empty()) return model;
  return "PC";
}

std::string Device::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return PlatformName();
  return std::string(u.sysname) + " " + u.release;
}

bool Device::IsNetworkReachable() { return State().networkReachable; }
void Device::SetNetworkReachable(bool reachable) { State().networkReachable = reachable; }

Vec2 Device::ScreenSize() { return State().screen; }
Rect Device::SafeArea() {
  const DeviceState& d = State();
  Rect safe = d.safeArea;
  // The safe area's rectangle grows upwards from its bottom edge.
  const float top = d.screen.y - d.coveredTop;
  // Only the height shrinks; the bottom edge stays. On an 800 high screen with 50 covered, a
  // full-height area ends at 750. An overlay reaching below the area's bottom leaves height 0, not
  // a negative one.
  if (safe.y + safe.h > top) safe.h = std::max(0.0f, top - safe.y);
  return safe;
}
float Device::CoveredTop() { return State().coveredTop; }
void Device::SetCoveredTop(float pixels) { State().coveredTop = std::max(0.0f, pixels); }
void Device::SetScreen(Vec2 size, Rect safeArea) {
  State().screen = size;
  State().safeArea = safeArea;
}

int Device::SleepTimeout() { return State().sleepTimeout; }
void Device::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
int Device::TargetFrameRate() { return State().targetFrameRate; }
void Device::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : 60; }
bool Device::VSync() { return State().vsync; }
void Device::SetVSync(bool on) { State().vsync = on; }

bool Device::IsOpenableUrl(const std::string& url) {
  std::string l = Lower(url);
  bool scheme = l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0 || l.rfind("mailto:", 0) == 0;
  if (!scheme) return false;
  // No control characters: they have no place in an address.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    LogWarning("refused to open an address that is not http, https or mailto: ", url.substr(0, 80));
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The page opens it in a new tab; the address was checked above.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
#else
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The result is an error number, zero on success. Success means only that the opener was
  // started, not that it opened the address.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    LogWarning("could not start xdg-open to open ", url.substr(0, 80));
    return false;
  }
  // Reap it in the background so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace engine
