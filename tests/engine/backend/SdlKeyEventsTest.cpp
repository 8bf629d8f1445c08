/*
 * Pushes made-up key presses and typed text into SDL's own event queue and checks what a headless
 * back end makes of them. The queue is the sole link between the two sides: the back end is opened
 * and polled once to empty it, then the events are pushed, and one more poll translates them. The
 * results are held against a table in the order of pushing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/backend/Backend.h"

namespace engine {
namespace {

// Keys and typed text as text fields and the editor's shortcuts get them.
TEST(SdlKeyEventsTest, TranslatesKeysWithTheirModifiersAndTypedText) {
  std::unique_ptr<RenderBackend> backend = CreateSdlRenderBackend();
  BackendOptions options;
  options.headless = true;
  options.windowWidth = 64;
  options.windowHeight = 64;
  ASSERT_TRUE(backend->Open(options));
  std::vector<BackendEvent> events;
  // Whatever SDL queued while starting is taken out here, as one stray event would shift the
  // row-by-row comparison at the end.
  backend->PollEvents(events);
  events.clear();

  auto key = [](SDL_Keycode sym, Uint16 mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  key(SDLK_z, KMOD_LCTRL);
  key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
  key(SDLK_3, KMOD_NONE);
  key(SDLK_KP_7, KMOD_NONE);
  key(SDLK_BACKSPACE, KMOD_NONE);
  key(SDLK_RETURN, KMOD_NONE);
  key(SDLK_F5, KMOD_NONE);  // not a key we use: dropped
  SDL_Event text;
  SDL_zero(text);
  text.type = SDL_TEXTINPUT;
  // A digit and then one three-byte UTF-8 character: both must come back in a single Text event
  // with their bytes unchanged.
  std::strcpy(text.text.text, "4\xed\x95\x9c");
  ASSERT_EQ(SDL_PushEvent(&text), 1);
  backend->PollEvents(events);

  // The number row and the keypad both report the digit's character, Backspace reports 8 and Enter
  // 13. F5 has no row, so reporting it would break the size check.
  struct Want {
    BackendEventType type;
    int key;
    bool ctrl, shift;
    const char* text;
  } want[] = {
      {BackendEventType::Key, 'z', true, false, ""}, {BackendEventType::Key, 'z', true, true, ""},
      {BackendEventType::Key, '3', false, false, ""}, {BackendEventType::Key, '7', false, false, ""},
      {BackendEventType::Key, 8, false, false, ""},   {BackendEventType::Key, 13, false, false, ""},
      {BackendEventType::Text, 0, false, false, "4\xed\x95\x9c"},
  };
  // Playing keys (digits, Enter) also come as KeyDown; only the text-field events count here.
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const engine::BackendEvent& e) {
                                return e.type != BackendEventType::Key && e.type != BackendEventType::Text;
                              }),
               events.end());
  // This has to stop the test on a mismatch, since the loop indexes want by the number of events
  // received.
  ASSERT_EQ(events.size(), std::size(want));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, want[i].type);
    EXPECT_EQ(events[i].key, want[i].key);
    EXPECT_EQ(events[i].ctrl, want[i].ctrl);
    EXPECT_EQ(events[i].shift, want[i].shift);
    EXPECT_EQ(events[i].text, want[i].text);
  }
  backend->Close();
}

}  // namespace
}  // namespace engine
