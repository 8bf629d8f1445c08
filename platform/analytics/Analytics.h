#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A local stand-in for a device analytics service: events with text
// parameters, buffered and appended in batches as JSON Lines to a file of
// the data folder. Nothing that names the player or the device is written.
// The dependency check answers from a service thread.
namespace platform::analytics {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableOther };
const char* StatusName(DependencyStatus status);

using Parameters = std::vector<std::pair<std::string, std::string>>;

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kLoginEvent = "login";
  static constexpr size_t kBatchSize = 20;
  static constexpr float kFlushInterval = 5.0f;
  // Offline the buffer keeps at most this many events, dropping the oldest.
  static constexpr size_t kMaxBuffered = 1000;
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxValueLength = 100;

  // The answer comes later, from another thread. A data folder that cannot
  // be written makes the service unavailable.
  static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
  static bool Available();

  // Thread-safe. Dropped unless available; a bad name or value is refused
  // with a log line.
  static void LogEvent(const std::string& name, const Parameters& parameters = {});
  // Appends what is buffered (kept while offline). Main thread.
  static void Flush();
  static size_t Buffered();
  static std::string FilePath();

  // The end of the run: waits for the service thread (whose answer may
  // still be coming), then appends what is buffered.
  static void Shutdown();
  // Waits for the service thread and forgets everything (tests).
  static void Reset();
  static bool ValidName(const std::string& name);
};

}  // namespace platform::analytics
