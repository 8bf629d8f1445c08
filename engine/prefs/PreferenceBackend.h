#pragma once

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTable.h"

namespace engine {

// A kind of store behind the PreferenceStore calls: SQLite on the desktop,
// IndexedDB in the browser. Exactly one is linked in.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;

  // Opens on first use (again after Close); false when a snapshot could
  // not be read, with the reason in OpenError.
  virtual bool Ensure() = 0;
  virtual void Write(const std::string& key, PreferenceValue value) = 0;
  virtual void Erase(const std::string& key) = 0;
  // One commit for everything written since the last.
  virtual void Commit() = 0;
  virtual void Flush() { Commit(); }
  virtual void Close() = 0;
  virtual const std::string& OpenError() const = 0;
  // Where the store lives, for the log and tools.
  virtual std::string Place() const = 0;

  PreferenceStore::Backing backing = PreferenceStore::Backing::Closed;
  bool readOnlyRequested = false;
  PreferenceTable table;
};

PreferenceBackend& ThePreferenceBackend();

}  // namespace engine
