#pragma once

#include <SDL.h>

#include <optional>

#include "engine/backend/Backend.h"

namespace engine {

// The game's key for an SDL key, or nothing for keys the game does not use.
// Keys are matched by their layout symbol, except the letters used for
// steering, which stay where they sit on the keyboard (scancodes) so that
// A/D steer on every layout.
std::optional<Key> GameKey(SDL_Keycode sym, SDL_Scancode scancode);
// F11, or Enter with Alt held.
bool IsFullscreenToggle(SDL_Keycode sym, Uint16 mod);

}  // namespace engine
