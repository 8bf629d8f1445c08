/*
 * Checks how asset names become files: the content folder is joined to the name, extensions are
 * tried in turn, and names that leave the folder are refused. The fixture builds a scratch tree
 * whose "content" folder is the root for lookups, leaving room beside it for files that must stay
 * out of reach. The content folder is a process-wide setting, so it is saved and put back around
 * each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/util/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// A content folder of its own in the temporary directory.
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Resources::ContentDir();
    root_ = fs::temp_directory_path() /
            ("paddlenova-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended early may have left under the same name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "content" / "MapData");
    Resources::SetContentDir((root_ / "content").string());
  }
  void TearDown() override {
    Resources::SetContentDir(saved_);
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  void Write(const fs::path& relative, const std::string& text) {
    fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    // Binary mode stops newline translation, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path root_;
  std::string saved_;
};

TEST_F(ResourcesTest, TriesThePathThenJsonThenTxt) {
  Write("content/MapData/0001.json", "{\"stage\":1}");
  Write("content/notes.txt", "plain");
  Write("content/both", "bare");
  Write("content/both.json", "json");
  EXPECT_EQ(Resources::LoadText("MapData/0001"), "{\"stage\":1}");
  EXPECT_EQ(Resources::LoadText("MapData/0001.json"), "{\"stage\":1}");
  EXPECT_EQ(Resources::LoadText("notes"), "plain");
  // The bare file wins although both.json exists too.
  EXPECT_EQ(Resources::LoadText("both"), "bare");
}

TEST_F(ResourcesTest, KeepsTheBytesAsTheyAre) {
  // The length is given because the text holds a NUL, where a plain C string would end: 19 bytes
  // of lines, 3 of byte order mark, the NUL and "tail" make 27.
  std::string text("line one\r\nline two\n\xef\xbb\xbf\0tail", 27);
  Write("content/raw.txt", text);
  EXPECT_EQ(Resources::LoadText("raw.txt"), text);
  Write("content/empty.json", "");
  EXPECT_EQ(Resources::LoadText("empty"), "");  // present but empty is not missing
}

TEST_F(ResourcesTest, MissingAssetsAndFoldersGiveNothing) {
  EXPECT_FALSE(Resources::LoadText("MapData/0499").has_value());
  EXPECT_FALSE(Resources::LoadText("MapData").has_value());  // a folder is not an asset
  EXPECT_FALSE(Resources::LoadText("").has_value());
}

TEST_F(ResourcesTest, PathsThatClimbOutOrAreAbsoluteAreRefused) {
  // This file really exists just outside the content folder, so a refusal below cannot be put down
  // to a missing file.
  Write("secret.json", "outside");
  Write("content/MapData/inside.json", "inside");
  EXPECT_FALSE(Resources::LoadText("../secret").has_value());
  EXPECT_FALSE(Resources::LoadText("MapData/../../secret").has_value());
  // This path would end up inside the content folder again, but a ".." is refused all the same,
  // while the leading "./" below is accepted.
  EXPECT_FALSE(Resources::LoadText("MapData/../MapData/inside").has_value());
  EXPECT_FALSE(Resources::LoadText((root_ / "secret.json").string()).has_value());
  EXPECT_EQ(Resources::LoadText("./MapData/inside"), "inside");
}

TEST_F(ResourcesTest, PathOfJoinsTheContentFolder) {
  // The asset does not exist; the path is joined without looking for it.
  EXPECT_EQ(fs::path(Resources::PathOf("art/ball.svg")), root_ / "content" / "art" / "ball.svg");
}

TEST_F(ResourcesTest, FindsTheContentFolderBesideOrAboveTheProgram) {
  fs::create_directories(root_ / "bin");
  Write("bin/paddlenova", "");
  // There is no content folder in bin, so the search has to go up to the one SetUp made.
  EXPECT_EQ(fs::path(Resources::FindContentDir((root_ / "bin" / "paddlenova").string())), root_ / "content");

  fs::create_directories(root_ / "flat" / "content" / "art");
  Write("flat/paddlenova", "");
  // Here both flat/content and the outer content folder exist, and the nearer one must win.
  EXPECT_EQ(fs::path(Resources::FindContentDir((root_ / "flat" / "paddlenova").string())),
            root_ / "flat" / "content");
}

}  // namespace
