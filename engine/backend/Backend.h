#pragma once

// The one seam between the engine and the machine. Everything above this
// interface is plain C++; every SDL call lives in an implementation of it.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Window pixels: origin at the top-left corner, y grows downwards.
struct PixelPoint {
  float x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A rectangle of whole window pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

enum class BackendEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  Wheel,
  Back,
  Quit,
  Resized,
  FocusLost,
  FocusGained,
  Key,   // a key press for text fields and shortcuts: `key`, `ctrl`, `shift`
  Text,  // typed text: `text`
  KeyDown,  // a playing key went down or up: `gameKey`, `shift`
  KeyUp,
  // F11 or Alt+Enter.
  ToggleFullscreen,
  // A gamepad's steering stick: `axis` from -1 (left) to 1 (right).
  StickMoved
};

// The keys the game plays with; the back end reports no others.
enum class Key {
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  S,
  W,
  Space,
  Enter,
  Tab,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Count
};

struct BackendEvent {
  BackendEventType type = BackendEventType::Quit;
  PixelPoint position;  // pointer events only
  int pointerId = 0;    // 0 for the mouse, 1 + finger index for touches
  float wheel = 0;      // wheel notches, positive when turned away from the user
  // Key presses: lower-case ASCII for letters and digits, else the codes of
  // KeyEvent (engine/input/EventSystem.h).
  int key = 0;
  bool ctrl = false;
  bool shift = false;
  std::string text;  // UTF-8, typed text only
  Key gameKey = Key::Space;  // KeyDown and KeyUp only
  float axis = 0;            // StickMoved only
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// One picture drawn as a (possibly rotated) quad.
struct ImageDrawCommand {
  std::string picture;  // content-relative path; empty draws a solid quad
  // Part of the picture to show, in normalised picture coordinates with
  // (0, 0) at the top-left: used for fill amounts.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  PixelPoint center;            // where the centre of the shown part lands
  float width = 0, height = 0;  // size of the shown part, in pixels
  float angleDegrees = 0;       // clockwise on screen
  Color color = Color::White();
  bool flipX = false;
  bool operator==(const ImageDrawCommand&) const = default;
};

struct TextDrawCommand {
  std::string text;  // UTF-8
  float fontPixels = 16;
  Color color = Color::White();
  PixelPoint center;            // centre of the layout box
  float width = 0, height = 0;  // layout box, pixels
  float angleDegrees = 0;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool bold = false;
  // Outline in pixels drawn under the text in outlineColor (0 = none).
  float outlinePixels = 0;
  Color outlineColor = Color::Black();
  // BCP-47-ish language hint ("ko", "ja", "zh-Hans", "zh-Hant", "th", ...)
  // that picks the face of a shared CJK font collection.
  std::string language;
  bool operator==(const TextDrawCommand&) const = default;
};

// Where a desktop window sits and how big it is when not fullscreen, so
// that the next start opens it the same way.
struct WindowPlacement {
  int width = 450, height = 800;  // window units, not drawable pixels
  bool hasPosition = false;
  int x = 0, y = 0;
  bool fullscreen = false;
};

struct BackendOptions {
  bool headless = false;
  int windowWidth = 450;
  int windowHeight = 800;
  // Top-left corner on the desktop; centred when not given (or off every screen).
  bool hasWindowPosition = false;
  int windowX = 0, windowY = 0;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Paddle Nova";
  std::string contentDir;  // absolute path pictures and sounds are read from
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Opens the window (or the off-screen surface when headless).
  virtual bool Open(const BackendOptions& options) = 0;
  virtual void Close() = 0;

  virtual void PollEvents(std::vector<BackendEvent>& out) = 0;
  // Drawable size in pixels (differs from the window size on high-DPI screens).
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;

  virtual void BeginFrame(Color clear) = 0;
  virtual void DrawImage(const ImageDrawCommand& cmd) = 0;
  virtual void DrawText(const TextDrawCommand& cmd) = 0;
  // Clips later draws to a pixel rectangle until PopClip (scroll views).
  virtual void PushClip(float x, float y, float w, float h) = 0;
  virtual void PopClip() = 0;
  virtual void EndFrame() = 0;  // presents the frame

  // Writes the last finished frame as a PNG file. False when it could not.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // The next EndFrame keeps what it shows for SaveScreenshot: a window's
  // picture is read back from the window itself just before it is shown.
  virtual void CaptureNextFrame() {}
  // True while the screen still shows the last presented frame untouched, so
  // that drawing the very same frame again can be skipped. A back end that
  // cannot tell (or loses what it showed: exposed, resized, device reset)
  // answers false.
  virtual bool ShowsLastFrame() const { return false; }
  // True when a frame may repaint only some areas and keep the rest of the
  // last present (a software surface that stays in memory between frames).
  virtual bool CanRedrawAreas() const { return false; }
  // Begins a frame that repaints only inside `areas` (cleared, then drawn
  // into by every draw of the frame) and keeps the rest of the screen. Back
  // ends that cannot repaint areas draw the whole frame.
  virtual void BeginFrameAreas(Color clear, const std::vector<PixelRect>& /*areas*/) { BeginFrame(clear); }
  // Whether the last frame drew some picture from a stand-in (another size
  // of it, while its own was not made yet), which later frames replace: a
  // draw that just changed size then needs repainting once more. Back ends
  // that cannot tell answer true.
  virtual bool DrewStandIns() const { return true; }
  // Asks for presents paced by the display. True when the back end has it
  // on now (a renderer without vsync, or a headless one, answers false).
  virtual bool SetVSync(bool /*on*/) { return false; }
  // Desktop fullscreen on or off; false when the back end cannot (headless).
  virtual bool SetFullscreen(bool /*on*/) { return false; }
  virtual bool Fullscreen() const { return false; }
  // The window's windowed size and place, and whether it is fullscreen now;
  // empty without a window.
  virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }
  // Drawable pixels clear of the device's notches and rounded corners; empty
  // when the whole drawable is clear.
  virtual std::optional<Rect> SafeArea() const { return std::nullopt; }

  // Size a picture wants to be drawn at, in its own units (the SVG's
  // width/height, or the PNG's pixels). Empty when the picture is missing.
  virtual std::optional<Vec2> PictureNativeSize(const std::string& picture) = 0;
  // Size of a text line at the given font size, in pixels.
  virtual Vec2 MeasureText(const std::string& text, float fontPixels, bool bold,
                           const std::string& language) = 0;
};

class AudioBackend {
 public:
  AudioBackend() : id_(NextId()) {}
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // Unique in the process, so that a sound player can tell a back end from an
  // earlier one that was destroyed at the same address.
  unsigned long long Id() const { return id_; }

  // False (and silence from then on) when no audio device could be opened.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsSilent() const = 0;

  // Loads a WAV or OGG clip by content-relative path; -1 when missing.
  virtual int LoadClip(const std::string& path) = 0;
  virtual float ClipLength(int clip) const = 0;  // seconds, 0 if unknown

  // Voices are the sound players' slots. A voice plays one clip at a time.
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void Play(int voice, int clip, bool loop) = 0;
  // Plays the clip once on top of whatever the voice is playing.
  virtual void PlayOneShot(int voice, int clip, float volumeScale) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;  // 0..1
  virtual bool IsPlaying(int voice) const = 0;
  // Called once a frame with the real time passed, so that a silent
  // backend can still end clips when their length has run out.
  virtual void Update(float realSeconds) = 0;

 private:
  static unsigned long long NextId() {
    static std::atomic<unsigned long long> next{1};
    return next++;
  }
  unsigned long long id_;
};

// The SDL window (or headless surface) and SDL_mixer audio.
std::unique_ptr<RenderBackend> CreateSdlRenderBackend();
// Clips of at least `streamFromSeconds` stream from their files.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(const std::string& contentDir, float streamFromSeconds = 5.0f);
// Audio that keeps every player's state but makes no sound.
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();
#ifdef __EMSCRIPTEN__
// The browser page's canvas, pictures, text and input.
std::unique_ptr<RenderBackend> CreateWebRenderBackend();
#endif

}  // namespace engine
