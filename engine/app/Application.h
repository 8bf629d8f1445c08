#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/World.h"

namespace engine {

class FramePacer;
class Renderer;

struct ApplicationOptions {
  bool headless = false;
  int windowWidth = 450;
  int windowHeight = 800;
  bool hasWindowPosition = false;
  int windowX = 0, windowY = 0;
  bool fullscreen = false;
  bool vsync = true;
  int targetFrameRate = 60;
  // A window advances a fixed 1/60 s per frame too, so that it replays a
  // headless run frame for frame.
  bool fixedStep = false;
  std::string contentDir;
  // Stop after this much game time; 0 runs until quit.
  double maxGameSeconds = 0;
  // Where the last frame goes as a PNG on exit; empty for none.
  std::string screenshotPath;
  Color clearColor = Color::Hex(0x0b0d1a);
};

// The frame loop: events, physics steps, updates, drawing, end of frame.
// A headless application advances a fixed 1/60 s per frame as fast as it can.
class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();

  // Opens the window (or the off-screen surface) and the audio device.
  bool Open();
  World& GetWorld() { return *world_; }
  RenderBackend& Backend() { return *render_; }
  AudioBackend& Audio() { return *audio_; }
  const ApplicationOptions& Options() const { return options_; }

  // Checked after every frame; true ends the loop.
  void SetStopCondition(std::function<bool()> condition) { stop_ = std::move(condition); }
  void RequestQuit() { quit_ = true; }
  // Asked when the window is closed: false keeps the program running (the
  // guard asks the user first and calls RequestQuit itself).
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

  // Runs frames until quit, the stop condition or the time limit. Returns
  // false when the screenshot could not be written.
  bool Run();
  // One frame of `delta` seconds (the loop's body; tests drive it directly).
  void Frame(float delta, bool draw);

 private:
  void HandleEvents();
  void UpdateViewport();
  void FollowDeviceSettings();

  ApplicationOptions options_;
  std::unique_ptr<RenderBackend> render_;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<FramePacer> pacer_;
  bool vsyncAsked_ = true, vsyncOn_ = false;
  std::function<bool()> stop_;
  bool quit_ = false;
  std::function<bool()> closeGuard_;
  bool open_ = false;
};

}  // namespace engine
