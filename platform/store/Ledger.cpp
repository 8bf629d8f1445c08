/*
 * Records store transactions in an SQLite table and reads them back in the order they were added.
 * Open must come first; it connects to the file or, when that fails, to a database in memory, so
 * the ledger can go on for this run. Add inserts a row, SetState moves it along, and the queries
 * are fixed conditions passed to Select. Without a connection, writes fail with a reason and
 * queries give an empty list.
 */
#include "platform/store/Ledger.h"

#include <sqlite3.h>

#include <filesystem>

namespace platform::store {
namespace {

// Run at every open, so it must do nothing when the table exists. seq gives Select its order, and
// the unique id makes a second Add of the same transaction fail.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS transactions ("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, "
    "id TEXT NOT NULL UNIQUE, product TEXT NOT NULL, non_consumable INTEGER NOT NULL, "
    "state INTEGER NOT NULL, approve_at INTEGER NOT NULL DEFAULT 0)";

// Finalizes on every way out of a method; a null statement, left by a failed prepare, is harmless
// to sqlite3_finalize.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// A NULL column becomes an empty string. The length is asked after the text, because fetching the
// text may convert the value and change its size.
std::string Column(sqlite3_stmt* stmt, int i) {
  const unsigned char* text = sqlite3_column_text(stmt, i);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
              : std::string();
}

}  // namespace

Ledger::~Ledger() { Close(); }

// May be called repeatedly: the handle is cleared, so Open and the destructor can both rely on it.
void Ledger::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Ledger::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  // SQLite may give no message of its own; the text for the result code then stands in. The
  // message belongs to SQLite's allocator, hence sqlite3_free.
  if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// False does not mean unusable: after a failure the ledger continues in memory, and error tells
// why the file is not in use. Rows added then are gone at the next Close.
bool Ledger::Open(const std::string& path, std::string* error) {
  Close();
  path_ = path;
  std::string why;
  bool ok = true;
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Every answer of the kit waits for the disk: a purchase it reported
    // must be there after a crash or a power cut.
    ok = rc == SQLITE_OK && Exec("PRAGMA journal_mode=WAL", &why) && Exec("PRAGMA synchronous=FULL", &why) &&
         Exec(kSchema, &why);
    // A failed open usually still leaves a handle that holds the message, and that handle has to
    // be closed as well, which the Close below does.
    if (rc != SQLITE_OK) why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (ok) {
      // When another connection holds a lock, SQLite keeps trying for up to a second before it
      // reports the database as busy.
      sqlite3_busy_timeout(db_, 1000);
      return true;
    }
    Close();
  }
  sqlite3_open(":memory:", &db_);
  Exec(kSchema, nullptr);
  // An empty path asks for the memory ledger, so here it is a success.
  if (path.empty()) return true;
  if (error) *error = "the store's ledger " + path + " cannot be used (" + why + ")";
  return false;
}

bool Ledger::Add(const Row& row, std::string* error) {
  if (!db_) {
    if (error) *error = "the ledger is not open";
    return false;
  }
  Statement s;
  // The result needs no check here: a failed prepare leaves the statement null, and stepping that
  // does not give SQLITE_DONE, so the failure comes out at the end.
  sqlite3_prepare_v2(db_,
                     "INSERT INTO transactions (id, product, non_consumable, state, approve_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)",
                     -1, &s.stmt, nullptr);
  sqlite3_bind_text(s.stmt, 1, row.transactionId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.stmt, 2, row.productId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s.stmt, 3, row.nonConsumable ? 1 : 0);
  sqlite3_bind_int(s.stmt, 4, static_cast<int>(row.state));
  sqlite3_bind_int64(s.stmt, 5, row.approveAt);
  if (sqlite3_step(s.stmt) == SQLITE_DONE) return true;
  if (error) *error = sqlite3_errmsg(db_);
  return false;
}

bool Ledger::SetState(const std::string& transactionId, State state, std::string* error) {
  if (!db_) {
    if (error) *error = "the ledger is not open";
    return false;
  }
  Statement s;
  sqlite3_prepare_v2(db_, "UPDATE transactions SET state = ?2 WHERE id = ?1", -1, &s.stmt, nullptr);
  sqlite3_bind_text(s.stmt, 1, transactionId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s.stmt, 2, static_cast<int>(state));
  if (sqlite3_step(s.stmt) != SQLITE_DONE) {
    if (error) *error = sqlite3_errmsg(db_);
    return false;
  }
  // The update also succeeds when no row matches, so the count of changed rows tells an unknown id
  // from a real change. Setting the state a row already has still counts as 1.
  if (sqlite3_changes(db_) == 1) return true;
  if (error) *error = "no transaction " + transactionId;
  return false;
}

// The condition is pasted into the SQL as it is, so it must be fixed text from this class and
// never a value from outside; an empty one selects every row.
std::vector<Ledger::Row> Ledger::Select(const char* where) const {
  std::vector<Row> rows;
  if (!db_) return rows;
  std::string sql = std::string("SELECT id, product, non_consumable, state, approve_at FROM transactions") +
                    (where[0] ? " WHERE " : "") + where + " ORDER BY seq";
  Statement s;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK) return rows;
  while (sqlite3_step(s.stmt) == SQLITE_ROW) {
    Row r;
    r.transactionId = Column(s.stmt, 0);
    r.productId = Column(s.stmt, 1);
    r.nonConsumable = sqlite3_column_int(s.stmt, 2) != 0;
    int state = sqlite3_column_int(s.stmt, 3);
    if (state < 0 || state > 2) continue;  // not a row of ours
    r.state = static_cast<State>(state);
    r.approveAt = sqlite3_column_int64(s.stmt, 4);
    rows.push_back(std::move(r));
  }
  return rows;
}

// The numbers are the values of State as Add and SetState store them, so renumbering the enum
// would change what existing rows mean.
std::vector<Ledger::Row> Ledger::Unfinished() const { return Select("state = 1"); }
std::vector<Ledger::Row> Ledger::Pending() const { return Select("state = 0"); }
std::vector<Ledger::Row> Ledger::OwnedNonConsumables() const {
  // State 0, which Pending selects, is left out, so a purchase still waiting does not count as
  // owned.
  return Select("non_consumable = 1 AND state IN (1, 2)");
}
std::vector<Ledger::Row> Ledger::All() const { return Select(""); }

bool Ledger::Find(const std::string& transactionId, Row* out) const {
  // Reads the whole table and compares in memory, so the cost grows with the ledger; out is left
  // alone when nothing matches.
  for (Row& r : All())
    if (r.transactionId == transactionId) {
      *out = std::move(r);
      return true;
    }
  return false;
}

}  // namespace platform::store
