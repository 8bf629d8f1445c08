#pragma once

#include <string>

namespace engine {

// The seam between the browser's preference store and IndexedDB, in JSON
// texts so that the store's logic runs (and is tested) away from a browser.
class RecordPort {
 public:
  virtual ~RecordPort() = default;

  // What the database held when the page started, kept up to date by every
  // commit since:
  //   {"state": "ok" | "set-aside" | "unavailable", "detail": "...",
  //    "aside": "<name kept aside>", "records": [[key, type, value], ...]}
  // "set-aside" is reported by the first load only.
  virtual std::string Load() = 0;
  // Writes one frame's changes in one transaction: [[key, type, value], ...]
  // with [key] for a deleted key. False (and why) when the database cannot
  // take them; a transaction that failed after it was queued is reported by
  // the next commit.
  virtual bool Commit(const std::string& changes, std::string* why) = 0;
  // How the log names the store.
  virtual std::string Name() const = 0;
};

}  // namespace engine
