#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A local stand-in for a device's saved-game service: named slots kept as
// files of a cloud folder, so that two installations pointed at one synced
// folder share them. Every answer comes later, on the main thread (see
// platform/kit). Writes are atomic: a temporary file, flushed to the disk,
// then renamed over the slot, so a slot is always the old or the new one.
namespace platform::saves {

enum class SaveStatus {
  Success,
  NotActive,     // the service is off (no signed-in player)
  NetworkError,  // the device is offline
  BadName,       // a slot name the service does not take
  NotOpen,       // the metadata does not come from an open
  TooNew,        // written by a newer client: neither read nor overwritten
  Damaged,       // the slot file cannot be trusted
  IoError,       // the folder cannot be read or written
};
const char* StatusName(SaveStatus status);

struct SlotMetadata {
  std::string name;
  std::string description;
  int64_t playedMillis = 0;
  int64_t modifiedSeconds = 0;  // 0: never written
  bool isOpen = false;
};

// A change of the metadata with a commit; what is empty stays.
struct MetadataUpdate {
  std::optional<std::string> description;
  std::optional<int64_t> playedMillis;
};

using Bytes = std::vector<uint8_t>;

// What one slot file holds, read or written synchronously.
struct SlotFile {
  SaveStatus status = SaveStatus::Success;
  std::string error;  // why, for the log
  SlotMetadata metadata;
  Bytes data;
  bool exists = false;
};

class SavedGames {
 public:
  static constexpr int kFormatVersion = 1;
  static constexpr size_t kMaxSlotBytes = 1u << 22;
  static constexpr size_t kMaxNameLength = 64;
  static constexpr const char* kSlotSuffix = ".slot";

  // The cloud folder; empty means "cloud" under the data folder.
  static void SetFolder(std::string folder);
  static std::string Folder();
  // On while a player is signed in to the game services.
  static void SetActive(bool active);
  static bool IsActive();
  static void Reset();

  // Letters, digits, '_' and '-', at most kMaxNameLength: a slot name is a
  // file name and must stay inside the folder.
  static bool ValidName(const std::string& name);

  // Opens (without reading) a slot; a slot of a newer client does not open.
  static void Open(const std::string& name, std::function<void(SaveStatus, const SlotMetadata&)> done);
  // The slot's whole contents; empty for a slot never written.
  static void Read(const SlotMetadata& slot, std::function<void(SaveStatus, const Bytes&)> done);
  static void Commit(const SlotMetadata& slot, const MetadataUpdate& update, const Bytes& data,
                     std::function<void(SaveStatus, const SlotMetadata&)> done);

  // The file work itself, at once, on the calling thread.
  static SlotFile ReadSlotFile(const std::string& folder, const std::string& name);
  static SaveStatus WriteSlotFile(const std::string& folder, const SlotMetadata& metadata, const Bytes& data,
                                  std::string* error = nullptr);
  static std::string SlotPath(const std::string& folder, const std::string& name);
};

}  // namespace platform::saves
