#include "engine/app/Application.h"

#include <chrono>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/util/Log.h"

namespace engine {

Application::Application(ApplicationOptions options)
    : options_(std::move(options)), render_(CreateSdlRenderBackend()), world_(std::make_unique<World>()) {
  audio_ = options_.headless ? CreateSilentAudioBackend() : CreateSdlAudioBackend(options_.contentDir);
}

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
  b.vsync = options_.vsync;
  b.contentDir = options_.contentDir;
  if (!render_->Open(b)) return false;
  // Without a device the back end itself carries on silently (and says so).
  audio_->Open();
  Audio::SetBackend(audio_.get());
  renderer_ = std::make_unique<Renderer>(*render_);
  open_ = true;
  UpdateViewport();
  return true;
}

void Application::UpdateViewport() {
  ViewportMapping m = renderer_->Mapping();
  Vec2 screen{static_cast<float>(render_->PixelWidth()), static_cast<float>(render_->PixelHeight())};
  Device::SetScreen(screen, {0, 0, screen.x, screen.y});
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
        world_->NotifyApplicationPause(true);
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

bool Application::Run() {
  using Clock = std::chrono::steady_clock;
  const float fixedDelta = 1.0f / 60.0f;
  const auto framePeriod =
      std::chrono::duration<double>(1.0 / (options_.targetFrameRate > 0 ? options_.targetFrameRate : 60));
  auto last = Clock::now();
  // Headless runs draw only what a screenshot needs: the last frame.
  bool drawEveryFrame = !options_.headless;
  while (!quit_) {
    float delta = fixedDelta;
    if (!options_.headless) {
      auto now = Clock::now();
      delta = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    Frame(delta, drawEveryFrame);
    if (stop_ && stop_()) break;
    if (options_.maxGameSeconds > 0 && world_->GetTime().GameTime() >= options_.maxGameSeconds) break;
    if (!options_.headless && !options_.vsync) {
      auto spent = Clock::now() - last;
      if (spent < framePeriod) std::this_thread::sleep_for(framePeriod - spent);
    }
  }
  if (options_.screenshotPath.empty()) return true;
  if (!drawEveryFrame && renderer_) renderer_->Draw(*world_, options_.clearColor);
  if (!render_->SaveScreenshot(options_.screenshotPath)) {
    LogError("could not write the screenshot to ", options_.screenshotPath);
    return false;
  }
  return true;
}

}  // namespace engine
