/*
 * Plays the part of a device's game platform with a local SQLite store for sign-in, achievement
 * progress and leaderboard scores. Activate comes first; SignInAs alone sets the current player,
 * whether called directly or from Authenticate for a remembered name. Progress and scores are
 * refused until then, and also need a network and a configured id. The store opens on first use
 * and follows the data folder. Results go back through kit::Answers, and the state has no lock, so
 * calls belong on one thread.
 */
#include "platform/games/GameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "platform/games/GamesScreens.h"
#include "platform/kit/Answers.h"

namespace platform::games {
namespace {

struct KitState {
  bool activated = false;
  sqlite3* db = nullptr;
  std::string openedIn;  // the data folder the store belongs to
  std::string player;    // signed in; empty when not
  std::vector<AchievementInfo> achievements;
  std::vector<LeaderboardInfo> boards;
};

KitState& Kit() {
  static KitState state;
  return state;
}

// One prepared statement, finalised on scope exit.
class Statement {
 public:
  // A null db or a failed prepare leaves stmt_ null; Bind then does nothing and Row and Run return
  // false, so callers need no check of their own.
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      engine::LogWarning("game services: ", sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  Statement& Bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go before the statement runs.
    if (stmt_) sqlite3_bind_text(stmt_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& Bind(int i, double v) {
    if (stmt_) sqlite3_bind_double(stmt_, i, v);
    return *this;
  }
  bool Row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool Run() {
    if (!stmt_) return false;
    int rc = sqlite3_step(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  // Call only after Row returned true; a NULL column reads as an empty string.
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  double Real(int col) const { return sqlite3_column_double(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Run at each open, hence IF NOT EXISTS. The CHECK on slot keeps profile to one row, and the two
// compound keys are what the ON CONFLICT clauses further down rely on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile(slot INTEGER PRIMARY KEY CHECK(slot = 1), name TEXT NOT NULL,"
    " signed_in INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements(player TEXT NOT NULL, id TEXT NOT NULL, percent REAL NOT NULL,"
    " PRIMARY KEY(player, id));"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY(board, player));";

void CloseStore() {
  if (Kit().db) sqlite3_close(Kit().db);
  Kit().db = nullptr;
  Kit().openedIn.clear();
}

// The store of the current data folder; in memory when it cannot be opened
// there (the platform then forgets at exit, like a device without storage).
sqlite3* Store() {
  const std::string& folder = engine::DataFolder::Get();
  if (Kit().db && Kit().openedIn == folder) return Kit().db;
  CloseStore();
  std::string path = ":memory:";
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    path = (std::filesystem::path(folder) / GameServices::kDatabaseName).string();
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    engine::LogWarning("game services: cannot use ", path, " (", db ? sqlite3_errmsg(db) : "no memory",
                       "); keeping the profile in memory");
    // SQLite can hand back a handle even when opening fails, so it is closed here, after its error
    // text has been read; closing null does nothing.
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return nullptr;
    }
  }
  Kit().db = db;
  // Also recorded for the in-memory fallback, so that store is kept, not retried on each call,
  // until the folder changes or the store is closed.
  Kit().openedIn = folder;
  return db;
}

struct Profile {
  std::string name;
  bool signedIn = false;
};

Profile ReadProfile() {
  Profile p;
  Statement q(Store(), "SELECT name, signed_in FROM profile WHERE slot = 1");
  if (q.Row()) {
    p.name = q.Text(0);
    p.signedIn = q.Int(1) == 1;
  }
  return p;
}

void WriteProfile(const std::string& name, bool signedIn) {
  Statement(Store(), "INSERT OR REPLACE INTO profile(slot, name, signed_in) VALUES(1, ?, ?)")
      .Bind(1, name)
      .Bind(2, static_cast<int64_t>(signedIn ? 1 : 0))
      .Run();
}

// Strips spaces only, not tabs. For "  red fox " a is 2 and b is 8, so 7 characters are kept and
// the inner space stays.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

bool KnownAchievement(const std::string& id) {
  for (const AchievementInfo& a : Kit().achievements)
    if (a.id == id) return true;
  return false;
}

bool KnownBoard(const std::string& id) {
  for (const LeaderboardInfo& b : Kit().boards)
    if (b.id == id) return true;
  return false;
}

// The result is handed to kit::Answers, not passed to done here; without a callback nothing is
// posted.
void Answer(std::function<void(bool)> done, bool result) {
  if (done) kit::Answers::Post([done = std::move(done), result] { done(result); });
}

}  // namespace

void GameServices::Configure(std::vector<AchievementInfo> achievements, std::vector<LeaderboardInfo> boards) {
  Kit().achievements = std::move(achievements);
  Kit().boards = std::move(boards);
}
const std::vector<AchievementInfo>& GameServices::ConfiguredAchievements() { return Kit().achievements; }
const std::vector<LeaderboardInfo>& GameServices::ConfiguredBoards() { return Kit().boards; }

void GameServices::Activate() {
  if (Kit().activated) return;
  Kit().activated = true;
  kit::Answers::EnsurePump();
}

bool GameServices::Activated() { return Kit().activated; }

void GameServices::Reset() {
  CloseScreen();
  // Must come before the state is replaced, since the handle would otherwise be lost unclosed.
  CloseStore();
  Kit() = KitState{};
}

bool GameServices::IsAuthenticated() { return !Kit().player.empty(); }
std::string GameServices::PlayerName() { return Kit().player; }
std::string GameServices::RememberedName() { return Kit().activated ? ReadProfile().name : std::string(); }

bool GameServices::ValidPlayerName(const std::string& raw) {
  std::string name = Trimmed(raw);
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
              c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Stores the trimmed name because it keys the rows of achievements and scores: " fox" and "fox"
// must be one player.
bool GameServices::SignInAs(const std::string& raw) {
  if (!Kit().activated || !ValidPlayerName(raw)) return false;
  std::string name = Trimmed(raw);
  WriteProfile(name, true);
  Kit().player = name;
  engine::LogInfo("game services: signed in as ", name);
  return true;
}

// The order of the tests matters: an active sign-in answers true even offline, a remembered one is
// renewed without a sheet, and silentOnly stops just before the sheet would open.
void GameServices::Authenticate(std::function<void(bool)> done, bool silentOnly) {
  kit::Answers::EnsurePump();
  if (!Kit().activated) return Answer(std::move(done), false);
  if (IsAuthenticated()) return Answer(std::move(done), true);
  if (!engine::Device::IsNetworkReachable()) {
    engine::LogInfo("game services: cannot sign in without a network");
    return Answer(std::move(done), false);
  }
  Profile profile = ReadProfile();
  if (profile.signedIn && !profile.name.empty()) {
    kit::Answers::Post([done = std::move(done), name = profile.name] {
      // Sign-in happens when the answer is delivered, so the player is not set before then, and a
      // Reset in between makes SignInAs refuse.
      bool ok = SignInAs(name);
      if (done) done(ok);
    });
    return;
  }
  if (silentOnly) return Answer(std::move(done), false);
  ShowSignInSheet(std::move(done));
}

void GameServices::SignOut() {
  if (!IsAuthenticated()) return;
  // The name stays for the next sheet; the next start does not sign in.
  WriteProfile(Kit().player, false);
  engine::LogInfo("game services: ", Kit().player, " signed out");
  // Cleared last, as the profile and the log line above still need the name.
  Kit().player.clear();
}

void GameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
  if (!IsAuthenticated() || !engine::Device::IsNetworkReachable() || !KnownAchievement(id))
    return Answer(std::move(done), false);
  percent = std::clamp(percent, 0.0, 100.0);
  // Progress cannot go down: the bare percent is the stored value and excluded.percent the new
  // one, so 40 after 60 keeps 60, and 130, clamped above, gives 100. A report that raises nothing
  // still succeeds.
  bool ok = Statement(Store(),
                      "INSERT INTO achievements(player, id, percent) VALUES(?, ?, ?) "
                      "ON CONFLICT(player, id) DO UPDATE SET percent = max(percent, excluded.percent)")
                .Bind(1, Kit().player)
                .Bind(2, id)
                .Bind(3, percent)
                .Run();
  Answer(std::move(done), ok);
}

void GameServices::PostScore(const std::string& board, int64_t score, std::function<void(bool)> done) {
  if (!IsAuthenticated() || !engine::Device::IsNetworkReachable() || !KnownBoard(board))
    return Answer(std::move(done), false);
  // Keeps the best score for each player and board: 750 after 900 leaves 900 and still answers
  // true.
  bool ok = Statement(Store(),
                      "INSERT INTO scores(board, player, score) VALUES(?, ?, ?) "
                      "ON CONFLICT(board, player) DO UPDATE SET score = max(score, excluded.score)")
                .Bind(1, board)
                .Bind(2, Kit().player)
                .Bind(3, score)
                .Run();
  Answer(std::move(done), ok);
}

std::vector<AchievementState> GameServices::Achievements() {
  std::vector<AchievementState> out;
  for (const AchievementInfo& a : Kit().achievements) {
    AchievementState s;
    s.id = a.id;
    // Signed out, or with no row yet, the entry keeps its default percent, so the list still has
    // one entry for each configured achievement, in that order.
    if (IsAuthenticated()) {
      Statement q(Store(), "SELECT percent FROM achievements WHERE player = ? AND id = ?");
      q.Bind(1, Kit().player).Bind(2, a.id);
      if (q.Row()) s.percent = q.Real(0);
    }
    s.unlocked = s.percent >= 100.0;
    out.push_back(s);
  }
  return out;
}

std::vector<ScoreEntry> GameServices::Scores(const std::string& board) {
  std::vector<ScoreEntry> out;
  // Highest first, ties by player name; covers every player in this store and needs no sign-in.
  Statement q(Store(), "SELECT player, score FROM scores WHERE board = ? ORDER BY score DESC, player");
  q.Bind(1, board);
  while (q.Row()) out.push_back({q.Text(0), q.Int(1)});
  return out;
}

void GameServices::ShowSignInSheet(std::function<void(bool)> done) {
  // done is passed without a move because the failure branch still has to answer through it.
  if (!OpenSignInSheet(ReadProfile().name, done)) {
    engine::LogWarning("game services: no screen to sign in on");
    Answer(std::move(done), false);
  }
}

void GameServices::ShowAchievements() {
  if (!Kit().activated) return;
  OpenAchievementsScreen();
}

void GameServices::ShowLeaderboard(const std::string& board) {
  if (!Kit().activated) return;
  OpenLeaderboardScreen(board);
}

engine::Object* GameServices::ShownScreen() { return ShownGamesScreen(); }
void GameServices::CloseScreen() { CloseGamesScreen(); }

}  // namespace platform::games
