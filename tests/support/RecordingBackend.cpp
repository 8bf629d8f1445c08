#include "tests/support/RecordingBackend.h"

namespace testsupport {

void RecordingBackend::ClearRecord() {
  images_.clear();
  texts_.clear();
  clips_.clear();
}

void RecordingBackend::PollEvents(std::vector<engine::BackendEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

std::optional<engine::Vec2> RecordingBackend::PictureNativeSize(const std::string& picture) {
  auto it = nativeSizes_.find(picture);
  if (it == nativeSizes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace testsupport
