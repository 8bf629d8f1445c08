/*
 * Checks that the window's size, place and fullscreen state survive being written to window.json
 * and read back. Each test works in a folder of its own, into which WriteFile puts hand-made
 * files. ReadWindowMemory has three outcomes that callers must keep apart: a placement, nothing
 * with an empty error when there is no file, and nothing with a reason when the file cannot be
 * used.
 */
#include "game/app/WindowMemory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

class WindowMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "window-memory-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X characters in place, so
    // pattern must be a writable string and is the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the next line reads it.
  void WriteFile(const std::string& text) { std::ofstream(dir_ / "window.json") << text; }

  fs::path dir_;
};

TEST_F(WindowMemoryTest, ReadsWhatItWroteAndNothingWithoutAFile) {
  std::string error;
  EXPECT_FALSE(ReadWindowMemory(dir_.string(), &error));
  EXPECT_EQ(error, "") << "no file is no fault";

  engine::WindowPlacement p;
  p.width = 1280;
  p.height = 720;
  p.hasPosition = true;
  p.x = -40;  // a screen left of the main one
  p.y = 60;
  p.fullscreen = true;
  // Neither "new" nor "folder" exists yet, so the writer has to create the whole path.
  ASSERT_TRUE(WriteWindowMemory((dir_ / "new" / "folder").string(), p, &error)) << error;
  auto read = ReadWindowMemory((dir_ / "new" / "folder").string(), &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->width, 1280);
  EXPECT_EQ(read->height, 720);
  EXPECT_TRUE(read->hasPosition);
  EXPECT_EQ(read->x, -40);
  EXPECT_EQ(read->y, 60);
  EXPECT_TRUE(read->fullscreen);
  EXPECT_FALSE(fs::exists(dir_ / "new" / "folder" / "window.json.new")) << "the side file is renamed away";
}

TEST_F(WindowMemoryTest, FilesThatCannotBeUsedAreIgnoredWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;  // empty: read fine
    int width, height;
    bool hasPosition, fullscreen;
  };
  // Width and height have inclusive limits: 200 and 16384 are read, while 199 and 16385 are
  // refused.
  const Case cases[] = {
      {R"({"width":450,"height":800})", "", 450, 800, false, false},
      {R"({"width":450,"height":800,"x":10})", "", 450, 800, false, false},  // half a place is none
      {R"({"width":200,"height":16384,"x":0,"y":0,"fullscreen":false})", "", 200, 16384, true, false},
      {R"({"width":199,"height":800})", "size 199x800 is not usable", 0, 0, false, false},
      {R"({"width":450,"height":16385})", "size 450x16385 is not usable", 0, 0, false, false},
      {R"({"width":450.5,"height":800})", "no whole width and height", 0, 0, false, false},
      {R"({"width":"450","height":800})", "no whole width and height", 0, 0, false, false},
      {R"({"height":800})", "no whole width and height", 0, 0, false, false},
      {R"({"width":450,"height":800,"fullscreen":1})", "fullscreen is not true or false", 0, 0, false, false},
      {R"([450,800])", "not a JSON object", 0, 0, false, false},
      {R"({"width":450,)", "not JSON", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(c.text);
    std::string error;
    auto read = ReadWindowMemory(dir_.string(), &error);
    // An empty reason marks a row that must be read; its numbers are compared only then, so the
    // zeros in the other rows mean nothing.
    if (*c.reason == 0) {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(read->width, c.width);
      EXPECT_EQ(read->height, c.height);
      EXPECT_EQ(read->hasPosition, c.hasPosition);
      EXPECT_EQ(read->fullscreen, c.fullscreen);
    } else {
      EXPECT_FALSE(read);
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
      // The error has to name the file, so that a user knows which one to mend or delete.
      EXPECT_NE(error.find("window.json"), std::string::npos) << error;
    }
  }
}

TEST_F(WindowMemoryTest, AnUnwritableFolderIsReportedNotHidden) {
  WriteFile("x");
  std::string error;
  // A file where the folder should be.
  EXPECT_FALSE(WriteWindowMemory((dir_ / "window.json").string(), {}, &error));
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace game
