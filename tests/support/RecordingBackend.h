#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

namespace testsupport {

// A render back end that draws nothing and keeps every command it was given.
class RecordingBackend : public engine::RenderBackend {
 public:
  struct ClipCall {
    bool push = true;
    float x = 0, y = 0, w = 0, h = 0;
  };

  RecordingBackend(int pixelWidth = 750, int pixelHeight = 1334) : width_(pixelWidth), height_(pixelHeight) {}

  void SetPixelSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetNativeSize(const std::string& picture, engine::Vec2 size) { nativeSizes_[picture] = size; }
  void QueueEvent(const engine::BackendEvent& e) { pending_.push_back(e); }
  // Acts as a window that still shows its last frame, and (when `areas`)
  // keeps its pixels so that frames may repaint only some areas.
  void SetKeepsFrames(bool shows, bool areas) {
    showsLast_ = shows;
    areas_ = areas;
  }
  // The areas of the last frame begun with BeginFrameAreas; empty after a whole frame.
  const std::vector<engine::PixelRect>& LastAreas() const { return lastAreas_; }

  const std::vector<engine::ImageDrawCommand>& Images() const { return images_; }
  const std::vector<engine::TextDrawCommand>& Texts() const { return texts_; }
  const std::vector<ClipCall>& Clips() const { return clips_; }
  // Every draw and clip call in order: "image <picture>", "text <text>", "push", "pop".
  const std::vector<std::string>& Calls() const { return calls_; }
  int FramesBegun() const { return framesBegun_; }
  int FramesEnded() const { return framesEnded_; }
  // Forgets what was drawn so far.
  void ClearRecord();

  bool Open(const engine::BackendOptions&) override { return true; }
  void Close() override {}
  void PollEvents(std::vector<engine::BackendEvent>& out) override;
  int PixelWidth() const override { return width_; }
  int PixelHeight() const override { return height_; }
  void BeginFrame(engine::Color) override {
    ++framesBegun_;
    lastAreas_.clear();
  }
  bool ShowsLastFrame() const override { return showsLast_; }
  bool CanRedrawAreas() const override { return areas_; }
  void BeginFrameAreas(engine::Color, const std::vector<engine::PixelRect>& areas) override {
    ++framesBegun_;
    lastAreas_ = areas;
  }
  void DrawImage(const engine::ImageDrawCommand& cmd) override;
  void DrawText(const engine::TextDrawCommand& cmd) override;
  void PushClip(float x, float y, float w, float h) override;
  void PopClip() override;
  void EndFrame() override { ++framesEnded_; }
  bool SaveScreenshot(const std::string&) override { return false; }
  std::optional<engine::Vec2> PictureNativeSize(const std::string& picture) override;
  // Half the font size per byte: enough for layout code to see text grow.
  engine::Vec2 MeasureText(const std::string& text, float fontPixels, bool, const std::string&) override {
    return {static_cast<float>(text.size()) * fontPixels * 0.5f, fontPixels};
  }

 private:
  int width_, height_;
  std::map<std::string, engine::Vec2> nativeSizes_;
  std::vector<engine::BackendEvent> pending_;
  std::vector<engine::ImageDrawCommand> images_;
  std::vector<engine::TextDrawCommand> texts_;
  std::vector<ClipCall> clips_;
  std::vector<std::string> calls_;
  int framesBegun_ = 0;
  int framesEnded_ = 0;
  bool showsLast_ = false, areas_ = false;
  std::vector<engine::PixelRect> lastAreas_;
};

}  // namespace testsupport
