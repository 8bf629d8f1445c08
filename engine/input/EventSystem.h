#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class World;

// A pointer event as handlers see it. Positions are pixels of the game's
// viewport (the letterboxed canvas area) with y up from its bottom edge,
// like a touch screen's camera space.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  // Pixel size of the camera's viewport; zero when no camera is set.
  float cameraPixelWidth = 0;
  float cameraPixelHeight = 0;
  bool HasCamera() const { return cameraPixelWidth > 0 && cameraPixelHeight > 0; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e, float amount) = 0;
};

enum class PointerAction { Down, Move, Up, Scroll };

// A key press. Letters and digits are their lower-case ASCII codes; the
// keys that edit text have codes of their own.
struct KeyEvent {
  static constexpr int kBackspace = 8;
  static constexpr int kTab = 9;
  static constexpr int kEnter = 13;
  static constexpr int kEscape = 27;
  static constexpr int kDelete = 127;
  int key = 0;
  bool ctrl = false;
  bool shift = false;
};

// Delivers pointer events to the interface element under the pointer.
class EventSystem {
 public:
  // Where the viewport sits in window pixels (y down), and its size.
  void SetViewport(float x, float y, float width, float height);
  float ViewportWidth() const { return vpW_; }
  float ViewportHeight() const { return vpH_; }

  // From the back end: window pixels, y down.
  void QueueWindowPointer(PointerAction action, float windowX, float windowY, int pointerId,
                          float scroll = 0);
  // For tests and the built-in player: a point on the canvas in canvas units
  // (750 wide, origin at the bottom-left corner, y up).
  void QueueCanvasPointer(PointerAction action, Vec2 canvasPoint, int pointerId = 0, float scroll = 0);
  // Same as a window event but already in viewport pixels (y up).
  void QueueViewportPointer(PointerAction action, Vec2 viewportPixels, int pointerId, float scroll = 0);

  // Back key presses since the last frame.
  void QueueBackKey() { ++backPresses_; }
  int TakeBackPresses() {
    int n = backPresses_;
    backPresses_ = 0;
    return n;
  }

  // Keyboard: key presses and typed text (UTF-8) from the back end. They
  // are handed out for one frame: what arrived before a Process is what
  // the updates of that frame see.
  void QueueKey(KeyEvent key) { queuedKeys_.push_back(key); }
  void QueueText(const std::string& text) { queuedText_ += text; }
  const std::vector<KeyEvent>& FrameKeys() const { return frameKeys_; }
  const std::string& FrameText() const { return frameText_; }
  // The element that takes typed text (a text field), or null. A press on
  // anything else takes the focus away.
  Object* KeyboardFocus() const { return focus_.get(); }
  void SetKeyboardFocus(Object* object) { focus_ = object; }
  // Whether a text field held the keyboard when this frame's keys were
  // handed out: shortcuts leave those keys to it.
  bool KeyboardTaken() const { return keyboardTaken_; }

  // Where the mouse was last seen, pressed or not (viewport pixels, y up);
  // empty before it has moved over the viewport.
  std::optional<Vec2> HoverPosition() const { return hover_; }

  // Keys from the back end (or a test). A key's state changes when the
  // queue is processed, so a whole frame sees the same keys.
  void QueueKey(Key key, bool down, bool shift = false);
  // Forgets held keys: a window that loses focus never sees their release.
  void ReleaseKeys();
  bool IsKeyHeld(Key key) const { return held_[Index(key)]; }
  // Went down since the last Process (a tap within one frame counts too).
  bool WasKeyPressed(Key key) const { return pressedKeys_[Index(key)]; }
  // Shift was held when the key went down.
  bool WasKeyPressedWithShift(Key key) const { return WasKeyPressed(key) && shiftKeys_[Index(key)]; }

  // A gamepad's steering stick, -1..1; 0 when none is pushed.
  void SetStickAxis(float axis) { stickAxis_ = axis; }
  float StickAxis() const { return stickAxis_; }

  // Dispatches the queued events; the world calls it before the updates.
  void Process(World& world);

  // The topmost element under a viewport point that accepts input.
  Object* Raycast(World& world, Vec2 viewportPixels) const;
  // Viewport pixels (y up) of a world point, and back.
  Vec2 WorldToViewport(Vec2 world) const;
  Vec2 ViewportToWorld(Vec2 viewportPixels) const;

  bool IsPointerDown(int pointerId = 0) const;

 private:
  struct Queued {
    PointerAction action;
    Vec2 position;  // viewport pixels, y up
    int pointerId;
    float scroll;
  };
  struct Pressed {
    int pointerId;
    Ref<Object> pressTarget;
    Ref<Object> dragTarget;
    Ref<Object> hit;
    Vec2 pressPosition;
    Vec2 lastPosition;
  };
  void Dispatch(World& world, const Queued& q);
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  struct QueuedKey {
    Key key;
    bool down, shift;
  };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::vector<QueuedKey> keyQueue_;
  std::array<bool, kKeys> held_{}, pressedKeys_{}, shiftKeys_{};
  float stickAxis_ = 0;

  float vpX_ = 0, vpY_ = 0, vpW_ = 750, vpH_ = 1334;
  std::vector<Queued> queue_;
  std::vector<Pressed> pressed_;
  int backPresses_ = 0;
  std::vector<KeyEvent> queuedKeys_, frameKeys_;
  std::string queuedText_, frameText_;
  Ref<Object> focus_;
  bool keyboardTaken_ = false;
  std::optional<Vec2> hover_;
};

}  // namespace engine
