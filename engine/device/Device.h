#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// What the game may ask of the machine it runs on.
class Device {
 public:
  static std::string PlatformName();        // "Linux", "Web", ...
  static std::string ApplicationVersion();  // e.g. "0.1.0"
  // Two-letter language of the user's locale ("en", "ko", "zh-Hans", ...).
  static std::string SystemLanguage();
  // Reads LC_ALL, LC_MESSAGES and LANG in that order, as the C library does.
  static std::string LanguageFromLocale(const std::string& locale);
  static std::string DeviceModel();
  static std::string OperatingSystem();

  // Network reachability is a setting: --offline turns it off.
  static bool IsNetworkReachable();
  static void SetNetworkReachable(bool reachable);

  // Screen size in pixels and the safe area inside it (the whole screen on
  // desktops; a phone back end narrows it around notches).
  static Vec2 ScreenSize();
  // Also leaves out what an overlay of the platform covers at the top.
  static Rect SafeArea();
  static void SetScreen(Vec2 size, Rect safeArea);
  // Pixels at the top of the screen covered by a platform overlay (an
  // advertising banner); the game lays itself out below them.
  static float CoveredTop();
  static void SetCoveredTop(float pixels);

  static int SleepTimeout();
  static void SetSleepTimeout(int seconds);  // kept for the phone back ends
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool VSync();
  static void SetVSync(bool on);

  // Only http, https and mailto addresses are opened, with the desktop's
  // opener started from an argument vector (never through a shell).
  static bool IsOpenableUrl(const std::string& url);
  static bool OpenURL(const std::string& url);
};

}  // namespace engine
