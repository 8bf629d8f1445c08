#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/util/Json.h"
#include "engine/util/Resources.h"

namespace game {

// Reads records from the packaged text resources and writes stage files.
template <typename T>
class ResourceLoader {
 public:
  // The record in the text resource `filename`, or empty when there is no such
  // resource, it is larger than `maxBytes` or its text does not parse;
  // `error` then says which.
  static std::optional<T> LoadResource(const std::string& filename, std::string* error = nullptr,
                                       std::size_t maxBytes = engine::Resources::kMaxTextBytes) {
    engine::BoundedFile file = engine::Resources::ReadText(filename, maxBytes);
    if (!file.Ok()) {
      if (error) *error = file.status == engine::BoundedFile::Status::Missing ? "no such resource" : file.reason;
      return std::nullopt;
    }
    return engine::FromJson<T>(file.text, error);
  }

  // Writes `contents` as NNNN.json into `folder` (the working directory when
  // empty; UTF-8, no byte-order mark, no final line end), replacing an
  // existing file. False, with the reason logged, when it cannot be written.
  static bool SaveMapInfo(const std::string& contents, int stageNum, const std::string& folder = "");
};

// Shared by every record type: the file writing does not depend on T.
bool SaveStageText(const std::string& contents, int stageNum, const std::string& folder = "");

template <typename T>
bool ResourceLoader<T>::SaveMapInfo(const std::string& contents, int stageNum, const std::string& folder) {
  return SaveStageText(contents, stageNum, folder);
}

}  // namespace game
