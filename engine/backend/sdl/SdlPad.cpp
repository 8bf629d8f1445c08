/*
 * Turns SDL game-controller events into the backend's key, stick and back events, so that a pad
 * plays through the same kinds of report as the keyboard. Open and added-device events both lead
 * to Add, which fills the list of open pads. Translate looks pads up there by instance id, to
 * remember trigger state and to close unplugged ones. CloseAll empties the list before it stops
 * the subsystem.
 */
#include "engine/backend/sdl/SdlPad.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"

namespace engine {
namespace {
constexpr float kDeadZone = 0.15f;
// A trigger counts as pressed past this much of its travel.
constexpr int kTriggerPressed = 16384;

void PushKey(std::vector<BackendEvent>& out, Key key, bool down) {
  BackendEvent e;
  e.type = down ? BackendEventType::KeyDown : BackendEventType::KeyUp;
  e.gameKey = key;
  out.push_back(e);
}

void PushStick(std::vector<BackendEvent>& out, float axis) {
  BackendEvent e;
  e.type = BackendEventType::StickMoved;
  e.axis = axis;
  out.push_back(e);
}
}  // namespace

float StickFraction(int raw) {
  // Raw values run from -32768 to 32767, so the lowest divides to just under -1 and needs the
  // clamp.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  float size = std::fabs(v);
  if (size <= kDeadZone) return 0;
  // Subtracting the dead zone makes the output start from 0 at its edge instead of jumping to
  // 0.15: raw 16384 is about 0.5, giving 0.35 / 0.85, or about 0.41.
  return std::copysign((size - kDeadZone) / (1 - kDeadZone), v);
}

void SdlPads::Open() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogInfo("gamepads: SDL's game controllers did not start: ", SDL_GetError());
    return;
  }
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) Add(i);
}

void SdlPads::CloseAll() {
  // Handles are closed while the subsystem still runs; with the list emptied, a second call from
  // the destructor closes none of them twice.
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad found by Open's scan can also arrive as an added event; the instance id keeps it from
  // being listed twice.
  for (const Pad& p : pads_)
    if (p.id == id) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogWarning("gamepads: cannot open ", SDL_GameControllerNameForIndex(deviceIndex), ": ", SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  LogInfo("gamepads: ", name ? name : "a gamepad", " plugged in");
  pads_.push_back({id, controller});
}

bool SdlPads::Translate(const SDL_Event& e, std::vector<BackendEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad `which` is a device index, for a removed one an instance id, hence the
      // different lookups.
      Add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.cdevice.which; });
      if (it == pads_.end()) return true;
      SDL_GameControllerClose(it->controller);
      pads_.erase(it);
      LogInfo("gamepads: a gamepad was unplugged");
      // Nothing it held stays held.
      PushStick(out, 0);
      PushKey(out, Key::Left, false);
      PushKey(out, Key::Right, false);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int v = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        PushStick(out, StickFraction(v));
        return true;
      }
      auto pad = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == e.caxis.which; });
      if (pad == pads_.end()) return true;
      // Axis events arrive for many positions, but a key event goes out only when the threshold is
      // crossed: from rest, 10000, 17000, 20000 gives one KeyDown, at 17000.
      auto trigger = [&](bool& held, Key key) {
        bool now = v >= kTriggerPressed;
        if (now != held) PushKey(out, key, now);
        held = now;
      };
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(pad->leftTrigger, Key::Digit3);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(pad->rightTrigger, Key::Digit4);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          PushKey(out, Key::Space, down);
          PushKey(out, Key::Enter, down);
          break;
        case SDL_CONTROLLER_BUTTON_X:
          PushKey(out, Key::Down, down);
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
          // Back is a single event with no release, so only the press reports it.
          if (down) {
            BackendEvent back;
            back.type = BackendEventType::Back;
            out.push_back(back);
          }
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          PushKey(out, Key::Left, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          PushKey(out, Key::Right, down);
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          PushKey(out, Key::Digit1, down);
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          PushKey(out, Key::Digit2, down);
          break;
        default:
          break;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
