#pragma once

#include <string>

#include "engine/prefs/PreferenceBackend.h"
#include "engine/prefs/web/RecordPort.h"

namespace engine {

// The browser's preference store behind PreferenceStore: the values live in
// a PreferenceTable and each frame's changes go to the port in one commit.
// The database was read before the game started, so opening never waits.
class WebStore final : public PreferenceBackend {
 public:
  explicit WebStore(RecordPort& port) : port_(port) {}

  bool Ensure() override;
  void Write(const std::string& key, PreferenceValue value) override;
  void Erase(const std::string& key) override;
  void Commit() override;
  void Close() override;
  const std::string& OpenError() const override { return openError_; }
  // The page's database stands where the desktop's file would.
  std::string Place() const override { return port_.Name(); }

 private:
  bool Open();
  void GiveUpWriting(const std::string& why);

  RecordPort& port_;
  bool openOk_ = false;
  std::string openError_;
};

}  // namespace engine
