/*
 * Turns one browser key event into engine events appended to the caller's list. Back and
 * fullscreen keys are settled first and end the translation. Another key may give a playing-key
 * event and, when pressed, also an editing key and typed text, so pressing "a" yields three
 * events.
 */
#include "engine/backend/web/WebKeys.h"

#include <cstring>
#include <string>

namespace engine {
namespace {

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// One code point of UTF-8: a typed character rather than a key's name.
bool OneCharacter(const char* key) {
  size_t n = std::strlen(key);
  if (n == 0) return false;
  unsigned char c = static_cast<unsigned char>(key[0]);
  // The first byte tells how long the character is, and 0 refuses a byte that cannot start one.
  // "é" starts with 0xC3, giving 2, which is its length; "Enter" gives 1 against 5, so it is a
  // name.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  return length == n && !(c < 0x20 || c == 0x7f);
}

}  // namespace

std::optional<Key> WebGameKey(const char* code, const char* key) {
  // Letters by their place, so that other layouts play the same.
  if (Is(code, "KeyA")) return Key::A;
  if (Is(code, "KeyD")) return Key::D;
  if (Is(code, "KeyS")) return Key::S;
  if (Is(code, "KeyW")) return Key::W;
  if (Is(key, "ArrowLeft")) return Key::Left;
  if (Is(key, "ArrowRight")) return Key::Right;
  if (Is(key, "ArrowUp")) return Key::Up;
  if (Is(key, "ArrowDown")) return Key::Down;
  if (Is(code, "Space")) return Key::Space;
  if (Is(key, "Enter")) return Key::Enter;
  if (Is(key, "Tab")) return Key::Tab;
  if (Is(code, "Digit1") || Is(code, "Numpad1")) return Key::Digit1;
  if (Is(code, "Digit2") || Is(code, "Numpad2")) return Key::Digit2;
  if (Is(code, "Digit3") || Is(code, "Numpad3")) return Key::Digit3;
  if (Is(code, "Digit4") || Is(code, "Numpad4")) return Key::Digit4;
  return std::nullopt;
}

bool TranslateKey(bool down, const EmscriptenKeyboardEvent& e, std::vector<BackendEvent>& out) {
  auto push = [&out](BackendEventType type) -> BackendEvent& {
    out.emplace_back();
    out.back().type = type;
    return out.back();
  };
  if (Is(e.key, "Escape") || Is(e.key, "GoBack") || Is(e.key, "BrowserBack")) {
    // Held repeats and the release send nothing, yet are still kept from the page.
    if (down && !e.repeat) push(BackendEventType::Back);
    return true;
  }
  if (Is(e.key, "F11") || (Is(e.key, "Enter") && e.altKey)) {
    if (down && !e.repeat) push(BackendEventType::ToggleFullscreen);
    return true;
  }
  std::optional<Key> game = WebGameKey(e.code, e.key);
  // A held key repeats no playing event, but its repeats still reach the text field code below.
  if (game && !e.repeat) {
    BackendEvent& ev = push(down ? BackendEventType::KeyDown : BackendEventType::KeyUp);
    ev.gameKey = *game;
    ev.shift = e.shiftKey != 0;
  }
  if (!down) return game.has_value();
  int key = 0;
  size_t n = std::strlen(e.key);
  if (n == 1 && ((e.key[0] >= 'a' && e.key[0] <= 'z') || (e.key[0] >= '0' && e.key[0] <= '9'))) key = e.key[0];
  // Capitals are folded to lower case, with shift reported apart: "A" is 65 - 65 + 97 = 97.
  if (n == 1 && e.key[0] >= 'A' && e.key[0] <= 'Z') key = e.key[0] - 'A' + 'a';
  if (Is(e.key, "Backspace")) key = 8;
  if (Is(e.key, "Tab")) key = 9;
  if (Is(e.key, "Enter")) key = 13;
  if (Is(e.key, "Delete")) key = 127;
  if (key != 0) {
    BackendEvent& ev = push(BackendEventType::Key);
    ev.key = key;
    ev.ctrl = e.ctrlKey != 0;
    ev.shift = e.shiftKey != 0;
  }
  // Shortcuts with Ctrl or Meta are not typing.
  if (OneCharacter(e.key) && !e.ctrlKey && !e.metaKey) {
    BackendEvent& ev = push(BackendEventType::Text);
    ev.text = e.key;
  }
  // Backspace is not a playing key, so it is named here to keep the page from acting on it.
  return game.has_value() || key == 8 || key == 9;
}

}  // namespace engine
