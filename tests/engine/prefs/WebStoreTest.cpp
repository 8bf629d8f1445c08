#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/web/WebStore.h"
#include "tests/support/CapturedLog.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Backing = PreferenceStore::Backing;

// IndexedDB as the page keeps it: what Load gives back is what the commits
// (and the test) put there.
class FakeRecords final : public RecordPort {
 public:
  std::string state = "ok", detail, aside;
  // A map keyed by name, so a later write of the same key replaces the record, as it would in a
  // keyed database.
  std::map<std::string, json> db;  // key -> [key, type, value]
  json foreign = json::array();    // records the game did not write
  // Holds accepted commits alone: a refused one returns before it is added, so the size counts
  // what was really saved.
  std::vector<json> commits;
  std::string refuse;  // a database that takes no more writes, and why

  // Foreign records come first, then those in db, in one array that the store has to sort out.
  std::string Load() override {
    json records = foreign;
    for (const auto& [key, record] : db) records.push_back(record);
    json out = {{"state", state}, {"detail", detail}, {"aside", aside}, {"records", records}};
    // Setting aside is reported by one load only; the next load finds an ordinary database.
    // Without this reset, a reopen would be told of the same damage again.
    if (state == "set-aside") state = "ok";
    return out.dump();
  }
  // A change with three parts, such as ["Gold", 0, 500], is a write and is stored as it came; a
  // change with the key alone, such as ["Gone"], is an erase. A refusal leaves db untouched, so a
  // frame is saved whole or not at all.
  bool Commit(const std::string& changes, std::string* why) override {
    if (!refuse.empty()) {
      *why = refuse;
      return false;
    }
    json parsed = json::parse(changes);
    commits.push_back(parsed);
    for (const json& c : parsed) {
      if (c.size() == 3)
        db[c[0]] = c;
      else
        db.erase(c[0].get<std::string>());
    }
    return true;
  }
  std::string Name() const override { return "IndexedDB \"test\""; }
};

class WebStoreTest : public testing::Test {
 protected:
  // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test would
  // go on to its own checks.
  void Reopen() {
    store.Close();
    ASSERT_TRUE(store.Ensure());
  }
  // Opens the store first, so a test may ask for a value before anything else has opened it. On a
  // store that is already open the table keeps its values: after a refused commit this still finds
  // the unsaved 2.
  const int* Int(const std::string& key) {
    store.Ensure();
    return store.table.Find<int>(key);
  }

  // The order matters: the store is built from the page, so the page comes first, and members are
  // destroyed in reverse, so the store goes before the page and the log.
  testsupport::CapturedLog log;
  FakeRecords page;
  WebStore store{page};
};

TEST_F(WebStoreTest, ValuesOfEachTypeSurviveAReopen) {
  // The length is given because a string built from the literal alone would end at the NUL and
  // leave just "a".
  const std::string nul("a\0b", 3);
  store.Write("Gold", 500);
  store.Write("Lowest", INT_MIN);
  store.Write("Highest", INT_MAX);
  store.Write("Volume", 0.8f);
  store.Write("Tiny", -1e-30f);
  store.Write("Name", std::string("h\xc3\xa9llo \"quoted\" \xe0\xb8\x81"));
  store.Write("Empty", std::string());
  store.Write(nul, 1);
  store.Commit();
  Reopen();

  EXPECT_EQ(store.backing, Backing::File);
  EXPECT_EQ(*Int("Gold"), 500);
  EXPECT_EQ(*Int("Lowest"), INT_MIN);
  EXPECT_EQ(*Int("Highest"), INT_MAX);
  // Compared exactly, not within a tolerance: the trip through JSON text must give back the same
  // float, even one as small as -1e-30.
  EXPECT_EQ(*store.table.Find<float>("Volume"), 0.8f);
  EXPECT_EQ(*store.table.Find<float>("Tiny"), -1e-30f);
  EXPECT_EQ(*store.table.Find<std::string>("Name"), "h\xc3\xa9llo \"quoted\" \xe0\xb8\x81");
  EXPECT_EQ(*store.table.Find<std::string>("Empty"), "");
  EXPECT_EQ(*Int(nul), 1);
  EXPECT_EQ(log.Text(), "");
}

TEST_F(WebStoreTest, AFrameReachesThePageInOneCommitAtItsEnd) {
  store.Write("Gold", 1);
  store.Write("Gold", 2);
  store.Write("Stage", 4);
  store.Write("Gone", 9);
  EXPECT_TRUE(page.commits.empty());  // nothing before the frame ends
  store.Commit();
  ASSERT_EQ(page.commits.size(), 1u);
  // Four writes but three changes: the two to Gold collapse into one that carries the last value,
  // 2.
  EXPECT_EQ(page.commits[0].size(), 3u);

  store.Commit();  // a frame without writes sends nothing
  EXPECT_EQ(page.commits.size(), 1u);

  store.Erase("Gone");
  store.Erase("Never");  // not there: no change
  store.Commit();
  ASSERT_EQ(page.commits.size(), 2u);
  EXPECT_EQ(page.commits[1], json::parse(R"([["Gone"]])"));
  Reopen();
  EXPECT_EQ(*Int("Gold"), 2);
  EXPECT_EQ(*Int("Stage"), 4);
  EXPECT_FALSE(store.table.Has("Gone"));
}

// A second store is opened while the first still holds its uncommitted writes, because closing the
// first would be an orderly end rather than a page that vanished.
TEST_F(WebStoreTest, AnUnfinishedFrameIsLostWholeOnAReload) {
  store.Write("Gold", 1);
  store.Commit();
  store.Write("Gold", 2);
  store.Write("Stage", 3);
  // The page goes away before the frame ends: a new store reads the page.
  WebStore reloaded(page);
  ASSERT_TRUE(reloaded.Ensure());
  EXPECT_EQ(*reloaded.table.Find<int>("Gold"), 1);
  EXPECT_FALSE(reloaded.table.Has("Stage"));
}

TEST_F(WebStoreTest, EntriesOfAnUnknownFormAreIgnored) {
  page.db["Gold"] = json::parse(R"(["Gold", 0, 5])");
  // Each row breaks one rule: an integer too large for int, a real under the int tag, an unknown
  // tag, a value of the wrong kind, a key that is not text, a missing value, and an item that is
  // no array. Beyond is 2^64 - 1, which a plain cast to a signed 64-bit integer would turn into
  // -1, a valid int.
  page.foreign = json::parse(R"([
    ["Huge", 0, 30000000000],
    ["Beyond", 0, 18446744073709551615],
    ["Half", 0, 1.5],
    ["Future", 7, 1],
    ["Words", 1, "x"],
    ["Nothing", 1, null],
    [5, 0, 1],
    ["Short", 0],
    "loose"])");
  ASSERT_TRUE(store.Ensure());
  EXPECT_EQ(*Int("Gold"), 5);
  // Seven of the nine can be looked up; the row with the key 5 and the loose string have no text
  // key to ask for.
  for (const char* key : {"Huge", "Beyond", "Half", "Future", "Words", "Nothing", "Short"})
    EXPECT_FALSE(store.table.Has(key)) << key;
  EXPECT_TRUE(log.Has("the preference store IndexedDB \"test\" has 9 entries of an unknown form; they are ignored"))
      << log.Text();
  EXPECT_EQ(store.backing, Backing::File);
}

// The JSON library writes infinity and NaN as null, so both records come back with a float tag and
// no number and are dropped on load like any other entry of unknown form.
TEST_F(WebStoreTest, FloatsJsonCannotHoldReadBackAsUnknown) {
  store.Write("Infinite", INFINITY);
  store.Write("NotANumber", NAN);
  store.Write("Fine", 2.0f);
  store.Commit();
  Reopen();
  EXPECT_FALSE(store.table.Has("Infinite"));
  EXPECT_FALSE(store.table.Has("NotANumber"));
  EXPECT_EQ(*store.table.Find<float>("Fine"), 2.0f);  // a whole number reads back as a float
  EXPECT_TRUE(log.Has("has 2 entries of an unknown form"));
}

// By default the JSON library throws when it has to write text that is not valid UTF-8, which
// would cost the whole frame. Here the stray byte ff becomes the replacement character U+FFFD,
// bytes ef bf bd, and Gold in the same commit still arrives.
TEST_F(WebStoreTest, TextThatIsNotUtf8IsMendedNotLost) {
  store.Write("Name", std::string("ok\xff"));
  store.Write("Gold", 3);
  store.Commit();
  ASSERT_EQ(page.commits.size(), 1u);
  Reopen();
  EXPECT_EQ(*store.table.Find<std::string>("Name"), "ok\xef\xbf\xbd");
  EXPECT_EQ(*Int("Gold"), 3);
}

TEST_F(WebStoreTest, AStoreKeptAsideIsSaidOnceAndStartsEmpty) {
  page.state = "set-aside";
  page.detail = "the record \"Gold\" is not one the game wrote";
  page.aside = "IndexedDB \"test.damaged-20261226-051500\"";
  ASSERT_TRUE(store.Ensure());
  EXPECT_EQ(store.backing, Backing::File);
  EXPECT_FALSE(store.table.Has("Gold"));
  EXPECT_EQ(log.Text(),
            "warning: the preference store IndexedDB \"test\" could not be read (the record \"Gold\" is not one the "
            "game wrote); it was kept as IndexedDB \"test.damaged-20261226-051500\" and the game starts with an "
            "empty store\n");
  store.Write("Gold", 1);
  store.Commit();
  Reopen();
  EXPECT_EQ(*Int("Gold"), 1);
  // The first and the last match are at the same place, so the warning occurs once even though the
  // store was opened twice.
  EXPECT_EQ(log.Text().find("could not be read"), log.Text().rfind("could not be read"));  // said once
}

TEST_F(WebStoreTest, ADatabaseOutOfReachKeepsTheGameInMemory) {
  struct Case {
    const char* name;
    std::string state, detail, expected;
  };
  const std::vector<Case> cases = {
      {"refused", "unavailable", "VersionError: the database is newer", "(VersionError: the database is newer)"},
      {"no reason given", "unavailable", "", "(the page did not read it)"},
      {"unknown state", "strange", "", "(the page did not read it)"},
  };
  for (const Case& c : cases) {
    FakeRecords other;
    other.state = c.state;
    other.detail = c.detail;
    WebStore memory(other);
    // The log is shared by all cases, so each one compares just the text added after this point.
    const size_t before = log.Text().size();
    ASSERT_TRUE(memory.Ensure()) << c.name;
    EXPECT_EQ(memory.backing, Backing::Memory) << c.name;
    EXPECT_EQ(log.Text().substr(before), "warning: the preference store IndexedDB \"test\" cannot be opened " +
                                             c.expected + "; progress is kept in memory and not saved\n")
        << c.name;
    memory.Write("Gold", 7);
    memory.Commit();
    EXPECT_EQ(*memory.table.Find<int>("Gold"), 7) << c.name;
    EXPECT_TRUE(other.commits.empty()) << c.name;
  }
}

TEST_F(WebStoreTest, AnUnreadableLoadIsOutOfReachToo) {
  // The overrides are private here, but the store calls them through RecordPort, where access is
  // decided by the base class.
  class Garbled final : public RecordPort {
    std::string Load() override { return "{not json"; }
    bool Commit(const std::string&, std::string*) override { return true; }
    std::string Name() const override { return "IndexedDB \"x\""; }
  } garbled;
  WebStore memory(garbled);
  ASSERT_TRUE(memory.Ensure());
  EXPECT_EQ(memory.backing, Backing::Memory);
  EXPECT_TRUE(log.Has("cannot be opened (the page did not read it)"));
}

TEST_F(WebStoreTest, ARefusedCommitKeepsTheGameInMemory) {
  store.Write("Gold", 1);
  store.Commit();
  page.refuse = "a frame was not saved: QuotaExceededError: full";
  store.Write("Gold", 2);
  store.Commit();
  EXPECT_EQ(store.backing, Backing::Memory);
  EXPECT_EQ(*Int("Gold"), 2);  // the game plays on with what it has
  EXPECT_EQ(log.Text(),
            "warning: the preference store IndexedDB \"test\" cannot be written (a frame was not saved: "
            "QuotaExceededError: full); progress from now on is kept in memory and not saved\n");
  // The database would accept writes again from here on, yet the store has given up on it for
  // good: the count stays at the one commit made before the refusal.
  page.refuse.clear();
  store.Write("Gold", 3);
  store.Commit();
  EXPECT_EQ(page.commits.size(), 1u);  // nothing more is sent
}

TEST_F(WebStoreTest, ASnapshotReadsAndNeverWrites) {
  page.db["Gold"] = json::parse(R"(["Gold", 0, 5])");
  // Must be set before Ensure, which decides on opening whether the store may write.
  store.readOnlyRequested = true;
  ASSERT_TRUE(store.Ensure());
  EXPECT_EQ(store.backing, Backing::Memory);
  EXPECT_EQ(*Int("Gold"), 5);
  store.Write("Gold", 6);
  store.Close();
  EXPECT_TRUE(page.commits.empty());

  FakeRecords out;
  out.state = "unavailable";
  out.detail = "this browser keeps no IndexedDB";
  WebStore snapshot(out);
  snapshot.readOnlyRequested = true;
  // A normal store would fall back to memory with a warning. A read-only one has no use without
  // its data, so opening fails, the reason goes to OpenError and the log stays empty.
  EXPECT_FALSE(snapshot.Ensure());
  EXPECT_EQ(snapshot.OpenError(),
            "the preference store IndexedDB \"test\" cannot be read: this browser keeps no IndexedDB");
  EXPECT_EQ(log.Text(), "");
}

}  // namespace
}  // namespace engine
