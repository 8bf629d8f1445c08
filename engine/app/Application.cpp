#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/backend/web/audio/WebAudio.h"
#endif

#include "engine/app/FramePacer.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/util/Log.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// The page's back ends: canvas drawing and Web Audio.
Application::Application(ApplicationOptions options)
    : options_(std::move(options)), render_(CreateWebRenderBackend()), world_(std::make_unique<World>()) {
  audio_ = CreateWebAudioBackend(options_.contentDir);
}
#else
Application::Application(ApplicationOptions options)
    : options_(std::move(options)), render_(CreateSdlRenderBackend()), world_(std::make_unique<World>()) {
  audio_ = options_.headless ? CreateSilentAudioBackend() : CreateSdlAudioBackend(options_.contentDir);
}
#endif

Application::~Application() {
  // Objects go before the back ends their components may still talk to.
  world_->Clear();
  renderer_.reset();
  if (Audio::Backend() == audio_.get()) Audio::SetBackend(nullptr);
  if (open_) {
    audio_->Close();
    render_->Close();
  }
}

bool Application::Open() {
  BackendOptions b;
  b.headless = options_.headless;
  b.windowWidth = options_.windowWidth;
  b.windowHeight = options_.windowHeight;
  b.hasWindowPosition = options_.hasWindowPosition;
  b.windowX = options_.windowX;
  b.windowY = options_.windowY;
  b.fullscreen = options_.fullscreen;
  b.vsync = options_.vsync;
  b.contentDir = options_.contentDir;
  if (!render_->Open(b)) return false;
  // Without a device the back end itself carries on silently (and says so).
  audio_->Open();
  Audio::SetBackend(audio_.get());
  renderer_ = std::make_unique<Renderer>(*render_);
  // A window keeps what it shows, so an unchanged frame need not be drawn.
  renderer_->SetSkipUnchanged(!options_.headless);
  // The device settings start from the options; the game may change them.
  Device::SetVSync(options_.vsync);
  Device::SetTargetFrameRate(options_.targetFrameRate);
  vsyncAsked_ = options_.vsync;
  vsyncOn_ = !options_.headless && render_->SetVSync(options_.vsync);
  open_ = true;
  UpdateViewport();
  return true;
}

void Application::UpdateViewport() {
  ViewportMapping m = renderer_->Mapping();
  Vec2 screen{static_cast<float>(render_->PixelWidth()), static_cast<float>(render_->PixelHeight())};
  Device::SetScreen(screen, render_->SafeArea().value_or(Rect{0, 0, screen.x, screen.y}));
  world_->Events().SetViewport(m.X(), m.Y(), m.Width(), m.Height());
}

void Application::HandleEvents() {
  std::vector<BackendEvent> events;
  render_->PollEvents(events);
  EventSystem& input = world_->Events();
  for (const BackendEvent& e : events) {
    switch (e.type) {
      case BackendEventType::PointerDown:
        input.QueueWindowPointer(PointerAction::Down, e.position.x, e.position.y, e.pointerId);
        break;
      case BackendEventType::PointerMove:
        input.QueueWindowPointer(PointerAction::Move, e.position.x, e.position.y, e.pointerId);
        break;
      case BackendEventType::PointerUp:
        input.QueueWindowPointer(PointerAction::Up, e.position.x, e.position.y, e.pointerId);
        break;
      case BackendEventType::Wheel:
        input.QueueWindowPointer(PointerAction::Scroll, e.position.x, e.position.y, e.pointerId, e.wheel);
        break;
      case BackendEventType::Back:
        input.QueueBackKey();
        break;
      case BackendEventType::Quit:
        if (!closeGuard_ || closeGuard_()) quit_ = true;
        break;
      case BackendEventType::Resized:
        UpdateViewport();
        for (Object* root : world_->Roots()) root->ApplyLayout();
        break;
      case BackendEventType::FocusLost:
        input.ReleaseKeys();
        world_->NotifyApplicationPause(true);
        break;
      case BackendEventType::KeyDown:
      case BackendEventType::KeyUp:
        input.QueueKey(e.gameKey, e.type == BackendEventType::KeyDown, e.shift);
        break;
      case BackendEventType::StickMoved:
        input.SetStickAxis(e.axis);
        break;
      case BackendEventType::ToggleFullscreen:
        render_->SetFullscreen(!render_->Fullscreen());
        break;
      case BackendEventType::FocusGained:
        world_->NotifyApplicationPause(false);
        break;
      case BackendEventType::Key:
        input.QueueKey({e.key, e.ctrl, e.shift});
        break;
      case BackendEventType::Text:
        input.QueueText(e.text);
        break;
    }
  }
}

void Application::Frame(float delta, bool draw) {
  HandleEvents();
  world_->BeginFrame(delta);
  world_->RunPhysics();
  world_->RunUpdate();
  audio_->Update(delta);
  if (draw && renderer_) renderer_->Draw(*world_, options_.clearColor);
  world_->EndFrame();
  PreferenceStore::EndFrame();
}

void Application::FollowDeviceSettings() {
  if (Device::VSync() != vsyncAsked_) {
    vsyncAsked_ = Device::VSync();
    vsyncOn_ = render_->SetVSync(vsyncAsked_);
    LogInfo("frame loop: vsync ", vsyncAsked_ ? "asked" : "off", ", ",
            vsyncOn_ ? "paced by the display" : "paced by the game's own limiter");
  }
  pacer_->SetFrameRate(Device::TargetFrameRate());
}

bool Application::Run() {
#ifdef __EMSCRIPTEN__
  // The page runs a frame on each of the browser's animation frames; this
  // call does not return, and the caller's frame stays as it is.
  static Application* running = this;
  running = this;
  emscripten_set_main_loop(
      [] {
        static double last = emscripten_get_now();
        double now = emscripten_get_now();
        // A tab back from the background does not jump the game ahead.
        float delta = float(std::min(0.1, std::max(0.0, (now - last) / 1000.0)));
        last = now;
        running->Frame(delta, true);
      },
      0, 1);
  return true;
#endif
  using Clock = std::chrono::steady_clock;
  const float fixedDelta = 1.0f / 60.0f;
  auto last = Clock::now();
  // A window waits for its next frame like a phone does; headless and
  // fixed-step runs go as fast as the machine can.
  bool paced = !options_.headless && !options_.fixedStep;
  if (!pacer_) pacer_ = std::make_unique<FramePacer>();
  // Headless runs draw only what a screenshot needs: the last frame.
  bool drawEveryFrame = !options_.headless;
  while (!quit_) {
    float delta = fixedDelta;
    if (!options_.headless && !options_.fixedStep) {
      auto now = Clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    Frame(delta, drawEveryFrame);
    if (world_->QuitRequested()) break;
    if (stop_ && stop_()) break;
    if (options_.maxGameSeconds > 0 && world_->GetTime().GameTime() >= options_.maxGameSeconds) break;
    if (paced) {
      // With vsync the present has already waited, so this rarely sleeps;
      // without it (software renderer, or turned off) this is the cap.
      FollowDeviceSettings();
      pacer_->Pace();
    }
  }
  if (renderer_ && drawEveryFrame)
    LogInfo("frame loop: ", renderer_->SkippedFrames(), " unchanged frames not drawn again, ",
            renderer_->PartialFrames(), " repainted only where they changed");
  if (options_.screenshotPath.empty()) return true;
  // One more picture of the final state: a window keeps what it shows.
  if (renderer_) {
    if (drawEveryFrame) render_->CaptureNextFrame();
    renderer_->ForceNextDraw();
    renderer_->Draw(*world_, options_.clearColor);
  }
  if (!render_->SaveScreenshot(options_.screenshotPath)) {
    LogError("could not write the screenshot to ", options_.screenshotPath);
    return false;
  }
  return true;
}

}  // namespace engine
