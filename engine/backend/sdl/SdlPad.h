#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/Backend.h"

namespace engine {

// Gamepads through SDL's game-controller interface, opened as they are
// plugged in and closed as they go. The stick and pad steer, A launches and
// confirms (Space and Enter), X lifts (Down), B and Start are the back key,
// the shoulder buttons and triggers spend items 1-4.
class SdlPads {
 public:
  ~SdlPads() { CloseAll(); }
  // Opens the pads already plugged in.
  void Open();
  void CloseAll();
  // True when the event was a pad's; its reports go to `out`.
  bool Translate(const SDL_Event& e, std::vector<BackendEvent>& out);
  int OpenCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    bool leftTrigger = false, rightTrigger = false;
  };
  void Add(int deviceIndex);
  std::vector<Pad> pads_;
};

// -1..1 from a raw stick value, 0 inside the dead zone, and rescaled
// outside it so that a stick pushed all the way is full speed.
float StickFraction(int raw);

}  // namespace engine
