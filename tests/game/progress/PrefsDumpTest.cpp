/*
 * Checks the preference dump end to end: a real command line is parsed, the game's entry function
 * runs in-process, and its two output streams are captured and compared. The tests that concern
 * the store arrange the data folder first, then dump it, and compare the folder with its earlier
 * state, because a dump has to leave it as it was. Values written through the store need Reopen
 * before the dump, so that they are committed and the store is closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::progress_test {
namespace {

namespace fs = std::filesystem;
using Store = engine::PreferenceStore;
using testing::HasSubstr;
using testing::Not;

// The newline that ends the last line adds no empty entry, so the size equals the number of lines
// printed. Empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // directory_iterator would throw on a missing folder. A missing folder and an empty one both
  // give an empty map, so a test that cares about the difference must ask for existence itself.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

class PrefsDumpTest : public ProgressFixture {
 protected:
  // Runs `paddlenova --prefs-dump --data-dir <folder>`.
  int Dump(std::string* out, std::string* err) {
    // Named, because argv keeps a pointer into this string until parsing is done.
    const std::string dir = folder.string();
    const char* argv[] = {"paddlenova", "--prefs-dump", "--data-dir", dir.c_str()};
    std::string error;
    auto cl = ParseCommandLine(4, argv, &error);
    EXPECT_TRUE(cl) << error;
    // ASSERT_TRUE cannot be used in a function that returns int, hence the expectation plus an
    // early return. Nothing has been captured yet, and out and err stay untouched.
    if (!cl) return -1;
    EXPECT_TRUE(cl->prefsDump);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = RunGame(*cl);
    *out = testing::internal::GetCapturedStdout();
    *err = testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(PrefsDumpTest, OneLinePerKeyInSaveOrderThenTheStars) {
  {
    engine::World world;
    PlayerData* data = PlayerData::Create(world);
    data->LoadData();
    data->SetPresentLevel(12);
    data->SetItemFireBall(10);
    data->SetBoosterLife(-2);
    data->SetIsPlaySFX(false);
    data->SetLevelStartCount(1, 3);
    data->SetLevelStartCount(2, 1);
    data->SetLevelStartCount(3, 2);
  }
  EncryptedPlayerPrefs::DeleteKey("Gold");
  Store::SetInt("ItemFireBall", 99);         // edited outside the game
  Store::SetString("Star_Level2", "three");  // a star entry of the wrong kind
  Reopen();
  // Taken after Reopen, since the commit itself may change the files.
  const auto before = Snapshot(folder);

  std::string out, err;
  EXPECT_EQ(Dump(&out, &err), 0) << err;
  std::vector<std::string> lines = Lines(out);
  const std::vector<std::string> keys = PlayerData::SaveOrderKeys();
  // The three extra lines are the stars of levels 1 to 3. The assertion guards the indexing below.
  ASSERT_EQ(lines.size(), keys.size() + 3);
  // The key is the text before the first space: "PresentLevel 12 ok" gives "PresentLevel".
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(lines[i].substr(0, lines[i].find(' ')), keys[i]);
  EXPECT_EQ(lines[0], "PresentLevel 12 ok");
  EXPECT_EQ(lines[1], "Gold 0 missing");
  // The line shows 3, neither the 10 saved by the game nor the 99 written past the encrypted
  // layer.
  EXPECT_EQ(lines[3], "ItemFireBall 3 tampered");
  EXPECT_EQ(lines[7], "BoosterLife -2 ok");
  EXPECT_THAT(lines, testing::Contains("IsPlaySFX 0 ok"));
  EXPECT_THAT(lines, testing::Contains("IsPlayBGM 1 missing"));
  EXPECT_EQ(lines[keys.size()], "Star_Level1 3 ok");
  // The level was saved with 1 star, but the string that replaced it reads as 0. The entry still
  // keeps its line between its neighbours.
  EXPECT_EQ(lines[keys.size() + 1], "Star_Level2 0 tampered");
  EXPECT_EQ(lines[keys.size() + 2], "Star_Level3 2 ok");

  // Neither the private key nor a key string is ever shown.
  const TamperKeys keysInUse = TamperKeys::Defaults();
  EXPECT_THAT(out, Not(HasSubstr(keysInUse.privateKey)));
  for (const std::string& k : keysInUse.keys) EXPECT_THAT(out, Not(HasSubstr(k)));
  // And nothing changed.
  EXPECT_TRUE(Snapshot(folder) == before);
}

TEST_F(PrefsDumpTest, AnEmptyDataFolderIsAllDefaultsAndStaysAbsent) {
  std::string out, err;
  EXPECT_EQ(Dump(&out, &err), 0) << err;
  std::vector<std::string> lines = Lines(out);
  // With nothing stored there are no star lines, only the fixed keys.
  ASSERT_EQ(lines.size(), PlayerData::SaveOrderKeys().size());
  EXPECT_EQ(lines[2], "ItemBigBall 3 missing");
  EXPECT_THAT(lines, testing::Contains("IsPush 1 missing"));
  // The fixture creates only the root above this folder, so its presence would mean that the dump
  // had made it.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PrefsDumpTest, ADamagedStoreIsReportedAndLeftAlone) {
  fs::create_directories(folder);
  std::ofstream(folder / Store::FileName(), std::ios::binary) << std::string(3000, '\x42');
  const auto before = Snapshot(folder);
  std::string out, err;
  EXPECT_EQ(Dump(&out, &err), 1);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("cannot be read"));
  // Compared before the GetInt below, which opens the store and may change the folder.
  EXPECT_TRUE(Snapshot(folder) == before);
  // The game itself, afterwards, opens normally (and keeps the file aside).
  EXPECT_EQ(Store::GetInt("Gold", 5), 5);
  EXPECT_EQ(Store::CurrentBacking(), Store::Backing::File);
}

TEST_F(PrefsDumpTest, TheOptionIsInTheUsage) {
  EXPECT_THAT(UsageText(), HasSubstr("--prefs-dump"));
  const char* argv[] = {"paddlenova", "--stage", "2"};
  auto cl = ParseCommandLine(3, argv, nullptr);
  ASSERT_TRUE(cl);
  EXPECT_FALSE(cl->prefsDump);
}

}  // namespace
}  // namespace game::progress_test
