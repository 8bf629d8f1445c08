/*
 * Stores a copy of each draw and clip call and adds a short line to one shared list, which keeps
 * the order across the different kinds.
 */
#include "tests/support/RecordingBackend.h"

namespace testsupport {

// Queued events, native sizes, frame counts and the last areas stay as they were.
void RecordingBackend::ClearRecord() {
  images_.clear();
  texts_.clear();
  clips_.clear();
  calls_.clear();
}

void RecordingBackend::DrawImage(const engine::ImageDrawCommand& cmd) {
  images_.push_back(cmd);
  calls_.push_back("image " + cmd.picture);
}

void RecordingBackend::DrawText(const engine::TextDrawCommand& cmd) {
  texts_.push_back(cmd);
  calls_.push_back("text " + cmd.text);
}

void RecordingBackend::PushClip(float x, float y, float w, float h) {
  clips_.push_back({true, x, y, w, h});
  calls_.push_back("push");
}

void RecordingBackend::PopClip() {
  // The position and size keep their default of 0.
  clips_.push_back({false});
  calls_.push_back("pop");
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
