/*
 * Checks on a worker thread that the data folder can be written, then buffers named events as JSON
 * lines and appends them to a file in batches. LogEvent may run on any thread and fills the buffer
 * under the lock; Flush writes the file, reached through kit::Answers from a full batch or a
 * timer, or directly from Shutdown. Until CheckAndFixDependencies has found the folder writable,
 * events are dropped.
 */
#include "platform/analytics/Analytics.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/OffThread.h"
#include "platform/kit/Answers.h"

namespace platform::analytics {
namespace {

struct KitState {
  std::mutex lock;
  bool available = false;           // guarded by lock
  bool flushPosted = false;         // guarded by lock
  std::deque<std::string> lines;    // guarded by lock
  long long sequence = 0;           // guarded by lock
  engine::OffThread checker;
  // The worker locks the mutex and writes available, so it must end before the members go.
  ~KitState() {
    if (checker.joinable()) checker.join();
  }
};

KitState& Kit() {
  static KitState state;
  return state;
}

long long NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool FolderWritable(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Append mode creates a missing file but leaves earlier events in place, so the probe costs no
  // data.
  std::ofstream probe(std::filesystem::path(folder) / Analytics::kFileName, std::ios::app);
  return probe.good();
}

// The timer of the next batch, on the main thread's clock.
void PostFlush() {
  kit::Answers::Post([] {
    {
      std::lock_guard<std::mutex> guard(Kit().lock);
      // Cleared before Flush, so an event logged during the write can arm the next timer; the
      // inner scope ends first because Flush takes the same lock.
      Kit().flushPosted = false;
    }
    Analytics::Flush();
  }, Analytics::kFlushInterval);
}

}  // namespace

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

bool Analytics::ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string Analytics::FilePath() {
  const std::string& folder = engine::DataFolder::Get();
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string();
}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  kit::Answers::EnsurePump();
  std::string folder = engine::DataFolder::Get();
  if (Kit().checker.joinable()) Kit().checker.join();
  // done runs on the worker after the lock is released, so it may call LogEvent, and by then the
  // new answer is stored.
  Kit().checker = engine::OffThread([folder, done = std::move(done)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DependencyStatus status = FolderWritable(folder) ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    {
      std::lock_guard<std::mutex> guard(Kit().lock);
      Kit().available = status == DependencyStatus::Available;
    }
    if (done) done(status);
  });
}

bool Analytics::Available() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  return Kit().available;
}

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!ValidName(name)) {
    engine::LogWarning("analytics: refused the event name \"", name, "\"");
    return;
  }
  engine::Json params = engine::Json::object();
  for (const auto& [key, value] : parameters) {
    if (!ValidName(key) || value.size() > kMaxValueLength) {
      engine::LogWarning("analytics: refused a parameter of ", name);
      return;
    }
    params[key] = value;
  }
  bool flushNow = false, postTimer = false;
  {
    std::lock_guard<std::mutex> guard(Kit().lock);
    if (!Kit().available) return;
    engine::Json line;
    // Numbered after the refusals above, so refused events leave no gap in seq, while those
    // dropped from a full buffer do.
    line["seq"] = ++Kit().sequence;
    line["time"] = NowMillis();
    line["event"] = name;
    line["params"] = params;
    Kit().lines.push_back(line.dump());
    while (Kit().lines.size() > kMaxBuffered) Kit().lines.pop_front();
    flushNow = Kit().lines.size() >= kBatchSize;
    // One timer serves a batch: from empty, the 1st event arms it, the 2nd to 19th find
    // flushPosted set, and the 20th asks for a flush at once.
    if (!flushNow && !Kit().flushPosted) postTimer = Kit().flushPosted = true;
  }
  if (postTimer) PostFlush();
  // A full batch goes at the next answer of the clock, on the main thread.
  if (flushNow) kit::Answers::Post([] { Analytics::Flush(); }, 0);
}

void Analytics::Flush() {
  std::string path = FilePath();
  if (path.empty() || !engine::Device::IsNetworkReachable()) return;  // kept for later
  std::deque<std::string> batch;
  {
    std::lock_guard<std::mutex> guard(Kit().lock);
    // Swapped out under the lock so the file write does not hold up LogEvent on other threads.
    batch.swap(Kit().lines);
  }
  if (batch.empty()) return;
  std::ofstream out(path, std::ios::app | std::ios::binary);
  std::string text;
  for (const std::string& line : batch) text += line + "\n";
  out << text;
  out.flush();
  if (!out) {
    engine::LogWarning("analytics: cannot append to ", path, "; the batch is kept");
    std::lock_guard<std::mutex> guard(Kit().lock);
    // Put back from last to first, ahead of newer lines: batch 1, 2 and buffer 3 become 2, 3 and
    // then 1, 2, 3.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) Kit().lines.push_front(*it);
  }
}

size_t Analytics::Buffered() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  return Kit().lines.size();
}

void Analytics::Shutdown() {
  // Joined first so that events logged by the check's callback are in the last batch.
  if (Kit().checker.joinable()) Kit().checker.join();
  Flush();
}

void Analytics::Reset() {
  // Joined before locking: the worker needs this lock to finish, and waiting for it while holding
  // the lock would deadlock.
  if (Kit().checker.joinable()) Kit().checker.join();
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().available = false;
  Kit().flushPosted = false;
  Kit().lines.clear();
  Kit().sequence = 0;
}

}  // namespace platform::analytics
