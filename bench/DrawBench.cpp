// What a frame costs to draw: the game's scenes drawn by the SDL back end
// off-screen (its software renderer, the same code that draws a window with
// SDL_RENDER_DRIVER=software), with the draws and the pixels they cover per
// frame as counters.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/app/AutoPlayer.h"
#include "game/app/GameApp.h"

namespace {

// Forwards to the real back end and counts what a frame asks of it.
class CountingBackend final : public engine::RenderBackend {
 public:
  explicit CountingBackend(std::unique_ptr<engine::RenderBackend> inner) : inner_(std::move(inner)) {}
  bool Open(const engine::BackendOptions& o) override { return inner_->Open(o); }
  void Close() override { inner_->Close(); }
  void PollEvents(std::vector<engine::BackendEvent>& out) override { inner_->PollEvents(out); }
  int PixelWidth() const override { return inner_->PixelWidth(); }
  int PixelHeight() const override { return inner_->PixelHeight(); }
  void BeginFrame(engine::Color clear) override {
    images = texts = 0;
    pixels = 0;
    inner_->BeginFrame(clear);
  }
  void DrawImage(const engine::ImageDrawCommand& cmd) override {
    ++images;
    pixels += double(cmd.width < 0 ? -cmd.width : cmd.width) * double(cmd.height < 0 ? -cmd.height : cmd.height);
    inner_->DrawImage(cmd);
  }
  void DrawText(const engine::TextDrawCommand& cmd) override {
    ++texts;
    inner_->DrawText(cmd);
  }
  void PushClip(float x, float y, float w, float h) override { inner_->PushClip(x, y, w, h); }
  void PopClip() override { inner_->PopClip(); }
  void EndFrame() override { inner_->EndFrame(); }
  bool SaveScreenshot(const std::string& path) override { return inner_->SaveScreenshot(path); }
  std::optional<engine::Vec2> PictureNativeSize(const std::string& picture) override {
    return inner_->PictureNativeSize(picture);
  }
  engine::Vec2 MeasureText(const std::string& text, float fontPixels, bool bold,
                           const std::string& language) override {
    return inner_->MeasureText(text, fontPixels, bold, language);
  }

  int images = 0, texts = 0;
  double pixels = 0;

 private:
  std::unique_ptr<engine::RenderBackend> inner_;
};

// A run of the game on a 480x853 phone screen, `seconds` into it: stage
// `stage` with the built-in player, or the boot up to the title when 0.
struct Run {
  CountingBackend backend{engine::CreateSdlRenderBackend()};
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::World> world;

  Run(int stage, float seconds) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::string content = PADDLENOVA_SOURCE_CONTENT_DIR;
    engine::Resources::SetContentDir(content);
    auto data = std::filesystem::temp_directory_path() / ("paddlenova-bench-draw-" + std::to_string(stage));
    std::filesystem::remove_all(data);
    engine::DataFolder::Set(data.string());
    engine::Random::Seed(1);
    engine::BackendOptions options;
    options.headless = true;
    options.windowWidth = 480;
    options.windowHeight = 853;
    options.contentDir = content;
    backend.Open(options);
    renderer = std::make_unique<engine::Renderer>(backend);
    engine::Vec2 screen{480, 853};
    engine::Device::SetScreen(screen, {0, 0, screen.x, screen.y});
    world = std::make_unique<engine::World>();
    game::SetUpGameWorld(*world, stage);
    if (stage > 0) game::AutoPlayer::Create(*world);
    for (int frame = 0; frame < int(seconds * 60); ++frame) world->Tick(1.0f / 60);
  }
  ~Run() {
    world.reset();
    renderer.reset();
    backend.Close();
  }
  void Draw() { renderer->Draw(*world, engine::Color::Hex(0x0b0d1a)); }
  void Report(benchmark::State& state) {
    state.counters["images"] = backend.images;
    state.counters["texts"] = backend.texts;
    state.counters["screens_covered"] = backend.pixels / (480.0 * 853.0);
  }
};

void DrawOnly(benchmark::State& state, int stage, float seconds) {
  Run run(stage, seconds);
  for (auto _ : state) run.Draw();
  run.Report(state);
}

// Play goes on between draws: what changes each frame is drawn anew.
void PlayAndDraw(benchmark::State& state, int stage, float seconds) {
  Run run(stage, seconds);
  for (auto _ : state) {
    run.world->Tick(1.0f / 60);
    run.Draw();
  }
  run.Report(state);
}

void BM_DrawTitle(benchmark::State& state) { DrawOnly(state, 0, 6); }
BENCHMARK(BM_DrawTitle)->Unit(benchmark::kMicrosecond);
void BM_DrawStage380(benchmark::State& state) { DrawOnly(state, 380, 8); }
BENCHMARK(BM_DrawStage380)->Unit(benchmark::kMicrosecond);
void BM_PlayAndDrawStage380(benchmark::State& state) { PlayAndDraw(state, 380, 8); }
BENCHMARK(BM_PlayAndDrawStage380)->Unit(benchmark::kMicrosecond);
void BM_PlayAndDrawBossStage500(benchmark::State& state) { PlayAndDraw(state, 500, 8); }
BENCHMARK(BM_PlayAndDrawBossStage500)->Unit(benchmark::kMicrosecond);

}  // namespace
