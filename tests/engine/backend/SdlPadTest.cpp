/*
 * Checks how raw SDL controller input becomes back end events, without a real pad. Hand-filled SDL
 * events go straight into SdlPads::Translate, which appends what it makes of them to a vector and
 * returns whether the event was a pad's at all. StickFraction, which scales a raw axis value, is
 * tested by itself.
 */
#include "engine/backend/sdl/SdlPad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SdlPadTest, StickFractionHasADeadZoneAndReachesFullSpeed) {
  struct Case {
    int raw;
    float fraction;
  };
  // The expected values fit a dead zone of 0.15 with the rest stretched over 0 to 1. For example,
  // 19660 is 0.6 of 32767, and (0.6 - 0.15) / 0.85 = 0.5294; -11468 is -0.35, which gives -0.2353.
  for (Case c : {Case{0, 0}, Case{4915, 0}, Case{-4915, 0}, Case{32767, 1}, Case{-32768, -1},
                 Case{19660, 0.5294f}, Case{-11468, -0.2353f}}) {
    EXPECT_NEAR(StickFraction(c.raw), c.fraction, 1e-3f) << c.raw;
  }
}

// Flattens the events into one string, so that a case can state kind, key and order at once; no
// events give an empty string.
std::string Reports(const std::vector<BackendEvent>& events) {
  std::string out;
  for (const BackendEvent& e : events) {
    if (!out.empty()) out += " ";
    switch (e.type) {
      case BackendEventType::KeyDown:
        out += "down" + std::to_string(static_cast<int>(e.gameKey));
        break;
      case BackendEventType::KeyUp:
        out += "up" + std::to_string(static_cast<int>(e.gameKey));
        break;
      case BackendEventType::Back:
        out += "back";
        break;
      case BackendEventType::StickMoved:
        out += "stick";
        break;
      default:
        out += "other";
        break;
    }
  }
  return out;
}

TEST(SdlPadTest, ButtonsBecomeTheGamesKeys) {
  struct Case {
    const char* name;
    Uint32 type;
    Uint8 button;
    const char* reports;  // key numbers: Left 0, Right 1, Down 3, Space 8, Enter 9, Digit1 11, Digit2 12
  };
  const Case cases[] = {
      {"A launches and confirms", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, "down8 down9"},
      {"A let go", SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, "up8 up9"},
      {"X lifts", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, "down3"},
      {"B is back", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, "back"},
      {"B let go is nothing", SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B, ""},
      {"Start pauses like back", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, "back"},
      {"pad left", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "down0"},
      {"pad right let go", SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "up1"},
      {"left shoulder: first item", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "down11"},
      {"right shoulder: second item", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "down12"},
      {"an unused button", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE, ""},
  };
  // No pad is added first: button events are translated even so.
  SdlPads pads;
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.cbutton.button = c.button;
    std::vector<BackendEvent> out;
    // True means that the event was a pad's, even where nothing is reported, as for B let go.
    EXPECT_TRUE(pads.Translate(e, out)) << c.name;
    EXPECT_EQ(Reports(out), c.reports) << c.name;
  }
}

TEST(SdlPadTest, TheLeftStickSteersAndOtherEventsAreNotThePads) {
  SdlPads pads;
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The one raw value beyond -32767: plain division by 32767 would give about -1.00003, which the
  // check for -1 below would refuse.
  e.caxis.value = -32768;
  std::vector<BackendEvent> out;
  ASSERT_TRUE(pads.Translate(e, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, BackendEventType::StickMoved);
  EXPECT_FLOAT_EQ(out[0].axis, -1);

  // An unplug of a pad that was never opened changes nothing.
  out.clear();
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = 99;
  EXPECT_TRUE(pads.Translate(e, out));
  EXPECT_TRUE(out.empty());

  // Not a controller event, so Translate must return false and leave it to other handling.
  e.type = SDL_KEYDOWN;
  EXPECT_FALSE(pads.Translate(e, out));
}

}  // namespace
}  // namespace engine
