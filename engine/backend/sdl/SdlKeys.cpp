/*
 * Turns SDL key codes into the game's keys and spots the fullscreen shortcut; both functions are
 * stateless, and the event code asks about the shortcut first, so that Alt+Enter is not also a
 * game Enter.
 */
#include "engine/backend/sdl/SdlKeys.h"

namespace engine {

std::optional<Key> GameKey(SDL_Keycode sym, SDL_Scancode scancode) {
  // Position is tried before symbol: on a French layout the key at SDL_SCANCODE_A types Q, yet
  // still gives Key::A.
  switch (scancode) {
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_W:
      return Key::W;
    default:
      break;
  }
  switch (sym) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
      return Key::Digit4;
    default:
      return std::nullopt;
  }
}

bool IsFullscreenToggle(SDL_Keycode sym, Uint16 mod) {
  if (sym == SDLK_F11) return true;
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

}  // namespace engine
