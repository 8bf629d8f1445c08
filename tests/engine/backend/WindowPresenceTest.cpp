/*
 * Checks when a window's focus and minimise events count as leaving the game or coming back to it.
 * Window managers may send several events for one such change, and each must be reported once. A
 * table of event sequences is played through a fresh WindowPresence, and the reports are compared
 * as a string of L for a leave and R for a return.
 */
#include "engine/backend/sdl/WindowPresence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Events as a window manager sends them; the reports a phone would give.
enum class Ev { Gained, Lost, Minimized, RestoredStillMinimized, Restored };

// Events that report nothing add nothing, so the string gives the order of the reports but not
// which event caused them. For example, Gained, Minimized, Lost, Restored, Gained gives "LR": the
// minimise reports the leave, the restore the return, and the other events stay quiet.
std::string Reports(const std::vector<Ev>& events) {
  WindowPresence presence;
  std::string out;
  for (Ev e : events) {
    switch (e) {
      case Ev::Gained:
        if (presence.Returned(true, false)) out += "R";
        break;
      case Ev::Lost:
        if (presence.FocusLost()) out += "L";
        break;
      case Ev::Minimized:
        if (presence.Minimized()) out += "L";
        break;
      case Ev::RestoredStillMinimized:
        // Coming back with the window still minimised must not count as a return.
        if (presence.Returned(false, true)) out += "R";
        break;
      case Ev::Restored:
        if (presence.Returned(false, false)) out += "R";
        break;
    }
  }
  return out;
}

TEST(WindowPresenceTest, ReportsOnlyRealLeavesAndReturns) {
  struct Case {
    const char* name;
    std::vector<Ev> events;
    const char* reports;
  } cases[] = {
      {"first focus at start", {Ev::Gained}, ""},
      {"focus lost before the window ever had it", {Ev::Lost, Ev::Gained}, ""},
      {"another window takes focus and gives it back", {Ev::Gained, Ev::Lost, Ev::Gained}, "LR"},
      {"minimise sends a focus loss too", {Ev::Gained, Ev::Minimized, Ev::Lost, Ev::Restored, Ev::Gained}, "LR"},
      {"focus loss then minimise", {Ev::Gained, Ev::Lost, Ev::Minimized, Ev::Gained, Ev::Restored}, "LR"},
      {"minimised before any focus", {Ev::Minimized, Ev::Restored}, "LR"},
      {"focus while still minimised is no return", {Ev::Gained, Ev::Minimized, Ev::RestoredStillMinimized},
       "L"},
      {"two leaves and returns", {Ev::Gained, Ev::Lost, Ev::Gained, Ev::Minimized, Ev::Restored}, "LRLR"},
      {"repeated focus", {Ev::Gained, Ev::Gained, Ev::Gained}, ""},
  };
  // A focus loss before any focus reports nothing, while a minimise before any focus does count as
  // a leave.
  for (const Case& c : cases) EXPECT_EQ(Reports(c.events), c.reports) << c.name;
}

}  // namespace
}  // namespace engine
