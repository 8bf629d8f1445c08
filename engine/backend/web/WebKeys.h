#pragma once

#include <emscripten/html5.h>

#include <optional>
#include <vector>

#include "engine/backend/Backend.h"

namespace engine {

// The page's keyboard as the same events the desktop reports: Escape is
// Back, F11 or Alt+Enter fullscreen, playing keys by their place on the
// keyboard, keys for text fields and typed characters. True when the page
// should not act on the key itself (scrolling, focus moves).
bool TranslateKey(bool down, const EmscriptenKeyboardEvent& e, std::vector<BackendEvent>& out);

// A playing key from the page's `code` (its place) and `key` (its meaning).
std::optional<Key> WebGameKey(const char* code, const char* key);

}  // namespace engine
