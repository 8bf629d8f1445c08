#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using Store = PreferenceStore;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// A fresh data folder per test and the log captured.
class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "data";
    Store::Close();
    DataFolder::Set(folder.string());
    Log::SetCapture(&log);
  }
  void TearDown() override {
    Store::Close();
    Store::SetReadOnly(false);
    DataFolder::Set("");
    Log::SetCapture(nullptr);
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    if (fs::exists(folder, ec)) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  fs::path File() const { return folder / Store::FileName(); }
  void Reopen() {
    Store::Close();
    ASSERT_TRUE(Store::Open());
  }

  // What another program sees in the file right now.
  std::vector<std::string> KeysOnDisk() {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
          keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return keys;
  }

  fs::path root, folder;
  std::string log;
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveAReopen) {
  const std::string nul("a\0b", 3);
  Store::SetInt("Gold", 500);
  Store::SetInt("Lowest", INT_MIN);
  Store::SetInt("Highest", INT_MAX);
  Store::SetFloat("Volume", 0.8f);
  Store::SetFloat("Tiny", -1e-30f);
  Store::SetString("Name", "h\xc3\xa9llo \"quoted\"");
  Store::SetString("Empty", "");
  // Keys are data: nothing in them reaches the SQL text.
  Store::SetInt("x'); DROP TABLE prefs; --", 7);
  Store::SetInt(nul, 1);
  Store::SetInt("a", 2);
  Store::EndFrame();
  Reopen();

  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
  EXPECT_EQ(Store::GetInt("Gold"), 500);
  EXPECT_EQ(Store::GetInt("Lowest"), INT_MIN);
  EXPECT_EQ(Store::GetInt("Highest"), INT_MAX);
  EXPECT_EQ(Store::GetFloat("Volume"), 0.8f);
  EXPECT_EQ(Store::GetFloat("Tiny"), -1e-30f);
  EXPECT_EQ(Store::GetString("Name"), "h\xc3\xa9llo \"quoted\"");
  EXPECT_TRUE(Store::HasKey("Empty"));
  EXPECT_EQ(Store::GetString("Empty", "default"), "");
  EXPECT_EQ(Store::GetInt("x'); DROP TABLE prefs; --"), 7);
  EXPECT_EQ(Store::GetInt(nul), 1);
  EXPECT_EQ(Store::GetInt("a"), 2);
  EXPECT_EQ(log, "");
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
  Store::SetInt("Count", 4);
  Store::SetFloat("Ratio", 2.5f);
  Store::SetString("Text", "12");
  EXPECT_EQ(Store::GetInt("Never", 3), 3);
  EXPECT_EQ(Store::GetFloat("Never", 1.5f), 1.5f);
  EXPECT_EQ(Store::GetString("Never", "none"), "none");
  EXPECT_FALSE(Store::HasKey("Never"));
  EXPECT_EQ(Store::GetFloat("Count", -1.0f), -1.0f);
  EXPECT_EQ(Store::GetString("Count", "none"), "none");
  EXPECT_EQ(Store::GetInt("Ratio", -1), -1);
  EXPECT_EQ(Store::GetInt("Text", -1), -1);
  EXPECT_TRUE(Store::HasKey("Text"));

  // A new write replaces the type as well.
  Store::SetString("Count", "four");
  EXPECT_EQ(Store::GetInt("Count", -1), -1);
  EXPECT_EQ(Store::GetString("Count"), "four");
}

TEST_F(PreferenceStoreTest, DeleteKeyIsDurableToo) {
  Store::SetInt("Gold", 10);
  Store::SetInt("Keep", 1);
  Store::EndFrame();
  Store::DeleteKey("Gold");
  Store::DeleteKey("NeverThere");
  EXPECT_FALSE(Store::HasKey("Gold"));
  Store::EndFrame();
  Reopen();
  EXPECT_FALSE(Store::HasKey("Gold"));
  EXPECT_EQ(Store::GetInt("Gold", -1), -1);
  EXPECT_EQ(Store::GetInt("Keep"), 1);

  // Written and deleted within one frame: never reaches the file.
  Store::SetInt("Brief", 5);
  Store::DeleteKey("Brief");
  Store::EndFrame();
  EXPECT_THAT(KeysOnDisk(), testing::ElementsAre("Keep"));
}

TEST_F(PreferenceStoreTest, OpensLazilyAndCreatesTheFolder) {
  folder = root / "a" / "b" / "data";
  DataFolder::Set(folder.string());
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::Closed);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Store::GetInt("Gold", 9), 9);
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(Store::FilePath(), File().string());

  // Write-ahead logging, so a reader never blocks the game and a crash
  // never leaves half a frame behind.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, AFrameReachesTheFileInOneCommitAtItsEnd) {
  Store::SetInt("Gold", 1);
  Store::EndFrame();
  ASSERT_THAT(KeysOnDisk(), testing::ElementsAre("Gold"));

  Store::SetInt("Gold", 2);
  Store::SetInt("ItemMissile", 3);
  Store::SetString("Note", "x");
  // Mid-frame another reader still sees the last committed state.
  EXPECT_THAT(KeysOnDisk(), testing::ElementsAre("Gold"));
  EXPECT_EQ(Store::GetInt("Gold"), 2);
  Store::EndFrame();
  EXPECT_THAT(KeysOnDisk(), testing::ElementsAre("Gold", "ItemMissile", "Note"));

  // Flush commits at once, without waiting for the frame.
  Store::SetInt("Flushed", 1);
  Store::Flush();
  EXPECT_THAT(KeysOnDisk(), testing::Contains("Flushed"));
  Store::EndFrame();  // nothing left: a no-op
  EXPECT_EQ(log, "");
}

// Rows another program put in the file: only whole 32-bit integers, floats
// and texts of their own type are read; the rest read as the default.
TEST_F(PreferenceStoreTest, ForeignRowsInTheFileAreIgnored) {
  Store::SetInt("Kept", 5);
  Store::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('Max', 0, 2147483647), ('Min', 0, -2147483648),"
                         "('OverMax', 0, 2147483648), ('UnderMin', 0, -2147483649),"
                         "('TextAsInt', 0, '12'), ('UnknownType', 7, 1), ('FloatAsInt', 0, 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  ASSERT_TRUE(Store::Open());
  const struct {
    const char* key;
    int expected;
  } cases[] = {
      {"Kept", 5},      {"Max", INT_MAX},  {"Min", INT_MIN},    {"OverMax", -1},
      {"UnderMin", -1}, {"TextAsInt", -1}, {"UnknownType", -1}, {"FloatAsInt", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Store::GetInt(c.key, -1), c.expected) << c.key;
  EXPECT_FALSE(Store::HasKey("OverMax"));
  EXPECT_THAT(log, HasSubstr("has 5 entries of an unknown form; they are ignored"));
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
}

// A second connection holding the write lock delays the commit; it neither
// loses the values nor gives up on the file.
TEST_F(PreferenceStoreTest, AStoreFileHeldBusyKeepsTheWritesForLater) {
  Store::SetInt("Gold", 1);
  Store::EndFrame();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  Store::SetInt("Gold", 2);
  Store::EndFrame();
  Store::SetInt("Stars", 3);
  Store::EndFrame();
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
  EXPECT_EQ(CountLines(log, "is busy (another program has it open); retrying"), 1) << log;
  EXPECT_EQ(Store::GetInt("Gold"), 2);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  Store::EndFrame();
  EXPECT_THAT(KeysOnDisk(), testing::ElementsAre("Gold", "Stars"));
  Reopen();
  EXPECT_EQ(Store::GetInt("Gold"), 2);
  EXPECT_EQ(Store::GetInt("Stars"), 3);
  EXPECT_THAT(log, testing::Not(HasSubstr("cannot be written")));
}

TEST_F(PreferenceStoreTest, AChangeOfDataFolderOpensTheStoreThere) {
  Store::SetInt("Gold", 1);
  fs::path other = root / "other";
  DataFolder::Set(other.string());
  EXPECT_FALSE(Store::HasKey("Gold"));
  Store::SetInt("Gold", 2);
  Store::EndFrame();
  DataFolder::Set(folder.string());
  // The first folder kept its value, written before the switch.
  EXPECT_EQ(Store::GetInt("Gold"), 1);
  DataFolder::Set(other.string());
  EXPECT_EQ(Store::GetInt("Gold"), 2);
}

TEST_F(PreferenceStoreTest, NoDataFolderKeepsValuesInMemory) {
  DataFolder::Set("");
  Store::SetInt("Gold", 5);
  Store::EndFrame();
  EXPECT_EQ(Store::GetInt("Gold"), 5);
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::Memory);
  EXPECT_EQ(CountLines(log, "kept in memory"), 1);
  EXPECT_FALSE(fs::exists(folder));
}

// A file that is no store of ours is kept under a new name, the store starts
// empty, works, and says so once.
TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // A real store file to damage.
  Store::SetInt("Gold", 1);
  for (int i = 0; i < 400; ++i) Store::SetString("Filler" + std::to_string(i), std::string(200, 'x'));
  Store::Close();
  const std::string good = ReadBytes(File());
  ASSERT_GT(good.size(), 8192u);

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a')); }},
      {"cut short", [&](const fs::path& f) { WriteBytes(f, good.substr(0, good.size() / 2)); }},
      {"pages overwritten",
       [&](const fs::path& f) {
         std::string bad = good;
         for (size_t i = 4096; i < bad.size(); i += 7) bad[i] = static_cast<char>(i);
         WriteBytes(f, bad);
       }},
      {"another program's database",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score REAL)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Store::Close();
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.damage(File());
    const bool isDir = fs::is_directory(File());
    const std::string damaged = isDir ? std::string() : ReadBytes(File());

    EXPECT_EQ(Store::GetInt("Gold", -1), -1);
    EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
    EXPECT_EQ(CountLines(log, "could not be read"), 1) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // The damaged file sits beside the new store, untouched.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".damaged-") != std::string::npos && !EndsWith(name, "-wal") && !EndsWith(name, "-shm"))
        aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(log, HasSubstr(aside[0].string()));
    if (isDir)
      EXPECT_TRUE(fs::is_directory(aside[0]));
    else
      EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the damaged file was changed";

    Store::SetInt("Gold", 2);
    Store::EndFrame();
    Reopen();
    EXPECT_EQ(Store::GetInt("Gold"), 2);
    EXPECT_EQ(CountLines(log, "could not be read"), 1);
  }
}

TEST_F(PreferenceStoreTest, ASecondDamageInTheSameSecondGetsItsOwnName) {
  for (int round = 0; round < 2; ++round) {
    Store::Close();
    fs::create_directories(folder);
    WriteBytes(File(), std::string(3000, '\x01') + std::to_string(round));
    Store::HasKey("x");
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    kept += entry.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  EXPECT_EQ(kept, 2);
}

TEST_F(PreferenceStoreTest, AFolderThatCannotBeCreatedKeepsTheGameInMemory) {
  WriteBytes(root / "plainfile", "x");
  folder = root / "plainfile" / "data";
  DataFolder::Set(folder.string());
  Store::SetInt("Gold", 5);
  Store::EndFrame();
  Store::SetInt("Gold", 6);
  Store::EndFrame();
  EXPECT_EQ(Store::GetInt("Gold"), 6);
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::Memory);
  EXPECT_EQ(CountLines(log, "kept in memory"), 1) << log;
}

// Runs `body` with the rights of an ordinary user: as root every file is
// writable, so the test lowers its effective user id for the while.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (geteuid() != 0) {
      ok_ = true;
      return;
    }
    ok_ = setegid(65534) == 0 && seteuid(65534) == 0;
    lowered_ = ok_;
  }
  ~AsOrdinaryUser() {
    if (lowered_) {
      (void)seteuid(0);
      (void)setegid(0);
    }
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool lowered_ = false;
};

TEST_F(PreferenceStoreTest, AReadOnlyFolderOrFilePlaysOnInMemory) {
  struct Case {
    const char* name;
    fs::perms folderPerms, filePerms;
    const char* said;
  } cases[] = {
      {"read-only folder", fs::perms(0555), fs::perms(0644), "is read-only"},
      {"read-only file", fs::perms(0777), fs::perms(0444), "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store::Close();
    fs::remove_all(folder);
    Store::SetInt("Gold", 100);
    Store::SetString("Name", "kept");
    Store::Close();
    const std::string before = ReadBytes(File());
    fs::permissions(root, fs::perms(0755));
    fs::permissions(File(), c.filePerms);
    fs::permissions(folder, c.folderPerms);
    log.clear();
    {
      AsOrdinaryUser user;
      if (!user.ok()) GTEST_SKIP() << "cannot take an ordinary user's rights";
      // What was stored is still read; changes live for this run only.
      EXPECT_EQ(Store::GetInt("Gold"), 100);
      EXPECT_EQ(Store::CurrentBacking(), Store::Backing::Memory);
      Store::SetInt("Gold", 150);
      Store::EndFrame();
      Store::Flush();
      EXPECT_EQ(Store::GetInt("Gold"), 150);
      EXPECT_EQ(Store::GetString("Name"), "kept");
      Store::Close();
    }
    EXPECT_EQ(CountLines(log, c.said), 1) << log;
    EXPECT_EQ(CountLines(log, "kept in memory"), 1) << log;
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(File(), fs::perms(0644));
    EXPECT_TRUE(ReadBytes(File()) == before) << "the file was changed";
    EXPECT_EQ(Store::GetInt("Gold"), 100);
  }
}

TEST_F(PreferenceStoreTest, ASnapshotReadsWithoutTouchingAnything) {
  Store::SetInt("Gold", 7);
  Store::Close();
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto filesBefore = listing();
  const std::string bytesBefore = ReadBytes(File());

  Store::SetReadOnly(true);
  ASSERT_TRUE(Store::Open());
  EXPECT_EQ(Store::GetInt("Gold"), 7);
  Store::SetInt("Gold", 8);
  Store::EndFrame();
  Store::Flush();
  Store::Close();
  EXPECT_EQ(listing(), filesBefore);
  EXPECT_TRUE(ReadBytes(File()) == bytesBefore) << "the file was changed";

  // No folder: nothing is created.
  DataFolder::Set((root / "absent").string());
  ASSERT_TRUE(Store::Open());
  EXPECT_FALSE(Store::HasKey("Gold"));
  Store::Close();
  EXPECT_FALSE(fs::exists(root / "absent"));

  // A damaged file is reported and left where it is.
  DataFolder::Set(folder.string());
  WriteBytes(File(), std::string(4000, '\x33'));
  std::string error;
  EXPECT_FALSE(Store::Open(&error));
  EXPECT_THAT(error, HasSubstr(File().string()));
  Store::Close();
  EXPECT_EQ(listing(), filesBefore);
  EXPECT_EQ(log, "");
}

// A child writes frame after frame; each frame sets every key to the frame's
// number. It is killed at random moments; every reopening must find a
// readable store with all keys from one and the same frame, no older than
// the last frame the child saw committed.
TEST_F(PreferenceStoreTest, KillingTheWriterAtAnyMomentLeavesAWholeFrame) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 25000);
  const int keys = 12;
  int committed = 0;

  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Store::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      int frame = Store::GetInt("frame", 0);
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < end) {
        ++frame;
        Store::SetInt("frame", frame);
        for (int k = 0; k < keys; ++k) Store::SetInt("value" + std::to_string(k), frame);
        Store::SetString("text", "frame " + std::to_string(frame));
        Store::SetFloat("half", frame * 0.5f);
        if (frame % 3 == 0) {
          Store::DeleteKey("odd");
        } else {
          Store::SetInt("odd", frame);
        }
        Store::EndFrame();
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) break;
      }
      _exit(0);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int reported = committed, n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
    close(fds[0]);

    log.clear();
    ASSERT_TRUE(Store::Open());
    ASSERT_EQ(Store::CurrentBacking(), Store::Backing::File) << log;
    ASSERT_EQ(log, "");
    const int frame = Store::GetInt("frame", 0);
    // Committed frames stay; at most the one in progress may have landed
    // before its report.
    ASSERT_GE(frame, reported);
    ASSERT_LE(frame, reported + 1);
    if (frame > 0) {
      for (int k = 0; k < keys; ++k) ASSERT_EQ(Store::GetInt("value" + std::to_string(k), -1), frame);
      ASSERT_EQ(Store::GetString("text"), "frame " + std::to_string(frame));
      ASSERT_EQ(Store::GetFloat("half"), frame * 0.5f);
      ASSERT_EQ(Store::HasKey("odd"), frame % 3 != 0);
      if (frame % 3 != 0) {
        ASSERT_EQ(Store::GetInt("odd"), frame);
      }
    }
    committed = frame;
  }
  // The writer did get somewhere.
  EXPECT_GT(committed, 0);

  Store::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadBytes(entry.path());
  return files;
}

TEST_F(PreferenceStoreTest, ASnapshotBesideALogChangesNoFileAndSeesTheLastFrames) {
  // A store caught mid-run: its last frames still in the log, no index file.
  Store::SetInt("Gold", 900);
  Store::SetString("Name", "nova");
  Store::EndFrame();
  const fs::path caught = root / "caught";
  fs::create_directories(caught);
  fs::copy_file(File(), caught / Store::FileName());
  fs::copy_file(File().string() + "-wal", caught / (std::string(Store::FileName()) + "-wal"));
  Store::Close();
  ASSERT_FALSE(fs::exists(caught / (std::string(Store::FileName()) + "-shm")));

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    int gold;  // what the snapshot reads
  } cases[] = {
      {"a log with frames and no index",
       [&](const fs::path& f) { fs::copy(caught, f); }, 900},
      {"an empty store with an empty log",
       [](const fs::path& f) {
         WriteBytes(f / Store::FileName(), "");
         WriteBytes(f / (std::string(Store::FileName()) + "-wal"), "");
       },
       -1},
      {"a store with an empty log",
       [&](const fs::path& f) {
         fs::copy_file(caught / Store::FileName(), f / Store::FileName());
         WriteBytes(f / (std::string(Store::FileName()) + "-wal"), "");
       },
       -1},
      {"a log, an index and the store",
       [&](const fs::path& f) {
         fs::copy(caught, f);
         WriteBytes(f / (std::string(Store::FileName()) + "-shm"), std::string(32768, '\0'));
       },
       900},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path f = root / ("case" + std::to_string(n++));
    fs::create_directories(f);
    c.make(f);
    const auto before = FolderBytes(f);
    DataFolder::Set(f.string());
    Store::SetReadOnly(true);
    std::string error;
    EXPECT_TRUE(Store::Open(&error)) << c.what << ": " << error;
    EXPECT_EQ(Store::GetInt("Gold", -1), c.gold) << c.what;
    Store::Close();
    Store::SetReadOnly(false);
    EXPECT_TRUE(FolderBytes(f) == before) << c.what << ": the folder changed";
  }
}

TEST_F(PreferenceStoreTest, ALinkInPlaceOfTheStoreIsNeverFollowed) {
  const fs::path outside = root / "outside";
  fs::create_directories(outside);
  fs::create_directories(folder);

  // A dangling link: the store is not created where it points.
  fs::create_symlink(outside / "elsewhere.db", File());
  Store::SetInt("Gold", 5);
  Store::EndFrame();
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "elsewhere.db")));
  EXPECT_EQ(fs::symlink_status(File()).type(), fs::file_type::regular);
  EXPECT_THAT(log, HasSubstr("it is a symbolic link, which the game does not follow"));
  // The link itself is kept aside, still pointing where it did.
  int asideLinks = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("preferences.db.damaged-", 0) == 0 && entry.is_symlink()) ++asideLinks;
  EXPECT_EQ(asideLinks, 1);
  Reopen();
  EXPECT_EQ(Store::GetInt("Gold"), 5);

  // A link to a store of someone else's: read nor written.
  Store::Close();
  fs::remove(File());
  WriteBytes(outside / "theirs.db", "not ours, not to be touched");
  fs::create_symlink(outside / "theirs.db", File());
  Store::SetInt("Gold", 6);
  Store::EndFrame();
  Store::Close();
  EXPECT_EQ(ReadBytes(outside / "theirs.db"), "not ours, not to be touched");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);

  // A snapshot does not follow one either.
  fs::remove(File());
  fs::create_symlink(outside / "theirs.db", File());
  Store::SetReadOnly(true);
  std::string error;
  EXPECT_FALSE(Store::Open(&error));
  EXPECT_THAT(error, HasSubstr("symbolic link"));
}

}  // namespace
}  // namespace engine
