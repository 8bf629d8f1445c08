/*
 * Turns an editor board into stage JSON, picks the folder for it, and writes or reads it by stage
 * number. Saving and loading build the same file name from FormatStageNumber, so a stage is found
 * again when the load gets the folder it was saved in. Nothing is remembered between calls, and
 * the error pointer may be null.
 */
#include "game/editor/EditorStageFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/util/Json.h"
#include "game/stage/ResourceLoader.h"
#include "game/stage/StageFile.h"

namespace game {
namespace fs = std::filesystem;

std::string StageFileText(const StageData& stage) { return engine::ToJson(ToMapData(stage)); }

bool FolderWritable(const std::string& folder) {
  std::error_code ec;
  fs::path path(folder);
  // A missing folder is writable when its nearest existing parent is.
  while (!path.empty() && !fs::exists(path, ec)) {
    // A root is its own parent, so without this break the climb would not end if the root failed
    // the exists test.
    if (path == path.parent_path()) break;
    path = path.parent_path();
  }
  if (path.empty()) path = ".";
  return fs::is_directory(path, ec) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

EditorSaveTarget ChooseSaveTarget(bool wantContent, const std::string& contentDir, const std::string& dataDir) {
  const std::string packaged = (fs::path(contentDir) / "MapData").string();
  if (wantContent && !contentDir.empty() && FolderWritable(packaged)) return {packaged, true};
  return {(fs::path(dataDir) / "stages").string(), false};
}

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool SaveStageFile(const std::string& folder, int stageNumber, const std::string& text, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    if (error) *error = "cannot make the folder " + folder;
    return false;
  }
  const fs::path file = fs::path(folder) / (FormatStageNumber(stageNumber) + ".json");
  // Saving unchanged text makes no backup, so a repeated save does not push the older version out
  // of the .bak file.
  if (std::optional<std::string> old = ReadFile(file); old && *old != text) {
    fs::path backup = file;
    backup += ".bak";
    fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (error) *error = "cannot keep the previous file as " + backup.string() + ": " + ec.message();
      return false;
    }
  }
  if (!ResourceLoader<MapData>::SaveMapInfo(text, stageNumber, folder)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::optional<MapData> LoadEditorStage(int stageNumber, const std::string& savedFolder, std::string* error) {
  if (!savedFolder.empty()) {
    fs::path saved = fs::path(savedFolder) / (FormatStageNumber(stageNumber) + ".json");
    // A saved file that does not parse ends the load here; the packaged stage does not replace it.
    if (std::optional<std::string> text = ReadFile(saved)) return engine::FromJson<MapData>(*text, error);
  }
  std::string why;
  std::optional<MapData> data = ResourceLoader<MapData>::LoadResource(StageResourceName(stageNumber), &why);
  // A missing packaged stage leaves error untouched, so a caller can tell a new stage from a
  // broken one.
  if (!data && error && why != "no such resource") *error = why;
  return data;
}

}  // namespace game
