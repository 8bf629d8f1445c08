/*
 * Covers reading stage data from the content folder and writing it back as numbered files. Loading
 * takes a path without extension and gives an empty result, with a reason, when the file is absent
 * or malformed. Saving resolves against the working directory, so those tests move into the
 * content folder for the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/stage/ResourceLoader.h"
#include "game/stage/StageData.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {
namespace {

using ResourceLoaderTest = StageFixture;

// Binary mode keeps line ends untranslated, so the comparisons are byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ResourceLoaderTest, LoadsTheResourceByNameWithoutItsExtension) {
  WriteStage(7, "{\"MapSize\":4,\"MissionData\":[3002]}");
  auto data = ResourceLoader<MapData>::LoadResource("MapData/0007");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->MapSize, 4);
  EXPECT_EQ(data->MissionData, std::vector<int>{3002});
}

TEST_F(ResourceLoaderTest, MissingAndMalformedResourcesAreEmptyWithAReason) {
  std::string error;
  EXPECT_FALSE(ResourceLoader<MapData>::LoadResource("MapData/0042", &error));
  EXPECT_EQ(error, "no such resource");

  WriteStage(8, "{\"MapSize\":");
  error.clear();
  EXPECT_FALSE(ResourceLoader<MapData>::LoadResource("MapData/0008", &error));
  EXPECT_NE(error.find("parse"), std::string::npos) << error;
}

TEST_F(ResourceLoaderTest, SaveMapInfoWritesTheNumberedFileInTheWorkingDirectory) {
  // The working directory belongs to the whole process. It is put back before the expectations so
  // that later tests do not inherit the change.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(content);
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // save. Being longer than the new text, it would leave a tail if the file were not truncated.
  std::ofstream(content / "0007.json") << "old contents that are longer\n";
  const bool saved = ResourceLoader<MapData>::SaveMapInfo("{\"MapSize\":1}", 7);
  const bool savedLarge = ResourceLoader<MapData>::SaveMapInfo("{}", 12345);
  std::filesystem::current_path(previous);

  EXPECT_TRUE(saved);
  EXPECT_TRUE(savedLarge);
  // Replaced whole; no byte-order mark and no final line end.
  EXPECT_EQ(ReadFile(content / "0007.json"), "{\"MapSize\":1}");
  EXPECT_EQ(ReadFile(content / "12345.json"), "{}");
}

TEST_F(ResourceLoaderTest, SaveMapInfoReportsAFileThatCannotBeWritten) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(content);
  std::filesystem::create_directory(content / "0009.json");  // a folder in the file's way
  const bool saved = ResourceLoader<MapData>::SaveMapInfo("{}", 9);
  std::filesystem::current_path(previous);

  EXPECT_FALSE(saved);
  EXPECT_NE(log.find("error: Cannot write stage file 0009.json"), std::string::npos) << log;
}

}  // namespace
}  // namespace game::stage_test
