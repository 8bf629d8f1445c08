#pragma once

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTable.h"
#include "engine/prefs/web/RecordPort.h"

namespace engine {

// The browser's preference store behind PreferenceStore: the values live in
// a PreferenceTable and each frame's changes go to the port in one commit.
// The database was read before the game started, so opening never waits.
class WebStore {
 public:
  explicit WebStore(RecordPort& port) : port_(port) {}

  PreferenceStore::Backing backing = PreferenceStore::Backing::Closed;
  bool readOnlyRequested = false;
  PreferenceTable table;

  // Opens on first use; false when a snapshot could not be read.
  bool Ensure();
  void Write(const std::string& key, PreferenceValue value);
  void Erase(const std::string& key);
  // One commit for everything written since the last.
  void Commit();
  void Close();
  const std::string& OpenError() const { return openError_; }

 private:
  bool Open();
  void GiveUpWriting(const std::string& why);

  RecordPort& port_;
  bool openOk_ = false;
  std::string openError_;
};

}  // namespace engine
