/*
 * Keeps named saves as JSON files, one per slot, and answers requests later through kit::Answers.
 * Open, Read and Commit decide at the call whether to refuse and which folder to use, then post a
 * closure that does the file work and calls the handler. A caller opens a slot first and passes
 * the metadata it got to Read or Commit, which refuse metadata not marked open. ReadSlotFile and
 * WriteSlotFile do the synchronous work and hold the rules of the file format. The folder setting
 * and the active switch are shared by all calls under one lock.
 */
#include "platform/saves/SavedGames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Digest.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "platform/kit/Answers.h"

namespace platform::saves {
namespace {

namespace fs = std::filesystem;

// Stored in each slot file and compared on reading; a changed value would make existing slots read
// as damaged.
constexpr const char* kKitName = "paddlenova-saved-games";

// The lock covers both settings. It is not recursive, so code that holds it must not call Folder
// or IsActive, which take it themselves.
struct KitState {
  std::mutex lock;
  std::string folder;  // guarded by lock
  bool active = false;
};

KitState& Kit() {
  static KitState state;
  return state;
}

// Hex text is what the slot file stores, and ReadSlotFile compares it as a string, so writer and
// reader must share this one form.
std::string Sha256Hex(const Bytes& data) { return engine::HexText(engine::Sha256(data.data(), data.size())); }

std::string Base64(const Bytes& data) { return engine::Base64Encode(data.data(), data.size()); }

std::optional<Bytes> FromBase64(const std::string& text) { return engine::Base64Decode(text); }

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// write may take only part of the text: if 6 of 10 bytes go out, p moves on by 6 and the loop
// tries again with the 4 left. False leaves errno set for the caller's message.
bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is only lasting once the folder itself is on the disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // Best effort: by now the slot has been renamed into place, so a folder that cannot be opened
  // does not turn the write into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A sign-in or a network failure stops a request before any file work.
std::optional<SaveStatus> Refusal(const std::string& name) {
  // The order decides the answer when several reasons apply: a bad name is BadName even while the
  // service is off or the device offline.
  if (!SavedGames::ValidName(name)) return SaveStatus::BadName;
  if (!SavedGames::IsActive()) return SaveStatus::NotActive;
  if (!engine::Device::IsNetworkReachable()) return SaveStatus::NetworkError;
  return std::nullopt;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new status lacks its name; the last
// return is for values outside the enum.
const char* StatusName(SaveStatus status) {
  switch (status) {
    case SaveStatus::Success:
      return "Success";
    case SaveStatus::NotActive:
      return "NotActive";
    case SaveStatus::NetworkError:
      return "NetworkError";
    case SaveStatus::BadName:
      return "BadName";
    case SaveStatus::NotOpen:
      return "NotOpen";
    case SaveStatus::TooNew:
      return "TooNew";
    case SaveStatus::Damaged:
      return "Damaged";
    case SaveStatus::IoError:
      return "IoError";
  }
  return "Unknown";
}

void SavedGames::SetFolder(std::string folder) {
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().folder = std::move(folder);
}

std::string SavedGames::Folder() {
  {
    // The inner block lets go of the lock before the data folder is asked for, and the string is
    // returned as a copy, so no caller holds a reference to guarded state.
    std::lock_guard<std::mutex> guard(Kit().lock);
    if (!Kit().folder.empty()) return Kit().folder;
  }
  return (fs::path(engine::DataFolder::Get()) / "cloud").string();
}

void SavedGames::SetActive(bool active) {
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().active = active;
}

bool SavedGames::IsActive() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  return Kit().active;
}

// Back to the default folder and the inactive state; slot files stay, and requests already posted
// keep the folder and the refusal they captured.
void SavedGames::Reset() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().folder.clear();
  Kit().active = false;
}

// Neither '.' nor '/' passes, so a name can form no path such as "../x". The ranges are spelled
// out instead of using isalnum, whose answer depends on the locale.
bool SavedGames::ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A slot "main" in folder "cloud" becomes "cloud/main.slot". The name is not checked here;
// ReadSlotFile and WriteSlotFile call ValidName first.
std::string SavedGames::SlotPath(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / (name + kSlotSuffix)).string();
}

// The checks run from cheap to costly, and the first that fails sets status and error. Data and
// the remaining metadata are filled in only after the checksum has matched, so a failed read
// carries no more than the name. A slot without a file is Success with exists false and no data.
SlotFile SavedGames::ReadSlotFile(const std::string& folder, const std::string& name) {
  SlotFile slot;
  slot.metadata.name = name;
  if (!ValidName(name)) {
    slot.status = SaveStatus::BadName;
    slot.error = "the slot name \"" + name + "\" is not one the service takes";
    return slot;
  }
  std::string path = SlotPath(folder, name);
  std::error_code ec;
  if (!fs::exists(path, ec)) return slot;  // never written: an empty slot
  slot.exists = true;
  // The size is asked before reading, so a huge file is never loaded. Data of 4194304 bytes takes
  // 5592408 characters in base64, which leaves ample room for the record under the limit of
  // 8388608.
  auto size = fs::file_size(path, ec);
  // Base64 and the record around it make a slot file about 4/3 of its data.
  if (ec || size > kMaxSlotBytes * 2) {
    slot.status = ec ? SaveStatus::IoError : SaveStatus::Damaged;
    slot.error = ec ? "cannot read " + path + ": " + ec.message() : path + " is larger than any slot";
    return slot;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened yields empty text; asking the stream here reports that as
  // IoError instead of letting the parser call it damaged.
  if (!in.good() && !in.eof()) {
    slot.status = SaveStatus::IoError;
    slot.error = "cannot read " + path;
    return slot;
  }
  // Works on the slot under construction and returns a copy of it; exists stays true, so a damaged
  // slot can be told from one never written.
  auto damaged = [&](const std::string& why) {
    slot.status = SaveStatus::Damaged;
    slot.error = path + ": " + why;
    slot.data.clear();
    return slot;
  };
  // With exceptions turned off, broken text gives a discarded value that the next line tests.
  engine::Json j = engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return damaged("not a slot record");
  if (j.value("kit", std::string()) != kKitName) return damaged("not a slot record");
  if (!j.contains("format") || !j["format"].is_number_integer()) return damaged("no format number");
  // Judged before the other fields are looked at: a later format may have changed them, and its
  // file must count as TooNew, which Commit will not overwrite, and not as Damaged, which it will.
  if (j["format"].get<int64_t>() > kFormatVersion) {
    slot.status = SaveStatus::TooNew;
    slot.error = path + " was written by a newer version of the game (format " +
                 std::to_string(j["format"].get<int64_t>()) + ")";
    return slot;
  }
  if (j["format"].get<int64_t>() < 1) return damaged("bad format number");
  // Gives a pointer into j, or null when the key is missing or no string; it is valid only while j
  // lives unchanged.
  auto text_of = [&](const char* key) -> const engine::Json* {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &*it : nullptr;
  };
  const engine::Json* data = text_of("data");
  const engine::Json* sum = text_of("sha256");
  if (!data || !sum) return damaged("no data or checksum");
  auto bytes = FromBase64(data->get<std::string>());
  if (!bytes) return damaged("the data is not base64");
  if (bytes->size() > kMaxSlotBytes) return damaged("the data is larger than any slot");
  // The checksum covers the decoded data only, not the description or the times.
  if (Sha256Hex(*bytes) != sum->get<std::string>()) return damaged("the checksum does not match the data");
  slot.data = std::move(*bytes);
  // The remaining fields are optional: one that is missing or of the wrong type keeps its default
  // and does not spoil the slot.
  if (const engine::Json* d = text_of("description")) slot.metadata.description = d->get<std::string>();
  if (j.contains("playedMillis") && j["playedMillis"].is_number_integer())
    slot.metadata.playedMillis = j["playedMillis"].get<int64_t>();
  if (j.contains("modified") && j["modified"].is_number_integer())
    slot.metadata.modifiedSeconds = j["modified"].get<int64_t>();
  return slot;
}

// Builds the whole record in memory, writes it to a temporary file and renames that over the slot.
// A failure before the rename leaves the old slot as it was. It does not look at what the slot
// holds now, so the check for a newer format is up to the caller, as in Commit.
SaveStatus SavedGames::WriteSlotFile(const std::string& folder, const SlotMetadata& metadata, const Bytes& data,
                                     std::string* error) {
  auto fail = [&](SaveStatus status, const std::string& why) {
    if (error) *error = why;
    return status;
  };
  if (!ValidName(metadata.name)) return fail(SaveStatus::BadName, "bad slot name");
  if (data.size() > kMaxSlotBytes) return fail(SaveStatus::IoError, "the data is larger than a slot holds");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(SaveStatus::IoError, "cannot make the cloud folder " + folder + ": " + ec.message());

  engine::Json j;
  j["kit"] = kKitName;
  j["format"] = kFormatVersion;
  j["slot"] = metadata.name;
  j["description"] = metadata.description;
  j["playedMillis"] = metadata.playedMillis;
  j["modified"] = metadata.modifiedSeconds;
  j["sha256"] = Sha256Hex(data);
  j["data"] = Base64(data);
  std::string text = j.dump();

  std::string path = SlotPath(folder, metadata.name);
  // Hidden from the folder's listing and unique to this process.
  std::string temp = (fs::path(folder) / ("." + metadata.name + kSlotSuffix + ".tmp-" + std::to_string(::getpid())))
                         .string();
  // The temporary file lies in the same folder as the slot because rename cannot cross file
  // systems. O_TRUNC clears what an earlier attempt under the same process number may have left.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(SaveStatus::IoError, "cannot write " + temp + ": " + std::strerror(errno));
  // The flush has to come before the rename; otherwise a power cut could leave the new name on a
  // file whose contents never reached the disk.
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Kept now, because the close and the unlink below may change errno.
  int savedErrno = errno;
  // The close stands first in the condition so that the descriptor is released even when the write
  // failed.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    // Everything up to here went well, so it was the rename that failed and errno is its reason;
    // it has to be read before the unlink.
    if (ok) savedErrno = errno;
    ::unlink(temp.c_str());
    return fail(SaveStatus::IoError, "cannot write " + path + ": " + std::strerror(savedErrno));
  }
  SyncFolder(folder);
  return SaveStatus::Success;
}

// Refusals also travel through Post, so the handler never runs inside this call. Status and folder
// are settled here, and a later SetActive or SetFolder does not affect a request under way.
void SavedGames::Open(const std::string& name, std::function<void(SaveStatus, const SlotMetadata&)> done) {
  kit::Answers::EnsurePump();
  std::optional<SaveStatus> refused = Refusal(name);
  std::string folder = Folder();
  kit::Answers::Post([name, folder, refused, done = std::move(done)] {
    SlotMetadata meta;
    meta.name = name;
    if (refused) {
      if (done) done(*refused, meta);
      return;
    }
    SlotFile file = ReadSlotFile(folder, name);
    // A damaged slot still opens, so that a save can mend it; a newer
    // client's slot does not, so that nothing overwrites it.
    if (file.status == SaveStatus::TooNew || file.status == SaveStatus::IoError) {
      engine::LogWarning("saved games: ", file.error);
      if (done) done(file.status, meta);
      return;
    }
    // For a slot never written this is just the name with default values, and it opens like any
    // other.
    meta = file.metadata;
    meta.isOpen = true;
    if (done) done(SaveStatus::Success, meta);
  });
}

void SavedGames::Read(const SlotMetadata& slot, std::function<void(SaveStatus, const Bytes&)> done) {
  kit::Answers::EnsurePump();
  std::optional<SaveStatus> refused = Refusal(slot.name);
  // Only Open sets isOpen, so metadata built by hand is turned away here.
  if (!refused && !slot.isOpen) refused = SaveStatus::NotOpen;
  std::string folder = Folder();
  kit::Answers::Post([slot, folder, refused, done = std::move(done)] {
    if (refused) {
      if (done) done(*refused, {});
      return;
    }
    SlotFile file = ReadSlotFile(folder, slot.name);
    if (file.status != SaveStatus::Success) engine::LogWarning("saved games: ", file.error);
    // Success with empty bytes is the answer for a slot never written; a damaged one gives its
    // status and no bytes.
    if (done) done(file.status, file.status == SaveStatus::Success ? file.data : Bytes{});
  });
}

// The closure owns copies of the data and the update, so the caller may change or free its own at
// once. The last commit wins: what the file holds is read only for its format, not merged or
// compared.
void SavedGames::Commit(const SlotMetadata& slot, const MetadataUpdate& update, const Bytes& data,
                        std::function<void(SaveStatus, const SlotMetadata&)> done) {
  kit::Answers::EnsurePump();
  std::optional<SaveStatus> refused = Refusal(slot.name);
  if (!refused && !slot.isOpen) refused = SaveStatus::NotOpen;
  std::string folder = Folder();
  kit::Answers::Post([slot, update, data, folder, refused, done = std::move(done)] {
    SlotMetadata meta = slot;
    if (refused) {
      if (done) done(*refused, meta);
      return;
    }
    // Another installation may have written a newer format since the open.
    SlotFile now = ReadSlotFile(folder, slot.name);
    if (now.status == SaveStatus::TooNew) {
      engine::LogWarning("saved games: ", now.error);
      if (done) done(SaveStatus::TooNew, meta);
      return;
    }
    // Fields missing from the update come from the caller's metadata, not from the file, so they
    // have the values seen at the open.
    if (update.description) meta.description = *update.description;
    if (update.playedMillis) meta.playedMillis = *update.playedMillis;
    meta.modifiedSeconds = NowSeconds();
    std::string error;
    SaveStatus status = WriteSlotFile(folder, meta, data, &error);
    if (status != SaveStatus::Success) engine::LogWarning("saved games: ", error);
    // The metadata handed back still has isOpen set, so it can serve for another commit without a
    // new open.
    if (done) done(status, meta);
  });
}

}  // namespace platform::saves
