#pragma once

namespace engine {

// Turns a desktop window's focus and minimise events into the leave and
// return reports a phone gives its app: nothing for the first focus when the
// window appears (nor for a focus loss before it ever had focus, as when a
// window manager takes its time), one report when the player really leaves
// (however many of focus loss and minimise arrive together) and one when the
// player comes back.
class WindowPresence {
 public:
  // True when the event is a leave to report.
  bool FocusLost() { return hadFocus_ && Leave(); }
  bool Minimized() { return Leave(); }
  // Focus gained or restored; a window still minimised has not come back.
  // True when the event is a return to report.
  bool Returned(bool focused, bool stillMinimized) {
    hadFocus_ = hadFocus_ || focused;
    if (!away_ || stillMinimized) return false;
    away_ = false;
    return true;
  }
  bool Away() const { return away_; }
  void Reset() { away_ = hadFocus_ = false; }

 private:
  bool Leave() {
    if (away_) return false;
    away_ = true;
    return true;
  }
  bool away_ = false;
  bool hadFocus_ = false;
};

}  // namespace engine
