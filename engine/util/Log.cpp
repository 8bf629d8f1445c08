/*
 * Routes messages under one lock: to the capture string while one is set, otherwise to the hook
 * and then stderr. Only the printing is filtered by the current level, so a capture also holds
 * debug lines.
 */
#include "engine/util/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace engine {
namespace {
// Built on first use, so logging during static initialisation elsewhere finds a live mutex.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
LogLevel currentLevel = LogLevel::Info;
std::string* captureSink = nullptr;
Log::Hook uncapturedHook = nullptr;
std::set<std::string>& OnceKeys() {
  static std::set<std::string> keys;
  return keys;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    default:
      return "";
  }
}
}  // namespace

void Log::SetLevel(LogLevel level) { currentLevel = level; }
LogLevel Log::Level() { return currentLevel; }

void Log::Write(LogLevel level, const std::string& message) {
  // Service callbacks may log from other threads.
  std::lock_guard<std::mutex> lock(LogMutex());
  if (captureSink) {
    captureSink->append(LevelName(level)).append(": ").append(message).append("\n");
    return;
  }
  // Comes before the level test, so a warning reaches the hook even when the level is Error or
  // Off.
  if (uncapturedHook && level >= LogLevel::Warning && level < LogLevel::Off) uncapturedHook(level, message);
  if (level < currentLevel) return;
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
}

void Log::Once(LogLevel level, const std::string& key, const std::string& message) {
  {
    // This lock ends before Write takes the same mutex, which is not recursive. The key counts as
    // seen even if the level then drops the message.
    std::lock_guard<std::mutex> lock(LogMutex());
    if (!OnceKeys().insert(key).second) return;
  }
  Write(level, message);
}

void Log::ResetOnce() {
  std::lock_guard<std::mutex> lock(LogMutex());
  OnceKeys().clear();
}

Log::Hook Log::SetUncapturedHook(Hook hook) {
  std::lock_guard<std::mutex> lock(LogMutex());
  Hook old = uncapturedHook;
  uncapturedHook = hook;
  return old;
}

void Log::SetCapture(std::string* sink) {
  std::lock_guard<std::mutex> lock(LogMutex());
  captureSink = sink;
}

}  // namespace engine
