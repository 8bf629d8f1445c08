#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace platform::store {

// The stand-in store's own record of every purchase ("store-ledger.db" in
// the data folder): what a device store keeps for the player's account.
// Each change is committed and synced before it is answered, so a purchase
// the kit reported is in the file whatever happens to the process next.
class Ledger {
 public:
  enum class State { Pending = 0, Purchased = 1, Finished = 2 };

  struct Row {
    std::string transactionId;
    std::string productId;
    bool nonConsumable = false;
    State state = State::Purchased;
    long long approveAt = 0;  // seconds since the epoch; pending rows only
  };

  static constexpr const char* kFileName = "store-ledger.db";

  Ledger() = default;
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;
  ~Ledger();

  // Opens (creating) the file; an empty path keeps the ledger in memory.
  // False with the reason when the file cannot be used; the ledger then
  // stays in memory, and purchases of this run do not outlive it.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  bool Add(const Row& row, std::string* error);
  // Moves a row on; false when there is no such row or the write failed.
  bool SetState(const std::string& transactionId, State state, std::string* error);
  // Purchased rows the game has not finished yet, oldest first.
  std::vector<Row> Unfinished() const;
  std::vector<Row> Pending() const;
  // Bought non-consumables (purchased or finished), oldest first.
  std::vector<Row> OwnedNonConsumables() const;
  bool Find(const std::string& transactionId, Row* out) const;
  std::vector<Row> All() const;

 private:
  std::vector<Row> Select(const char* where) const;
  bool Exec(const char* sql, std::string* error);

  sqlite3* db_ = nullptr;
  std::string path_;
};

}  // namespace platform::store
