// The stand-in saved-games kit: slots as files of a cloud folder, answers
// on the main thread, refusals, damaged and newer slots, atomic writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/CapturedLog.h"
#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "platform/kit/Answers.h"
#include "platform/saves/SavedGames.h"

namespace platform::saves {
namespace {

namespace fs = std::filesystem;

// Copies the characters one for one with no terminating zero, so B("x") is a single byte. S is the
// inverse and gives back the same length.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Every test gets its own temporary root. The kit, the answer clock and the network flag are
// process-wide, so they are put back on both sides of a test. Open, Write and Read below turn the
// callback interface into plain return values by running the answer clock until the callback has
// come.
class SavedGamesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-saves-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the buffer itself, so root can only be taken
    // from pattern after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Only the path is settled here; the folder is not made. The refusal test relies on that when
    // it checks that cloud does not exist.
    cloud = (root / "cloud").string();
    SavedGames::Reset();
    kit::Answers::Reset();
    SavedGames::SetFolder(cloud);
    SavedGames::SetActive(true);
    engine::Device::SetNetworkReachable(true);
  }
  void TearDown() override {
    SavedGames::Reset();
    kit::Answers::Reset();
    engine::Device::SetNetworkReachable(true);
    // With an error code remove_all does not throw on a file system error, so a failed clean-up
    // cannot break the teardown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Runs the kit's clock until nothing is pending.
  static void Settle() {
    // The limit of 100 steps of 0.1 stops the loop after 10 seconds of kit time if some answer
    // stays pending. No real time is waited.
    for (int i = 0; i < 100 && kit::Answers::Pending() > 0; ++i) kit::Answers::Pump(0.1f);
  }
  struct Opened {
    SaveStatus status;
    SlotMetadata slot;
  };
  // The callback writes into a local by reference, so the clock has to run before this returns.
  // The first check pins the rule that an answer comes after the call, never inside it, and every
  // test that opens a slot through here checks it again. If no answer comes, the failure is
  // recorded and IoError is returned.
  Opened Open(const std::string& name) {
    std::optional<Opened> got;
    SavedGames::Open(name, [&](SaveStatus s, const SlotMetadata& m) { got = Opened{s, m}; });
    EXPECT_FALSE(got) << "answered inside the call";
    Settle();
    EXPECT_TRUE(got);
    return got.value_or(Opened{SaveStatus::IoError, {}});
  }
  // Opens and then commits with an empty metadata update. A refused open is returned as it is and
  // Commit is not reached, so a test of Commit's own refusals has to call Commit directly.
  SaveStatus Write(const std::string& name, const std::string& data) {
    Opened o = Open(name);
    if (o.status != SaveStatus::Success) return o.status;
    std::optional<SaveStatus> got;
    SavedGames::Commit(o.slot, {}, B(data), [&](SaveStatus s, const SlotMetadata&) { got = s; });
    Settle();
    return got.value_or(SaveStatus::IoError);
  }
  // As in Write, a refused open ends the call early, with empty data beside the status. IoError
  // also stands for a read that was never answered.
  std::pair<SaveStatus, std::string> Read(const std::string& name) {
    Opened o = Open(name);
    if (o.status != SaveStatus::Success) return {o.status, ""};
    std::optional<std::pair<SaveStatus, std::string>> got;
    SavedGames::Read(o.slot, [&](SaveStatus s, const Bytes& b) { got = std::make_pair(s, S(b)); });
    Settle();
    return got.value_or(std::make_pair(SaveStatus::IoError, std::string()));
  }
  // The raw record as it lies on disk, past the kit. A missing file gives an empty string.
  std::string SlotText() {
    std::ifstream in(SavedGames::SlotPath(cloud, "SaveData"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The folder has to exist first, because a file stream does not create one. The stream is a
  // temporary, so the text is flushed and closed at the end of the statement, before the next Open
  // or Read looks at it.
  void SetSlotText(const std::string& text) {
    fs::create_directories(cloud);
    std::ofstream(SavedGames::SlotPath(cloud, "SaveData"), std::ios::binary) << text;
  }
  fs::path root;
  std::string cloud;
};

TEST_F(SavedGamesTest, AWrittenSlotReadsBackInAnotherInstallationOnTheSameFolder) {
  ASSERT_EQ(Write("SaveData", "{\"_presentLevel\":3}"), SaveStatus::Success);
  // Another installation: its own data folder, the same cloud folder.
  SavedGames::Reset();
  engine::DataFolder::Set((root / "other-data").string());
  SavedGames::SetFolder(cloud);
  SavedGames::SetActive(true);
  auto [status, data] = Read("SaveData");
  // Put back before the checks, because this fixture's TearDown does not touch the data folder and
  // the value would carry over into later tests.
  engine::DataFolder::Set("");
  EXPECT_EQ(status, SaveStatus::Success);
  EXPECT_EQ(data, "{\"_presentLevel\":3}");
  // The file lives in the cloud folder, and no temporary file stays.
  int files = 0;
  for (const auto& e : fs::directory_iterator(cloud)) {
    ++files;
    EXPECT_EQ(e.path().filename(), "SaveData.slot");
  }
  EXPECT_EQ(files, 1);
}

// Success with no data is the answer for a slot that has no file, so a caller cannot tell a first
// run by the status alone.
TEST_F(SavedGamesTest, ANeverWrittenSlotOpensAndReadsEmpty) {
  auto [status, data] = Read("SaveData");
  EXPECT_EQ(status, SaveStatus::Success);
  EXPECT_EQ(data, "");
}

TEST_F(SavedGamesTest, TheDefaultFolderIsCloudInTheDataFolder) {
  SavedGames::SetFolder("");
  engine::DataFolder::Set("/tmp/some-data");
  // The data folder was changed after SetFolder, so the default has to be worked out when Folder
  // is called.
  EXPECT_EQ(SavedGames::Folder(), "/tmp/some-data/cloud");
  engine::DataFolder::Set("");
}

TEST_F(SavedGamesTest, RefusalsComeAsAnswersAndTouchNoFile) {
  struct Case {
    const char* name;
    std::string slot;
    bool active;
    bool online;
    SaveStatus status;
  };
  // Each row spoils one condition and leaves the others good, so the status shows which check
  // refused.
  const Case cases[] = {
      {"signed out", "SaveData", false, true, SaveStatus::NotActive},
      {"offline", "SaveData", true, false, SaveStatus::NetworkError},
      {"path in the name", "../SaveData", true, true, SaveStatus::BadName},
      {"slash", "a/b", true, true, SaveStatus::BadName},
      {"empty name", "", true, true, SaveStatus::BadName},
      {"name too long", std::string(65, 'a'), true, true, SaveStatus::BadName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGames::SetActive(c.active);
    engine::Device::SetNetworkReachable(c.online);
    EXPECT_EQ(Open(c.slot).status, c.status);
    EXPECT_FALSE(fs::exists(cloud));
    // From the cloud folder the name "../SaveData" would lead to this path, one level up, so the
    // check shows that the name did not escape.
    EXPECT_FALSE(fs::exists(root / "SaveData.slot"));
  }
}

TEST_F(SavedGamesTest, ACommitNeedsAnOpenSlot) {
  SlotMetadata notOpened;
  // The name is a valid one, but the metadata was filled in by hand and did not come from Open.
  // Knowing the name is not enough to commit.
  notOpened.name = "SaveData";
  std::optional<SaveStatus> got;
  SavedGames::Commit(notOpened, {}, B("x"), [&](SaveStatus s, const SlotMetadata&) { got = s; });
  Settle();
  // An empty optional equals no status, so a commit that is never answered fails here too.
  EXPECT_EQ(got, SaveStatus::NotOpen);
  EXPECT_FALSE(fs::exists(SavedGames::SlotPath(cloud, "SaveData")));
}

TEST_F(SavedGamesTest, ADamagedSlotReadsAsAnErrorNotAsData) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  ASSERT_EQ(Write("SaveData", "{\"_gold\":900}"), SaveStatus::Success);
  const std::string good = SlotText();
  engine::Json j = engine::Json::parse(good);
  // Both helpers change a copy of the good record, so each case differs from it in one field and j
  // stays whole for the next.
  auto with = [&](const char* key, engine::Json value) {
    engine::Json k = j;
    k[key] = value;
    return k.dump();
  };
  auto without = [&](const char* key) {
    engine::Json k = j;
    k.erase(key);
    return k.dump();
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // The two checksum cases are mirror images: one keeps the data and replaces sha256, the other
  // replaces the data and keeps the old sha256. A format of zero counts as damage, while the
  // formats 2 and 7 in the tests below count as too new.
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"empty file", ""},
      {"not json", "hello"},
      {"a json list", "[1,2]"},
      {"other kit", with("kit", "someone-else")},
      {"no format", without("format")},
      {"format zero", with("format", 0)},
      {"checksum off", with("sha256", std::string(64, '0'))},
      {"data changed", with("data", "eyJfZ29sZCI6OTk5OX0=")},
      {"data not base64", with("data", "***")},
      {"no data", without("data")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlotText(c.text);
    auto [status, data] = Read("SaveData");
    EXPECT_EQ(status, SaveStatus::Damaged);
    EXPECT_EQ(data, "");
  }
  // A damaged slot still opens, so a save mends it.
  SetSlotText("hello");
  // Write returns the status of a refused open, so Success here also proves that the damaged file
  // could be opened.
  EXPECT_EQ(Write("SaveData", "{\"_gold\":5}"), SaveStatus::Success);
  EXPECT_EQ(Read("SaveData").second, "{\"_gold\":5}");
  EXPECT_TRUE(log.Has("not a slot record")) << log.Text();
}

TEST_F(SavedGamesTest, ASlotOfANewerClientNeitherOpensNorIsOverwritten) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  ASSERT_EQ(Write("SaveData", "{\"_gold\":900}"), SaveStatus::Success);
  engine::Json j = engine::Json::parse(SlotText());
  j["format"] = 2;
  SetSlotText(j.dump());
  EXPECT_EQ(Open("SaveData").status, SaveStatus::TooNew);
  // Write stops at the refused open here; the refusal by Commit itself is covered by the next
  // test.
  EXPECT_EQ(Write("SaveData", "{\"_gold\":1}"), SaveStatus::TooNew);
  EXPECT_EQ(engine::Json::parse(SlotText())["format"], 2);
  EXPECT_TRUE(log.Has("written by a newer version")) << log.Text();
}

TEST_F(SavedGamesTest, ASlotMadeNewerAfterTheOpenIsNotOverwritten) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  ASSERT_EQ(Write("SaveData", "{\"_gold\":900}"), SaveStatus::Success);
  Opened o = Open("SaveData");
  ASSERT_EQ(o.status, SaveStatus::Success);
  engine::Json j = engine::Json::parse(SlotText());
  j["format"] = 7;
  SetSlotText(j.dump());
  std::optional<SaveStatus> got;
  // Commit is called directly with the slot opened earlier, since Write would open again and be
  // refused there. TooNew therefore means that Commit looks at the file again before replacing it.
  SavedGames::Commit(o.slot, {}, B("{}"), [&](SaveStatus s, const SlotMetadata&) { got = s; });
  Settle();
  EXPECT_EQ(got, SaveStatus::TooNew);
  EXPECT_EQ(engine::Json::parse(SlotText())["format"], 7);
  EXPECT_TRUE(log.Has("written by a newer version")) << log.Text();
}

TEST_F(SavedGamesTest, TheMetadataUpdateKeepsWhatItDoesNotName) {
  Opened o = Open("SaveData");
  MetadataUpdate update;
  update.description = "stage 12";
  update.playedMillis = 4000;
  std::optional<SlotMetadata> written;
  SavedGames::Commit(o.slot, update, B("a"), [&](SaveStatus, const SlotMetadata& m) { written = m; });
  Settle();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->description, "stage 12");
  // Opened afresh, so the values checked come from the stored record and the second commit starts
  // from them.
  o = Open("SaveData");
  EXPECT_EQ(o.slot.description, "stage 12");
  EXPECT_EQ(o.slot.playedMillis, 4000);
  EXPECT_GT(o.slot.modifiedSeconds, 0);
  // The empty update names no field, so the description from the first commit has to survive while
  // the data changes from "a" to "b".
  SavedGames::Commit(o.slot, {}, B("b"), [&](SaveStatus, const SlotMetadata& m) { written = m; });
  Settle();
  EXPECT_EQ(Open("SaveData").slot.description, "stage 12");
  EXPECT_EQ(Read("SaveData").second, "b");
}

TEST_F(SavedGamesTest, AnUnwritableFolderFailsTheCommit) {
  testsupport::CapturedLog log;  // the refusals are logged as warnings
  fs::create_directories(root / "blocked");
  // A file where the folder should be.
  std::ofstream(root / "blocked" / "cloud") << "x";
  SavedGames::SetFolder((root / "blocked" / "cloud").string());
  Opened o = Open("SaveData");
  std::optional<SaveStatus> got;
  SavedGames::Commit(o.slot, {}, B("a"), [&](SaveStatus s, const SlotMetadata&) { got = s; });
  Settle();
  // The answer is IoError and not NotOpen, so the slot did count as open although its folder
  // cannot be made. The trouble shows only when something is written.
  EXPECT_EQ(got, SaveStatus::IoError);
  EXPECT_TRUE(log.Has("cannot make the cloud folder")) << log.Text();
}

// A process killed at any moment of a save leaves the old slot or the new
// one, never a broken one.
TEST_F(SavedGamesTest, AKillDuringASaveLeavesAReadableSlot) {
  // Each value repeats a single letter, so a mixture or a cut shows up in a plain comparison. The
  // size stretches each write, which gives the kill a better chance of landing inside one.
  const std::string a(600000, 'a'), b(600000, 'b');
  SlotMetadata slot;
  slot.name = "SaveData";
  // A complete slot exists before the first round, so a child killed before it finishes any write
  // still leaves something readable.
  ASSERT_EQ(SavedGames::WriteSlotFile(cloud, slot, B(a)), SaveStatus::Success);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test runner. It writes b
      // for even i and a for odd i.
      for (int i = 0;; ++i) SavedGames::WriteSlotFile(cloud, slot, B(i % 2 ? a : b));
    }
    // The delay grows from 5 ms in round 0 to 54 ms in round 7, so the kills fall at different
    // points of the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so nothing changes the file while it is read below.
    waitpid(child, &status, 0);
    SlotFile file = SavedGames::ReadSlotFile(cloud, "SaveData");
    ASSERT_EQ(file.status, SaveStatus::Success) << file.error;
    std::string data = S(file.data);
    EXPECT_TRUE(data == a || data == b);
  }
}

}  // namespace
}  // namespace platform::saves
