#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PreferenceBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// How an attempt to open the file ended.
enum class Outcome {
  Ok,
  Damaged,     // not a store we can read: kept aside, started afresh
  Unwritable,  // readable, but writes are refused
  Failed,      // out of reach for now (locked, I/O): left alone
};

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a file of ours has no other schema
    case SQLITE_FORMAT:
      return Outcome::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return Outcome::Unwritable;
    default:
      return Outcome::Failed;
  }
}

// Characters with a meaning in an SQLite file URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      out += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.size() > 160 ? line.substr(0, 160) + "..." : line;
}

class Store final : public PreferenceBackend {
 public:
  ~Store() override {
    // At process exit: keep what the last moments wrote, say nothing (the
    // log may already be gone).
    quiet_ = true;
    Commit();
    CloseDb();
  }

  // Opens for the current data folder, reopening after a change of folder.
  bool Ensure() override {
    if (backing != PreferenceStore::Backing::Closed && folder_ == DataFolder::Get()) return openOk_;
    if (backing != PreferenceStore::Backing::Closed) Close();
    openOk_ = OpenFor(DataFolder::Get());
    return openOk_;
  }

  const std::string& OpenError() const override { return openError_; }
  const std::string& Path() const { return path_; }

  void Write(const std::string& key, PreferenceValue v) override {
    Ensure();
    table.Set(key, std::move(v), backing == PreferenceStore::Backing::File);
  }

  void Erase(const std::string& key) override {
    Ensure();
    table.Erase(key, backing == PreferenceStore::Backing::File);
  }

  // One transaction for everything written since the last commit.
  void Commit() override {
    if (backing != PreferenceStore::Backing::File || table.Changed().empty() || !db_) return;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
      // Another program holds the file; keep the writes for the next frame.
      if (!busySaid_ && !quiet_) {
        busySaid_ = true;
        LogWarning("the preference store ", path_, " is busy (another program has it open); retrying");
      }
      return;
    }
    if (rc != SQLITE_OK) return GiveUpWriting(sqlite3_errmsg(db_));
    for (const std::string& key : table.Changed()) {
      const PreferenceValue* value = table.Get(key);
      sqlite3_stmt* stmt = value ? upsert_ : erase_;
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (value) {
        const PreferenceValue& v = *value;
        sqlite3_bind_int(stmt, 2, static_cast<int>(v.index()));
        if (const int* i = std::get_if<int>(&v)) {
          sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
          const std::string& s = std::get<std::string>(v);
          sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
      }
      rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return GiveUpWriting(why);
      }
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = sqlite3_errmsg(db_);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return GiveUpWriting(why);
    }
    busySaid_ = false;
    table.ClearChanges();
  }

  // Commits now and folds the log into the main file.
  void Flush() override {
    Commit();
    Checkpoint();
  }

  std::string Place() const override {
    const std::string& folder = DataFolder::Get();
    return folder.empty() ? std::string() : (fs::path(folder) / PreferenceStore::FileName()).string();
  }

  void Checkpoint() {
    if (backing == PreferenceStore::Backing::File && db_ && table.Changed().empty())
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

  void Close() override {
    Commit();
    CloseDb();
    table.Clear();
    folder_.clear();
    path_.clear();
    openError_.clear();
    openOk_ = false;
    busySaid_ = false;
    backing = PreferenceStore::Backing::Closed;
  }

 private:
  bool OpenFor(const std::string& folder) {
    folder_ = folder;
    table.Clear();
    openError_.clear();
    backing = PreferenceStore::Backing::Memory;
    if (folder.empty()) {
      path_.clear();
      LogWarning("no data folder is set; preferences are kept in memory and not saved");
      return true;
    }
    path_ = (fs::path(folder) / PreferenceStore::FileName()).string();

    if (readOnlyRequested) {
      std::string why;
      if (LoadSnapshot(&why)) return true;
      openError_ = "the preference store " + path_ + " cannot be read: " + why;
      return false;
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      LogWarning("cannot create the data folder ", folder, " (", ec.message(),
                 "); progress is kept in memory and not saved");
      return true;
    }
    // Effective rights: a lowered user id counts, as for the file itself.
    // (A browser page has one user and no AT_EACCESS.)
#ifdef __EMSCRIPTEN__
    if (access(folder.c_str(), W_OK) != 0) {
#else
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
#endif
      std::string why;
      LoadSnapshot(&why);
      LogWarning("the data folder ", folder, " is read-only; progress is kept in memory and not saved");
      return true;
    }

    std::string why;
    Outcome outcome = OpenFile(&why);
    if (outcome == Outcome::Damaged) {
      std::string aside, moveError;
      if (!SetAside(&aside, &moveError)) {
        LogWarning("the preference store ", path_, " cannot be read (", why,
                   ") and could not be moved aside (", moveError,
                   "); progress is kept in memory and not saved");
        return true;
      }
      std::string again;
      outcome = OpenFile(&again);
      if (outcome == Outcome::Ok) {
        LogWarning("the preference store ", path_, " could not be read (", why, "); it was kept as ", aside,
                   " and the game starts with an empty store");
        return true;
      }
      why = again;
    }
    switch (outcome) {
      case Outcome::Ok:
        return true;
      case Outcome::Unwritable: {
        std::string ignored;
        LoadSnapshot(&ignored);
        LogWarning("the preference store ", path_, " cannot be written (", why,
                   "); progress is kept in memory and not saved");
        return true;
      }
      default:
        LogWarning("the preference store ", path_, " cannot be opened (", why,
                   "); progress is kept in memory and not saved");
        return true;
    }
  }

  // Opens (creating when absent) for reading and writing and loads every
  // entry. On anything but Ok the database is closed again.
  Outcome OpenFile(std::string* why) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path_, ec).type();
    bool existed = type != fs::file_type::not_found;
    // A link would put the store (or create it) wherever it points, outside
    // the data folder; it is set aside like a file that is not ours.
    if (type == fs::file_type::symlink) {
      *why = "it is a symbolic link, which the game does not follow";
      return Outcome::Damaged;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      *why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      CloseDb();
      // A path we cannot open at all (a folder in its place, say) is set aside.
      return existed ? Outcome::Damaged : Outcome::Failed;
    }
    sqlite3_busy_timeout(db_, 250);
    auto fail = [&](int code) {
      *why = sqlite3_errmsg(db_);
      Outcome o = existed && (code & 0xff) == SQLITE_CANTOPEN ? Outcome::Damaged : Classify(code);
      CloseDb();
      table.Clear();
      return o;
    };
    if (sqlite3_db_readonly(db_, "main") == 1) {
      *why = "the file is read-only";
      CloseDb();
      return Outcome::Unwritable;
    }
    // Read and check everything before the first write, so that a file that
    // turns out not to be ours is set aside exactly as it was found.
    if (!QuickCheck(why)) {
      Outcome o = existed && (lastCode_ & 0xff) == SQLITE_CANTOPEN ? Outcome::Damaged : Classify(lastCode_);
      if (lastCode_ == SQLITE_ROW) o = Outcome::Damaged;  // the check itself found damage
      CloseDb();
      return o;
    }
    bool hasTable = false;
    rc = SchemaState(&hasTable, why);
    if (rc != SQLITE_OK) return rc == SQLITE_NOTFOUND ? (CloseDb(), Outcome::Damaged) : fail(rc);
    if (hasTable) {
      rc = LoadRows();
      if (rc != SQLITE_OK) return fail(rc);
    }
    char* mode = nullptr;
    rc = sqlite3_exec(
        db_, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** cols, char**) {
          *static_cast<char**>(out) = sqlite3_mprintf("%s", cols[0] ? cols[0] : "");
          return 0;
        },
        &mode, nullptr);
    std::string journal = mode ? mode : "";
    sqlite3_free(mode);
    if (rc != SQLITE_OK) return fail(rc);
    if (journal != "wal")
      LogWarning("the preference store ", path_, " runs without write-ahead logging (", journal, ")");
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    backing = PreferenceStore::Backing::File;
    return Outcome::Ok;
  }

  // Reads the file without changing anything beside it; the store stays in
  // memory. A missing file is an empty store.
  bool LoadSnapshot(std::string* why) {
    table.Clear();
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(path_, ec).type();
    if (type == fs::file_type::not_found) return true;
    if (type == fs::file_type::symlink) {
      *why = "it is a symbolic link, which is not followed";
      return false;
    }
    // Without a log file beside it the store is read as immutable, which
    // creates nothing. With one, even a read-only connection would make or
    // remove files beside it, so a private copy of the pair is read instead.
    if (fs::symlink_status(path_ + "-wal", ec).type() != fs::file_type::regular)
      return ReadSnapshotOf(path_, why);
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string name = (tmp / "paddlenova-prefs-XXXXXX").string();
    if (!mkdtemp(name.data())) {
      *why = std::string("no room for a private copy: ") + std::strerror(errno);
      return false;
    }
    const fs::path copyDir(name);
    const fs::path copy = copyDir / PreferenceStore::FileName();
    bool ok = fs::copy_file(path_, copy, ec) && fs::copy_file(path_ + "-wal", copy.string() + "-wal", ec);
    if (!ok) *why = "cannot copy it for reading: " + ec.message();
    if (ok) ok = ReadSnapshotOf(copy.string(), why, /*replayLog=*/true);
    fs::remove_all(copyDir, ec);
    return ok;
  }

  // Loads every entry of `file`. `replayLog`: the file is a private copy
  // whose log is folded in by an ordinary connection.
  bool ReadSnapshotOf(const std::string& file, std::string* why, bool replayLog = false) {
    std::string uri = "file:" + UriPath(file) + (replayLog ? "" : "?immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db_, (replayLog ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                                                    SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    bool hasTable = false;
    if (rc == SQLITE_OK && !QuickCheck(why)) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) rc = SchemaState(&hasTable, why);
    if (rc == SQLITE_OK && hasTable) rc = LoadRows();
    if (rc != SQLITE_OK && why->empty()) *why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    CloseDb();
    if (rc != SQLITE_OK) table.Clear();
    return rc == SQLITE_OK;
  }

  bool QuickCheck(std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string first;
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        first = text ? reinterpret_cast<const char*>(text) : "";
      }
    }
    if (rc != SQLITE_ROW) *why = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    lastCode_ = rc;
    if (rc == SQLITE_ROW && first != "ok") *why = "integrity check: " + FirstLine(first);
    return rc == SQLITE_ROW && first == "ok";
  }

  // Whether the file holds our table; SQLITE_NOTFOUND when it holds
  // something else entirely.
  int SchemaState(bool* hasTable, std::string* why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int objects = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      ++objects;
      const unsigned char* name = sqlite3_column_text(stmt, 0);
      if (name && std::strcmp(reinterpret_cast<const char*>(name), "prefs") == 0) *hasTable = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (objects > 0 && !*hasTable) {
      *why = "it holds no preferences";
      return SQLITE_NOTFOUND;
    }
    return SQLITE_OK;
  }

  int LoadRows() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      StoredPreference stored;
      stored.type = sqlite3_column_int(stmt, 1);
      switch (sqlite3_column_type(stmt, 2)) {
        case SQLITE_INTEGER:
          stored.form = StoredPreference::Form::Integer;
          stored.integer = sqlite3_column_int64(stmt, 2);
          break;
        case SQLITE_FLOAT:
          stored.form = StoredPreference::Form::Real;
          stored.real = sqlite3_column_double(stmt, 2);
          break;
        case SQLITE_TEXT: {
          stored.form = StoredPreference::Form::Text;
          const char* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
          stored.text.assign(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
          break;
        }
        default:
          break;
      }
      if (std::optional<PreferenceValue> value = DecodePreference(stored))
        table.Load(key, std::move(*value));
      else
        ++skipped;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (skipped > 0)
      LogWarning("the preference store ", path_, " has ", skipped,
                 " entries of an unknown form; they are ignored");
    return SQLITE_OK;
  }

  // Renames the file (and its log) to a name no file has yet.
  bool SetAside(std::string* aside, std::string* error) {
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    std::string base = path_ + ".damaged-" + stamp;
    std::string target = base;
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
      target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
      *error = ec.message();
      return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::symlink_status(path_ + suffix, ec).type() != fs::file_type::not_found)
        fs::rename(path_ + suffix, target + suffix, ec);
    }
    *aside = target;
    return true;
  }

  void GiveUpWriting(const std::string& why) {
    if (!quiet_)
      LogWarning("the preference store ", path_, " cannot be written (", why,
                 "); progress from now on is kept in memory and not saved");
    CloseDb();
    table.ClearChanges();
    backing = PreferenceStore::Backing::Memory;
  }

  void CloseDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::string folder_;
  std::string path_;
  std::string openError_;
  bool openOk_ = false;
  bool busySaid_ = false;
  bool quiet_ = false;
  int lastCode_ = SQLITE_OK;
};

}  // namespace

PreferenceBackend& ThePreferenceBackend() {
  static Store store;
  return store;
}

}  // namespace engine
