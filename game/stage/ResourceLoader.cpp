/*
 * Writes one stage's text to a file named by its padded number and reports failure through both
 * the log and the return value.
 */
#include "game/stage/ResourceLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/util/Log.h"
#include "game/stage/StageData.h"

namespace game {

bool SaveStageText(const std::string& contents, int stageNum, const std::string& folder) {
  std::string name = FormatStageNumber(stageNum) + ".json";
  if (!folder.empty()) name = folder + "/" + name;
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) {
    engine::LogError("Cannot write stage file ", name, ": ", std::strerror(errno));
    return false;
  }
  // A full write count is not enough: buffered bytes may only reach the disk in fclose, so its
  // result counts too.
  bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // The file is closed whatever happened to the write.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) engine::LogError("Cannot write stage file ", name, ": the write failed");
  return ok;
}

}  // namespace game
