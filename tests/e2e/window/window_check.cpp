// window_check CONTENT_DIR OUT_DIR
// Drives the SDL back end in a real window (the renderer comes from
// SDL_RENDER_DRIVER) through what a desktop does to it: a resize, a minimise
// and restore, fullscreen and back, lost render targets and a lost device.
// After each step it draws one test picture, keeps what the window showed as
// OUT_DIR/window_<step>.png and, headless at the same size, the same picture
// as OUT_DIR/headless_<step>.png; check_window.sh compares the pairs. It
// also checks that the first focus reports no leave and that a minimise
// reports one leave and one return. Needs a window manager, as players have:
// without one nothing minimises and fullscreen does not take.

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/Backend.h"

namespace {

using engine::BackendEvent;
using engine::BackendEventType;
using engine::RenderBackend;

// Pictures and text spread over the whole frame, placed by fractions of the
// frame so that every size shows the same picture.
void DrawTestPicture(RenderBackend& backend) {
  float w = float(backend.PixelWidth()), h = float(backend.PixelHeight());
  backend.BeginFrame(engine::Color::Hex(0x0b0d1a));
  auto image = [&](const char* picture, float x, float y, float fw, float fh) {
    engine::ImageDrawCommand cmd;
    cmd.picture = picture;
    cmd.center = {x * w, y * h};
    cmd.width = fw * w;
    cmd.height = fh * h;
    backend.DrawImage(cmd);
  };
  image("art/board_background.svg", 0.5f, 0.55f, 0.9f, 0.7f);
  image("art/header_background.svg", 0.5f, 0.08f, 1.0f, 0.14f);
  const char* blocks[] = {"art/blocks/move_blue_1.svg", "art/blocks/move_green_2.svg",
                          "art/blocks/move_grey_1.svg", "art/blocks/barricade.svg"};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col)
      image(blocks[(row + col) % 4], 0.15f + 0.14f * float(col), 0.25f + 0.06f * float(row), 0.13f, 0.05f);
  image("art/ball.svg", 0.5f, 0.7f, 0.06f, 0.06f * w / h);
  image("art/paddle.svg", 0.5f, 0.8f, 0.3f, 0.03f);
  image("art/coin.svg", 0.1f, 0.08f, 0.08f, 0.08f * w / h);
  engine::ImageDrawCommand solid;
  solid.center = {0.8f * w, 0.92f * h};
  solid.width = 0.3f * w;
  solid.height = 0.06f * h;
  solid.color = engine::Color::Hex(0x2e9bff);
  backend.DrawImage(solid);
  engine::TextDrawCommand text;
  text.text = "Paddle Nova";
  text.fontPixels = 0.05f * h;
  text.center = {0.5f * w, 0.5f * h};
  text.width = w;
  text.height = 0.1f * h;
  text.bold = true;
  text.color = engine::Color::Hex(0xffd060);
  text.outlinePixels = 2;
  backend.DrawText(text);
  backend.EndFrame();
}

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void PushEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// Lets the window system catch up and collects what the back end reports.
void Settle(RenderBackend& backend, std::vector<BackendEvent>& seen, int frames = 10) {
  for (int i = 0; i < frames; ++i) {
    backend.PollEvents(seen);
    DrawTestPicture(backend);
    SDL_Delay(20);
  }
}

int Count(const std::vector<BackendEvent>& events, BackendEventType type) {
  int n = 0;
  for (const BackendEvent& e : events) n += e.type == type ? 1 : 0;
  return n;
}

struct Step {
  std::string name;
  std::function<void()> act;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_check CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  std::string content = argv[1], out = argv[2];
  int failures = 0;
  auto fail = [&failures](const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    ++failures;
  };

  engine::BackendOptions options;
  options.windowWidth = 450;
  options.windowHeight = 800;
  options.vsync = false;
  options.contentDir = content;
  std::unique_ptr<RenderBackend> window = engine::CreateSdlRenderBackend();
  if (!window->Open(options)) {
    std::printf("FAIL: the window did not open\n");
    return 1;
  }

  std::vector<BackendEvent> seen;
  Settle(*window, seen);
  if (Count(seen, BackendEventType::FocusLost) || Count(seen, BackendEventType::FocusGained))
    fail("the window's first appearance was reported as leaving or returning");

  std::vector<Step> steps = {
      {"start", [] {}},
      {"resized", [] { SDL_SetWindowSize(TheWindow(), 600, 900); }},
      {"minimised_restored",
       [&] {
         seen.clear();
         SDL_MinimizeWindow(TheWindow());
         Settle(*window, seen);
         SDL_RestoreWindow(TheWindow());
         SDL_RaiseWindow(TheWindow());
       }},
      {"fullscreen", [] { SDL_SetWindowFullscreen(TheWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP); }},
      {"windowed", [] { SDL_SetWindowFullscreen(TheWindow(), 0); }},
      {"targets_reset", [] { PushEvent(SDL_RENDER_TARGETS_RESET); }},
      {"device_reset", [] { PushEvent(SDL_RENDER_DEVICE_RESET); }},
  };

  std::vector<std::pair<std::string, std::pair<int, int>>> shots;
  for (const Step& step : steps) {
    step.act();
    Settle(*window, seen);
    window->CaptureNextFrame();
    DrawTestPicture(*window);
    std::string path = out + "/window_" + step.name + ".png";
    if (!window->SaveScreenshot(path)) fail("no picture of the window after the step " + step.name);
    shots.push_back({step.name, {window->PixelWidth(), window->PixelHeight()}});
    if (step.name == "minimised_restored" &&
        (Count(seen, BackendEventType::FocusLost) != 1 || Count(seen, BackendEventType::FocusGained) != 1))
      fail("a minimise and restore gave " + std::to_string(Count(seen, BackendEventType::FocusLost)) +
           " leave and " + std::to_string(Count(seen, BackendEventType::FocusGained)) +
           " return reports, not one of each");
    std::printf("%s: %dx%d\n", step.name.c_str(), window->PixelWidth(), window->PixelHeight());
  }
  window->Close();

  // The same picture, headless, at each size the window had.
  for (const auto& [name, size] : shots) {
    std::unique_ptr<RenderBackend> headless = engine::CreateSdlRenderBackend();
    engine::BackendOptions h = options;
    h.headless = true;
    h.windowWidth = size.first;
    h.windowHeight = size.second;
    if (!headless->Open(h)) {
      fail("the headless surface did not open at " + std::to_string(size.first) + "x" +
           std::to_string(size.second));
      continue;
    }
    DrawTestPicture(*headless);
    if (!headless->SaveScreenshot(out + "/headless_" + name + ".png")) fail("no headless picture for " + name);
    headless->Close();
  }
  return failures ? 1 : 0;
}
