#pragma once

#include <string>

namespace engine {

// The device's preference store: integers, floats and strings by key, kept
// in one SQLite file ("preferences.db") in the data folder (DataFolder).
//
// Opened on first use. Writes of one frame are grouped and committed in one
// transaction when the frame ends (EndFrame, called by the frame loop), so a
// crash at any moment leaves every key at its old or its new value and loses
// at most the frame in progress. A file that cannot be read is kept aside
// under a new name and the store starts empty; a folder that cannot be
// written keeps the store in memory. Each case is said once in the log.
//
// A key holds one value of one type; reading it as another type gives the
// default. Main thread only.
class PreferenceStore {
 public:
  enum class Backing {
    Closed,  // not opened yet
    File,    // read from and written to the file
    Memory,  // nothing reaches the disk (no folder, read-only, failed, or a snapshot)
  };

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);

  // Commits the writes made since the last commit. Called once per frame
  // after the world's end of frame.
  static void EndFrame();
  // Commits now and folds the log into the main file.
  static void Flush();
  // Commits and closes; the next use opens the store again.
  static void Close();

  // A snapshot opening: the file is read once and never touched (no folder
  // is created, nothing is written, a damaged file stays where it is). For
  // tools that only look. Takes effect at the next opening.
  static void SetReadOnly(bool readOnly);
  // Opens now when not open yet; false when the store could not be read
  // (a snapshot of a damaged file, say), with the reason in `error`.
  static bool Open(std::string* error = nullptr);

  static Backing CurrentBacking();
  // The file of the store in the current data folder ("" without a folder).
  static std::string FilePath();
  static const char* FileName() { return "preferences.db"; }
};

}  // namespace engine
