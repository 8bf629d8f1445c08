// The browser's page: a full-page canvas drawn with Canvas 2D, pictures
// decoded by the browser, text in the packed web fonts, and html5 input.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/backend/Backend.h"
#include "engine/backend/common/DrawQueue.h"
#include "engine/backend/common/FontChoice.h"
#include "engine/backend/common/PictureSizing.h"
#include "engine/backend/common/SvgSize.h"
#include "engine/backend/common/TextFit.h"
#include "engine/backend/web/WebKeys.h"
#include "engine/util/Log.h"

// The page's side, in web.js.
extern "C" {
void pn_open(void);
int pn_pixel_width(void);
int pn_pixel_height(void);
int pn_fit_canvas(void);
void pn_safe_area(float* topRightBottomLeft);
void pn_begin(float r, float g, float b, float a);
void pn_end(void);
void pn_fill(float x, float y, float w, float h, float angle, float r, float g, float b, float a);
int pn_picture_create(const char* data, int size, int svg);
int pn_picture_state(int picture);
int pn_raster_create(int picture, int width, int height);
void pn_raster_free(int raster);
void pn_draw(int source, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
             float angle, int flipX, int flipY, float r, float g, float b, float a);
void pn_measure(const char* text, const char* font, float* widthAscentDescent);
void pn_text_begin(float pivotX, float pivotY, float angle, float x, float y, float scale);
void pn_text_line(const char* text, const char* font, float x, float baseline, float r, float g, float b,
                  float a, float outline, float or_, float og, float ob, float oa);
void pn_text_end(void);
void pn_push_clip(float x, float y, float w, float h);
void pn_pop_clip(void);
int pn_save_png(const char* path);
int pn_set_fullscreen(int on);
int pn_fullscreen(void);
}

namespace engine {
namespace {

using namespace drawing;

// A phone's page draws at two or three pixels a point: more picture bytes
// than the desktop's window needs.
constexpr size_t kPictureCacheBytes = 128u << 20;
constexpr size_t kPictureCacheEntries = 1024;
constexpr size_t kMeasureCacheEntries = 2048;
// This is 4194304 pixels, as many as four rasters of 1024 by 1024. BeginFrame sets the count back
// to 0.
constexpr long kRasterPixelsPerFrame = 4l << 20;
constexpr int kMaxTextureSide = 4096;

// CSS family names of the packed fonts (page/index.html loads them).
const char* FamilyOf(FontFace face, int cjkIndex) {
  // The order is a contract with FontChoice: cjkIndex picks a family by its position here. An
  // index outside 0 to 4 is clamped to the nearest end.
  static const char* kCjk[] = {"PN CJK JP", "PN CJK KR", "PN CJK SC", "PN CJK TC", "PN CJK HK"};
  if (face == kLatinFace) return "PN Sans";
  if (face == kThaiFace) return "PN Thai";
  return kCjk[std::clamp(cjkIndex, 0, 4)];
}

// Builds a CSS font value such as: bold 24px "PN Sans", sans-serif. The browser tries the families
// from left to right for each character, so the order of the chain decides which font draws it.
std::string CssFont(const FontChoice& choice, int pixels, bool bold) {
  std::string font = bold ? "bold " : "";
  font += std::to_string(pixels) + "px ";
  for (FontFace face : choice.chain) font += std::string("\"") + FamilyOf(face, choice.cjkIndex) + "\", ";
  return font + "sans-serif";
}

// Empty lines are kept because they take up height too: "a\r\nb\n" gives "a", "b" and an empty
// line. Empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

enum class PictureKind { Missing, Svg, Raster };

struct PictureInfo {
  PictureKind kind = PictureKind::Missing;
  std::string file;
  Vec2 nativeSize;
  int handle = 0;  // the page's decoded image
  DrawnWidths widths;  // drawn last frame and this one
};

// A picture rasterised at one size, owned by the page until dropped.
struct Raster {
  int handle = 0;
  int width = 0, height = 0;
  Raster() = default;
  Raster(int h, int w, int ht) : handle(h), width(w), height(ht) {}
  // The source gives up its handle, so its destructor frees nothing and the page's raster keeps a
  // single owner.
  Raster(Raster&& o) noexcept : handle(o.handle), width(o.width), height(o.height) { o.handle = 0; }
  Raster& operator=(Raster&& o) noexcept {
    // The swap leaves the old handle in the source, whose destructor then frees it.
    std::swap(handle, o.handle);
    width = o.width;
    height = o.height;
    return *this;
  }
  ~Raster() {
    if (handle > 0) pn_raster_free(handle);
  }
};

struct LineMetrics {
  float width = 0, ascent = 0, descent = 0;
};

// Draw calls made between BeginFrame and EndFrame are queued in pending_, and EndFrame runs them
// through the Execute methods, which call the page. Input goes the other way: the html5 callbacks
// put events in events_, where they wait for PollEvents. The page decodes pictures in its own
// time, so a picture's first draws may show nothing.
class WebRenderBackend final : public RenderBackend {
 public:
  // Measured sizes are inserted with a cost of 0, so the number of entries is the limit that
  // counts for them and the byte limit is set as high as it goes.
  WebRenderBackend() : rasters_(kPictureCacheEntries, kPictureCacheBytes), measures_(kMeasureCacheEntries, ~size_t(0)) {}
  ~WebRenderBackend() override { Close(); }

  bool Open(const BackendOptions& options) override;
  void Close() override;
  void PollEvents(std::vector<BackendEvent>& out) override;
  int PixelWidth() const override { return pixelWidth_; }
  int PixelHeight() const override { return pixelHeight_; }
  std::optional<Rect> SafeArea() const override;
  void BeginFrame(Color clear) override;
  void DrawImage(const ImageDrawCommand& cmd) override;
  void DrawText(const TextDrawCommand& cmd) override;
  void PushClip(float x, float y, float w, float h) override;
  void PopClip() override;
  void EndFrame() override;
  bool SaveScreenshot(const std::string& path) override;
  bool SetVSync(bool on) override { return on; }  // animation frames follow the display
  bool SetFullscreen(bool on) override { return pn_set_fullscreen(on ? 1 : 0) != 0; }
  bool Fullscreen() const override { return pn_fullscreen() != 0; }
  std::optional<Vec2> PictureNativeSize(const std::string& picture) override;
  Vec2 MeasureText(const std::string& text, float fontPixels, bool bold, const std::string& language) override;

  void Push(BackendEvent e) { events_.push_back(std::move(e)); }
  void PushPointer(BackendEventType type, float cssX, float cssY, int pointer, float wheel = 0);
  int FingerIndex(long identifier, bool assign);
  void ReleaseFinger(long identifier);
  void Refit();
  // The last visibility seen by OnVisibility, kept so that a repeated event with the same state
  // reports nothing.
  bool hidden = false;

 private:
  void Flush();
  void ExecuteImage(const ImageDrawCommand& cmd);
  void ExecuteText(const TextDrawCommand& cmd);
  void ExecutePushClip(float x, float y, float w, float h);
  void ExecutePopClip();
  PictureInfo& Picture(const std::string& picture);
  Raster* RasterFor(const std::string& name, PictureInfo& info, float fullW, float fullH);
  Raster* Rasterise(const std::string& name, PictureInfo& info, int width);
  LineMetrics MeasureLine(const std::string& line, const std::string& font);
  Vec2 Measure(const std::string& text, int pixels, bool bold, const std::string& language);

  bool open_ = false, inFrame_ = false;
  BackendOptions options_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int clipDepth_ = 0;
  long frameNumber_ = 0, rasterPixelsThisFrame_ = 0;
  std::vector<BackendEvent> events_;
  std::vector<PendingDraw> pending_;
  // Pairs of the browser's touch identifier and the small index given to that finger.
  std::vector<std::pair<long, int>> fingers_;
  std::unordered_map<std::string, PictureInfo> pictures_;
  LruCache<std::pair<std::string, int>, Raster> rasters_;  // (picture, SVG width)
  LruCache<std::string, Vec2> measures_;
  // Single lines by font and text, used both for measuring a block and for placing its lines when
  // drawing.
  std::unordered_map<std::string, LineMetrics> lineCache_;
};

// The html5 callbacks find the back end through this. Open sets it once the canvas has proved
// usable and Close clears it; while it is null the callbacks do nothing.
WebRenderBackend* g_backend = nullptr;

// Asked anew at each use, since zooming or moving the window to another screen changes the ratio.
float Dpr() { return float(emscripten_get_device_pixel_ratio()); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!g_backend) return EM_FALSE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event also lists fingers that are down but did not change. Without this test a second
    // finger's start would send another PointerDown for the first.
    if (!t.isChanged) continue;
    bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    // A new index is given on touch start alone. A move or end from a finger that is not known
    // gives -1 and is dropped.
    int index = g_backend->FingerIndex(t.identifier, down);
    if (index < 0) continue;
    BackendEventType kind = down ? BackendEventType::PointerDown
                            : up ? BackendEventType::PointerUp
                                 : BackendEventType::PointerMove;
    // Pointer 0 is the mouse, so finger index 0 is reported as pointer 1.
    g_backend->PushPointer(kind, float(t.targetX), float(t.targetY), 1 + index);
    // The index is freed after its PointerUp is queued, and the next finger to land may then take
    // it.
    if (up) g_backend->ReleaseFinger(t.identifier);
  }
  return EM_TRUE;  // no scrolling, no mouse copies of the touches
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (!g_backend) return EM_FALSE;
  // Presses and releases count for the main button, which is 0. Moves skip the test, as they
  // belong to no button.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  BackendEventType kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? BackendEventType::PointerDown
                          : type == EMSCRIPTEN_EVENT_MOUSEUP ? BackendEventType::PointerUp
                                                             : BackendEventType::PointerMove;
  g_backend->PushPointer(kind, float(e->targetX), float(e->targetY), 0);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  if (!g_backend || e->deltaY == 0) return EM_FALSE;
  // Notches: pixel deltas come about a hundred to a notch, line deltas three.
  double per = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
  // Turned away from the user scrolls up, which the page reports as negative.
  g_backend->PushPointer(BackendEventType::Wheel, float(e->mouse.targetX), float(e->mouse.targetY), 0,
                         float(-e->deltaY / per));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!g_backend) return EM_FALSE;
  std::vector<BackendEvent> out;
  bool handled = TranslateKey(type == EMSCRIPTEN_EVENT_KEYDOWN, *e, out);
  for (BackendEvent& ev : out) g_backend->Push(std::move(ev));
  return handled ? EM_TRUE : EM_FALSE;
}

// Leaving is judged by the page being hidden, not by keyboard focus: a page that loses focus but
// stays in view reports nothing.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!g_backend) return EM_FALSE;
  bool hidden = e->hidden != 0;
  if (hidden == g_backend->hidden) return EM_FALSE;
  g_backend->hidden = hidden;
  BackendEvent ev;
  ev.type = hidden ? BackendEventType::FocusLost : BackendEventType::FocusGained;
  g_backend->Push(ev);
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  if (g_backend) g_backend->Refit();
  return EM_FALSE;
}

void WebRenderBackend::Refit() {
  // A 0 from the page leaves the stored size alone and sends no event. Otherwise the new size is
  // stored before Resized is queued, so whoever handles the event reads the new PixelWidth and
  // PixelHeight.
  if (!pn_fit_canvas()) return;
  pixelWidth_ = pn_pixel_width();
  pixelHeight_ = pn_pixel_height();
  BackendEvent ev;
  ev.type = BackendEventType::Resized;
  Push(ev);
}

bool WebRenderBackend::Open(const BackendOptions& options) {
  Close();
  options_ = options;
  pn_open();
  pn_fit_canvas();
  pixelWidth_ = pn_pixel_width();
  pixelHeight_ = pn_pixel_height();
  // This check comes before g_backend and the listeners are set, so a failed Open leaves no
  // callback behind and open_ stays false.
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) {
    LogError("render back end: the page has no canvas to draw in");
    return false;
  }
  g_backend = this;
  const char* canvas = "#canvas";
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
  // Releases and moves are heard on the whole document, so a drag that leaves the canvas still
  // moves and ends. Presses and the wheel are heard on the canvas alone.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, OnWheel);
  // Keys are heard on the window, so the canvas does not need the focus to receive them.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
  open_ = true;
  LogInfo("render back end: drawing with the page's Canvas 2D at ", pixelWidth_, "x", pixelHeight_);
  return true;
}

void WebRenderBackend::Close() {
  // Open and the destructor both call Close, so it must do nothing when the back end is not open.
  if (!open_) return;
  // This removes all listeners registered through Emscripten's html5 interface, including those
  // other code in the program may have set.
  emscripten_html5_remove_all_event_listeners();
  // Dropping the entries runs the Raster destructors, which give the page's rasters back.
  rasters_.Clear();
  measures_.Clear();
  lineCache_.clear();
  pictures_.clear();
  events_.clear();
  fingers_.clear();
  if (g_backend == this) g_backend = nullptr;
  open_ = inFrame_ = false;
}

void WebRenderBackend::PollEvents(std::vector<BackendEvent>& out) {
  // Events are added behind whatever the caller's list already holds, in the order they arrived.
  for (BackendEvent& e : events_) out.push_back(std::move(e));
  events_.clear();
}

void WebRenderBackend::PushPointer(BackendEventType type, float cssX, float cssY, int pointer, float wheel) {
  BackendEvent e;
  e.wheel = wheel;
  e.type = type;
  // The browser gives CSS pixels while drawing is done in canvas pixels: x 100 at a ratio of 2
  // becomes 200.
  float dpr = Dpr();
  e.position = {cssX * dpr, cssY * dpr};
  e.pointerId = pointer;
  Push(e);
}

// Fingers get the lowest free index while they touch, as on the desktop.
int WebRenderBackend::FingerIndex(long identifier, bool assign) {
  for (auto& f : fingers_)
    if (f.first == identifier) return f.second;
  if (!assign) return -1;
  // With indices 0 and 2 in use the search stops at 1, so a finger that stays down keeps its
  // number when others lift.
  int index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [index](auto& f) { return f.second == index; })) ++index;
  fingers_.push_back({identifier, index});
  return index;
}

void WebRenderBackend::ReleaseFinger(long identifier) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [identifier](auto& f) { return f.first == identifier; }),
                 fingers_.end());
}

std::optional<Rect> WebRenderBackend::SafeArea() const {
  // The page fills the insets in CSS order, in CSS pixels; they are scaled to canvas pixels below.
  float inset[4] = {};
  pn_safe_area(inset);
  float dpr = Dpr();
  float top = inset[0] * dpr, right = inset[1] * dpr, bottom = inset[2] * dpr, left = inset[3] * dpr;
  if (top <= 0 && right <= 0 && bottom <= 0 && left <= 0) return std::nullopt;
  // On a 1000 by 2000 canvas at a ratio of 2, a top inset of 40 gives left 0, top 80, width 1000
  // and height 1920. Insets larger than the canvas give a size of 0, not a negative one.
  return Rect{left, top, std::max(0.0f, pixelWidth_ - left - right), std::max(0.0f, pixelHeight_ - top - bottom)};
}

void WebRenderBackend::BeginFrame(Color clear) {
  if (!open_) return;
  // A frame still open is finished first, which keeps pn_begin and pn_end in pairs.
  if (inFrame_) EndFrame();
  ++frameNumber_;
  rasterPixelsThisFrame_ = 0;
  clipDepth_ = 0;
  pending_.clear();
  pn_begin(clear.r, clear.g, clear.b, clear.a);
  inFrame_ = true;
}

void WebRenderBackend::EndFrame() {
  if (!open_ || !inFrame_) return;
  // The queue must run before the clip check, because clipDepth_ changes while the queued clips
  // are carried out, not when PushClip is called.
  Flush();
  if (clipDepth_ > 0) {
    Log::Once(LogLevel::Warning, "render.clipbalance", "render back end: PushClip without PopClip in a frame");
    // Clips left open are closed here, so that the page gets a pop for each push before the frame
    // ends.
    while (clipDepth_ > 0) {
      pn_pop_clip();
      --clipDepth_;
    }
  }
  pn_end();
  inFrame_ = false;
}

void WebRenderBackend::PushClip(float x, float y, float w, float h) {
  // Clips go through the same queue as the draws, which keeps their place among them. Outside a
  // frame the call is dropped.
  if (inFrame_) pending_.push_back(PendingDraw{PendingDraw::Kind::PushClip, {}, {}, x, y, w, h});
}

void WebRenderBackend::PopClip() {
  if (inFrame_) pending_.push_back(PendingDraw{PendingDraw::Kind::PopClip, {}, {}});
}

void WebRenderBackend::DrawImage(const ImageDrawCommand& cmd) {
  if (inFrame_) pending_.push_back(PendingDraw{PendingDraw::Kind::Image, cmd, {}});
}

void WebRenderBackend::DrawText(const TextDrawCommand& cmd) {
  if (inFrame_) pending_.push_back(PendingDraw{PendingDraw::Kind::Text, {}, cmd});
}

void WebRenderBackend::Flush() {
  // The queue is handed over whole with the canvas size. It is not emptied here; the next
  // BeginFrame does that.
  RunDraws(
      pending_, pixelWidth_, pixelHeight_, [this](const ImageDrawCommand& c) { ExecuteImage(c); },
      [this](const TextDrawCommand& c) { ExecuteText(c); },
      [this](float x, float y, float w, float h) { ExecutePushClip(x, y, w, h); }, [this] { ExecutePopClip(); });
}

void WebRenderBackend::ExecutePushClip(float x, float y, float w, float h) {
  // A clip with a negative size is still counted and pushed, as an empty one, so that its PopClip
  // finds a match.
  ++clipDepth_;
  pn_push_clip(x, y, std::max(0.0f, w), std::max(0.0f, h));
}

void WebRenderBackend::ExecutePopClip() {
  // Without this test the depth would go below 0 and the page would get a pop that has no push.
  if (clipDepth_ == 0) {
    Log::Once(LogLevel::Warning, "render.popclip", "render back end: PopClip without a PushClip");
    return;
  }
  --clipDepth_;
  pn_pop_clip();
}

bool WebRenderBackend::SaveScreenshot(const std::string& path) {
  // Draws queued since BeginFrame reach the canvas in EndFrame, so a screenshot taken in mid-frame
  // does not show them.
  if (!open_) return false;
  if (!pn_save_png(path.c_str())) {
    LogError("screenshot: cannot write \"", path, "\"");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- pictures

PictureInfo& WebRenderBackend::Picture(const std::string& picture) {
  auto found = pictures_.find(picture);
  if (found != pictures_.end()) return found->second;
  // The entry is made before the file is read and starts as Missing. A picture that fails below is
  // therefore not read again at its next draw, but stays missing until Close. References to
  // entries stay valid as more are added, since an unordered_map does not move its elements.
  PictureInfo& info = pictures_[picture];
  namespace fs = std::filesystem;
  info.file = PictureFile(options_.contentDir, picture);
  std::string bytes;
  if (info.file.empty() || !ReadWholeFile(info.file, bytes)) {
    Log::Once(LogLevel::Warning, "picture.missing:" + picture,
              "missing picture \"" + picture + "\" (looked in \"" + options_.contentDir + "\")");
    return info;
  }
  bool svg = Lower(fs::path(info.file).extension().string()) == ".svg";
  // The size is read from the file's own data, not from the decoded image, so PictureNativeSize
  // can answer while the page is still decoding.
  std::optional<Vec2> size = svg ? SvgDeclaredSize(bytes) : PngSize(info.file);
  if (!size) {
    Log::Once(LogLevel::Warning, "picture.unreadable:" + picture,
              "picture \"" + info.file + "\" has no size the page can read");
    return info;
  }
  info.nativeSize = *size;
  info.handle = pn_picture_create(bytes.data(), int(bytes.size()), svg ? 1 : 0);
  // The kind is set last, so the early returns above leave the picture Missing.
  info.kind = svg ? PictureKind::Svg : PictureKind::Raster;
  return info;
}

std::optional<Vec2> WebRenderBackend::PictureNativeSize(const std::string& picture) {
  if (picture.empty()) return std::nullopt;
  const PictureInfo& info = Picture(picture);
  if (info.kind == PictureKind::Missing) return std::nullopt;
  return info.nativeSize;
}

Raster* WebRenderBackend::Rasterise(const std::string& name, PictureInfo& info, int width) {
  // The height follows the picture's proportions and is at least 1. A 300 by 100 picture at width
  // 50 gives 16.67, rounded to 17; a 1000 by 2 one at width 100 gives 0.2, which rounds to 0 and
  // is raised to 1.
  int height = std::max(1, int(std::lround(width * info.nativeSize.y / info.nativeSize.x)));
  int handle = pn_raster_create(info.handle, width, height);
  // A failure is not put in the cache, so a later draw can try again.
  if (handle <= 0) return nullptr;
  rasterPixelsThisFrame_ += long(width) * height;
  // The cost is four bytes a pixel, so a 1024 by 1024 raster takes 4 MiB of the cache's 128. The
  // pointer leads into the cache: use it before anything else is inserted, as that may push this
  // entry out.
  return &rasters_.Insert({name, width}, Raster(handle, width, height), size_t(width) * size_t(height) * 4);
}

// The same choice of size as the desktop: exact once steady, else buckets.
Raster* WebRenderBackend::RasterFor(const std::string& name, PictureInfo& info, float fullW, float fullH) {
  // PictureAtSize settles the width and calls back to Rasterise for it. The last callback looks at
  // pixels already spent, so one large raster can carry the frame past the limit.
  return PictureAtSize(
      rasters_, name, info.nativeSize, fullW, fullH, kMaxTextureSide, kMaxTextureSide, info.widths, frameNumber_,
      [&](int width) { return Rasterise(name, info, width); },
      [this] { return rasterPixelsThisFrame_ >= kRasterPixelsPerFrame; });
}

void WebRenderBackend::ExecuteImage(const ImageDrawCommand& cmd) {
  float w = cmd.width, h = cmd.height;
  bool flipX = cmd.flipX, flipY = false;
  // A negative size mirrors the picture. A negative width together with flipX cancels out and
  // draws it the right way round.
  if (w < 0) {
    w = -w;
    flipX = !flipX;
  }
  if (h < 0) {
    h = -h;
    flipY = true;
  }
  // The tests are written as "not greater than 0" so that NaN is refused as well; "w <= 0" would
  // be false for NaN and let it through.
  if (!(w > 0) || !(h > 0) || !(cmd.color.a > 0) || !std::isfinite(cmd.center.x) || !std::isfinite(cmd.center.y))
    return;
  const Color& c = cmd.color;
  // A command without a picture is a plain rectangle in the command's colour.
  if (cmd.picture.empty()) {
    pn_fill(cmd.center.x, cmd.center.y, w, h, cmd.angleDegrees, c.r, c.g, c.b, c.a);
    return;
  }
  PictureInfo& info = Picture(cmd.picture);
  if (info.kind == PictureKind::Missing) return;
  int state = pn_picture_state(info.handle);
  // A negative state is a picture the page failed to decode, and 0 is one it has not finished.
  if (state < 0) {
    Log::Once(LogLevel::Warning, "picture.decode:" + cmd.picture, "the page cannot decode \"" + info.file + "\"");
    return;
  }
  if (state == 0) return;  // still decoding: shows from a later frame on
  float u0 = Clamp01(cmd.u0), u1 = Clamp01(cmd.u1), v0 = Clamp01(cmd.v0), v1 = Clamp01(cmd.v1);
  // A part lying wholly outside the picture has no width or height left after clamping. Stopping
  // here also keeps the divisions below from dividing by 0.
  if (!(u1 > u0) || !(v1 > v0)) return;
  // The sign tells pn_draw what the number is: negative for a decoded picture, positive for a
  // raster made from an SVG.
  int source = -info.handle;  // a raster picture is drawn from its image
  float pw = info.nativeSize.x, ph = info.nativeSize.y;
  if (info.kind == PictureKind::Svg) {
    // The size asked for is that of the whole picture, such that the shown part comes out at w by
    // h. Showing u from 0.25 to 0.75 at width 100 asks for 100 / 0.5 = 200.
    Raster* raster = RasterFor(cmd.picture, info, w / (u1 - u0), h / (v1 - v0));
    if (!raster) return;
    source = raster->handle;
    // The source rectangle is counted in the pixels of what is drawn from, so for an SVG the
    // raster's size replaces the native one.
    pw = float(raster->width);
    ph = float(raster->height);
  }
  // The source rectangle is kept at least one pixel each way: a share of 0.001 of 200 pixels is
  // 0.2 and is raised to 1.
  pn_draw(source, u0 * pw, v0 * ph, std::max(1.0f, (u1 - u0) * pw), std::max(1.0f, (v1 - v0) * ph), cmd.center.x,
          cmd.center.y, w, h, cmd.angleDegrees, flipX, flipY, c.r, c.g, c.b, c.a);
}

// ---------------------------------------------------------------- text

LineMetrics WebRenderBackend::MeasureLine(const std::string& line, const std::string& font) {
  // The separator keeps the font and the line from running together into the key of another pair.
  std::string key = font + '\x1f' + line;
  auto found = lineCache_.find(key);
  if (found != lineCache_.end()) return found->second;
  // The cache is emptied whole once it holds more than 4096 lines. Callers get copies of the
  // metrics, so none is left with a dangling one.
  if (lineCache_.size() > 4096) lineCache_.clear();
  float m[3] = {};
  pn_measure(line.c_str(), font.c_str(), m);
  LineMetrics metrics{m[0], m[1], m[2]};
  return lineCache_[key] = metrics;
}

Vec2 WebRenderBackend::Measure(const std::string& text, int pixels, bool bold, const std::string& language) {
  if (text.empty() || pixels <= 0) return {};
  FontChoice fonts = ChooseFonts(language, text);
  // Size, weight and font choice are all in the key, because the same text measures differently
  // under each.
  std::string key = text + '\x1f' + std::to_string(pixels) + (bold ? "b" : "r") + fonts.Key();
  if (Vec2* cached = measures_.Find(key)) return *cached;
  std::string font = CssFont(fonts, pixels, bold);
  Vec2 size;
  for (const std::string& line : Lines(text)) {
    LineMetrics m = MeasureLine(line, font);
    size.x = std::max(size.x, m.width);
    // Each line's height is rounded up by itself: an ascent of 18.2 and a descent of 5.1 make
    // 23.3, so 24, and two such lines make 48. The width is that of the widest line.
    size.y += std::ceil(m.ascent + m.descent);
  }
  size.x = std::ceil(size.x);
  measures_.Insert(key, size, 0);
  return size;
}

Vec2 WebRenderBackend::MeasureText(const std::string& text, float fontPixels, bool bold, const std::string& language) {
  return Measure(text, FontPixels(fontPixels), bold, language);
}

void WebRenderBackend::ExecuteText(const TextDrawCommand& cmd) {
  if (cmd.text.empty()) return;
  int pixels = FontPixels(cmd.fontPixels);
  if (pixels <= 0) return;
  // Text with a clear fill is still drawn if it has a visible outline; it is skipped when neither
  // would show.
  bool showFill = cmd.color.a > 0, showOutline = cmd.outlinePixels > 0 && cmd.outlineColor.a > 0;
  if (!showFill && !showOutline) return;
  TextFit fit;
  // FitText measures through the callback, at whatever sizes it asks for, and fills in the fit.
  // The font below is then built from fit.drawPixels, not from the size first asked for.
  if (!FitText(cmd, pixels, [&](int px) { return Measure(cmd.text, px, cmd.bold, cmd.language); }, fit)) return;
  FontChoice fonts = ChooseFonts(cmd.language, cmd.text);
  std::string font = CssFont(fonts, fit.drawPixels, cmd.bold);
  float align = cmd.alignH == TextAlignH::Left ? 0.0f : cmd.alignH == TextAlignH::Center ? 0.5f : 1.0f;
  // Position, angle and scale are handed over once here, and the lines are then placed from the
  // block's own top left corner. Nothing may return before pn_text_end.
  pn_text_begin(cmd.center.x, cmd.center.y, cmd.angleDegrees, fit.x, fit.y, fit.scale);
  float top = 0;
  const Color& c = cmd.color;
  const Color& o = cmd.outlineColor;
  for (const std::string& line : Lines(cmd.text)) {
    LineMetrics m = MeasureLine(line, font);
    float x = std::round((fit.size.x - m.width) * align);
    // An empty line draws nothing but still moves the next one down.
    if (!line.empty())
      pn_text_line(line.c_str(), font.c_str(), x, top + m.ascent, c.r, c.g, c.b, showFill ? c.a : 0,
                   showOutline ? float(fit.outline) : 0.0f, o.r, o.g, o.b, o.a);
    // This must round as Measure does, or the lines would drift from the height the block was
    // fitted with.
    top += std::ceil(m.ascent + m.descent);
  }
  pn_text_end();
}

}  // namespace

std::unique_ptr<RenderBackend> CreateWebRenderBackend() { return std::make_unique<WebRenderBackend>(); }

}  // namespace engine
