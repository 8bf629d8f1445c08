#pragma once

#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Debug log to stderr. Messages below the current level are dropped.
class Log {
 public:
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  static void Write(LogLevel level, const std::string& message);
  // Writes a message only the first time `key` is seen in this process.
  static void Once(LogLevel level, const std::string& key, const std::string& message);
  // Tests capture the log instead of printing it.
  static void SetCapture(std::string* sink);
  // Forgets which once-only messages were written, so that each test of a
  // long-lived test process sees them afresh.
  static void ResetOnce();
  // Also told of every warning and error written while nothing captures the
  // log (tests fail on those they did not expect). Called under the log's
  // lock: it must not log. Returns the hook it replaces.
  using Hook = void (*)(LogLevel level, const std::string& message);
  static Hook SetUncapturedHook(Hook hook);
};

namespace log_detail {
template <typename... Args>
std::string Join(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
}  // namespace log_detail

template <typename... Args>
void LogDebug(const Args&... args) {
  Log::Write(LogLevel::Debug, log_detail::Join(args...));
}
template <typename... Args>
void LogInfo(const Args&... args) {
  Log::Write(LogLevel::Info, log_detail::Join(args...));
}
template <typename... Args>
void LogWarning(const Args&... args) {
  Log::Write(LogLevel::Warning, log_detail::Join(args...));
}
template <typename... Args>
void LogError(const Args&... args) {
  Log::Write(LogLevel::Error, log_detail::Join(args...));
}

}  // namespace engine
