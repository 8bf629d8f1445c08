#pragma once

#include <optional>
#include <string>

#include "game/stage/StageData.h"

namespace game {

// The text of a stage file for an editor board: the game's own writer (the
// compact JSON of the stage record), so a saved file reads like a packaged one.
std::string StageFileText(const StageData& stage);

// Where the editor writes stage files: the content's MapData folder when the
// designer chose it and it is writable, otherwise stages/ in the data folder.
struct EditorSaveTarget {
  std::string folder;
  bool content = false;  // the packaged folder
};
EditorSaveTarget ChooseSaveTarget(bool wantContent, const std::string& contentDir, const std::string& dataDir);
// Whether a folder exists (or can be made) and takes a new file.
bool FolderWritable(const std::string& folder);

// Saves the text as NNNN.json in the folder, making the folder when needed.
// An existing file of other contents is kept first as NNNN.json.bak (the
// previous backup is replaced). False with the reason in `error`.
bool SaveStageFile(const std::string& folder, int stageNumber, const std::string& text, std::string* error);

// The stage the editor opens: the designer's saved file in `savedFolder`
// when there is one, else the packaged file. Empty when neither exists (a
// new stage) or the text does not parse (`error` says why).
std::optional<MapData> LoadEditorStage(int stageNumber, const std::string& savedFolder, std::string* error);

}  // namespace game
