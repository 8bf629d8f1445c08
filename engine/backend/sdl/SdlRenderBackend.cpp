// SDL2 window (or off-screen surface) with SDL_image pictures and SDL_ttf text.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/backend/Backend.h"
#include "engine/backend/common/DrawQueue.h"
#include "engine/backend/common/FontChoice.h"
#include "engine/backend/common/LruCache.h"
#include "engine/backend/common/PictureSizing.h"
#include "engine/backend/common/SvgSize.h"
#include "engine/backend/common/TextFit.h"
#include "engine/backend/sdl/SdlFrameCuts.h"
#include "engine/backend/sdl/SdlKeptBackBuffer.h"
#include "engine/backend/sdl/SdlKeys.h"
#include "engine/backend/sdl/SdlPad.h"
#include "engine/backend/sdl/SdlPictureFormat.h"
#include "engine/backend/sdl/SdlRendererChoice.h"
#include "engine/backend/sdl/SdlTurnedPictures.h"
#include "engine/backend/sdl/SdlUnderlay.h"
#include "engine/backend/sdl/SdlWindowPlace.h"
#include "engine/backend/sdl/WindowPresence.h"
#include "engine/util/HeapTuning.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureFree {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct FontFree {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;
using FontPtr = std::unique_ptr<TTF_Font, FontFree>;

// An open font and the pixel size it is set to. Each open font holds its own
// copy of the file's tables (about 0.3 MB for a Latin face), so one serves
// every size where SDL_ttf can change the size of an open font.
struct SizedFont {
  FontPtr font;
  int pixels = 0;
};
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
constexpr bool kFontsResize = true;
#else
constexpr bool kFontsResize = true;
#endif

// Texture memory for pictures and for text; beyond it the least recently
// drawn are dropped and made again when next needed. 10 MB holds a scene's
// pictures and its popups' (backdrops are cut to the frame): going back to
// a scene makes some again, half as many pixels again as 24 MB did, which
// mostly kept sizes that pictures passed through as they grew.
constexpr size_t kPictureCacheBytes = 10u << 20;
constexpr size_t kPictureCacheEntries = 1024;
constexpr size_t kTextCacheBytes = 2u << 20;
// Turned and mirrored pictures of the software renderer.
constexpr size_t kTurnedCacheEntries = 1024;
constexpr size_t kTurnedCacheBytes = 4u << 20;
// How often a window hands the heap's free pages back: their space is
// free between frames but would stay resident and add up.
constexpr Uint64 kReturnHeapPagesMs = 2000;
// Full-bleed pictures cut to the frame (a backdrop or two).
constexpr size_t kFrameCutEntries = 4;
constexpr size_t kFrameCutBytes = 8u << 20;
constexpr size_t kTextCacheEntries = 512;
// Parts of large pictures cut to the frame: a backdrop or two per scene.
constexpr size_t kPartEntries = 16;
constexpr size_t kMeasureCacheEntries = 2048;
constexpr size_t kFontCacheEntries = 48;
// SVG rasterising per frame, in pixels: a popup scaling up would otherwise
// rasterise every picture at every size step.
constexpr long kRasterPixelsPerFrame = 4l << 20;
constexpr int kMaxTextureSide = 4096;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

using namespace drawing;

struct TextRun {
  TTF_Font* font = nullptr;
  FontFace face = kLatinFace;
  std::string utf8;
  int x = 0, width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  int width = 0;
  int ascent = 0;   // baseline below the line's top
  int advance = 0;  // distance to the next line's top
};

struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0, height = 0;
};

struct TextTexture {
  TexturePtr fill, outline;
  float offsetX = 0, offsetY = 0;  // texture corner relative to the layout corner
  int width = 0, height = 0;       // texture pixels
};

// Coverage of `src` laid over `dst` at (x, y). Both hold white with alpha as
// coverage, so only the alpha needs combining.
void MergeCoverage(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  SurfacePtr converted;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) return;
    src = converted.get();
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  int x0 = std::max(0, -x), y0 = std::max(0, -y);
  int x1 = std::min(src->w, dst->w - x), y1 = std::min(src->h, dst->h - y);
  for (int sy = y0; sy < y1; ++sy) {
    const Uint32* in =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (sy + y) * dst->pitch) + x;
    for (int sx = x0; sx < x1; ++sx) {
      Uint32 sa = in[sx] >> 24;
      if (sa == 0) continue;
      Uint32 da = out[sx] >> 24;
      Uint32 a = sa + (da * (255 - sa) + 127) / 255;
      out[sx] = (a << 24) | 0x00ffffffu;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
}

// ---------------------------------------------------------------- back end

enum class PictureKind { Missing, Svg, Raster };

struct PictureInfo {
  PictureKind kind = PictureKind::Missing;
  std::string file;
  std::string svgText;
  Vec2 nativeSize;
  // The widths an SVG was drawn at in the last frame and in this one.
  mutable DrawnWidths widths;
};

// The part of a large picture that lands in the frame, as a picture of its
// own (the document cut to that part).
struct PicturePart {
  std::string name;  // the picture's name and its part: its key in the texture cache
  PictureInfo info;
};

struct PictureTexture {
  TexturePtr texture;
  int width = 0, height = 0;
  bool opaque = false;  // no see-through pixel: drawn without blending
};

// Whether every pixel of a picture is fully opaque.
bool SurfaceIsOpaque(SDL_Surface* surface) {
  if (!surface || !surface->format->Amask) return surface != nullptr;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < surface->w && opaque; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + size_t(x) * surface->format->BytesPerPixel,
                  std::min<size_t>(4, surface->format->BytesPerPixel));
      opaque = (pixel & surface->format->Amask) == surface->format->Amask;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

class SdlRenderBackend final : public RenderBackend {
 public:
  SdlRenderBackend()
      : parts_(kPartEntries, ~size_t(0)),
        textures_(kPictureCacheEntries, kPictureCacheBytes),
        texts_(kTextCacheEntries, kTextCacheBytes),
        turned_(kTurnedCacheEntries, kTurnedCacheBytes),
        frameCuts_(kFrameCutEntries, kFrameCutBytes),
        measures_(kMeasureCacheEntries, ~size_t(0)),
        fonts_(kFontCacheEntries, ~size_t(0)) {}
  ~SdlRenderBackend() override { Close(); }

  bool Open(const BackendOptions& options) override;
  void Close() override;
  void PollEvents(std::vector<BackendEvent>& out) override;
  int PixelWidth() const override { return pixelWidth_; }
  int PixelHeight() const override { return pixelHeight_; }
  void BeginFrame(Color clear) override;
  void DrawImage(const ImageDrawCommand& cmd) override;
  void DrawText(const TextDrawCommand& cmd) override;
  void PushClip(float x, float y, float w, float h) override;
  void PopClip() override;
  void EndFrame() override;
  bool ShowsLastFrame() const override { return showsLast_ && !headless_; }
  bool DrewStandIns() const override { return standInsShown_; }
  // Off screen, the drawing surface is ours and always holds the last frame.
  bool CanRedrawAreas() const override {
    return (keepsSurface_ && (headless_ || ShowsLastFrame())) ||
           (keptBackBuffer_ && ShowsLastFrame() && (!subBuffer_ || sizedSwaps_ >= 2)) ||
           (useFrameTexture_ && frameHolds_ && ShowsLastFrame());
  }
  void BeginFrameAreas(Color clear, const std::vector<PixelRect>& areas) override;
  bool SaveScreenshot(const std::string& path) override;
  void CaptureNextFrame() override { captureNext_ = true; }
  bool SetVSync(bool on) override;
  bool SetFullscreen(bool on) override;
  bool Fullscreen() const override;
  std::optional<WindowPlacement> Placement() const override;
  std::optional<Vec2> PictureNativeSize(const std::string& picture) override;
  Vec2 MeasureText(const std::string& text, float fontPixels, bool bold,
                   const std::string& language) override;

 private:
  void RefreshPixelSize();
  void DropTextures();
  bool MakeWhite();
  bool ShowAreas();
  void NoteTargetFormat();
  void RemakeSurfaceRenderer();
  void ApplyClip();
  // A frame's draws are kept until its end, so that what an opaque layer
  // hides is never drawn.
  void Flush();
  void ExecuteImage(const ImageDrawCommand& cmd);
  void ExecuteText(const TextDrawCommand& cmd);
  // Draws a turned or mirrored picture from the software renderer's kept
  // turns; false when it is to be drawn straight.
  bool DrawTurned(const ImageDrawCommand& cmd, SDL_Texture* texture, int textureW, int textureH, const SDL_Rect& src,
                  const SDL_FRect& dst, SDL_RendererFlip flip);
  // True when a copy to dst reaches past the frame's edges.
  bool Overflows(const SDL_FRect& dst) const;
  void CopyCutToFrame(const std::string& picture, SDL_Texture* texture, int textureW, int textureH, bool opaque,
                      const SDL_Rect& src, const SDL_FRect& dst, Color color);
  // Points drawing at the frame texture (made or remade at the window's
  // size); false when the frame goes straight to the window.
  bool DrawIntoFrameTexture();
  void ExecutePushClip(float x, float y, float w, float h);
  void ExecutePopClip();
  // False when a copy to dst (turned by angle about pivot, or about its
  // centre) would land wholly outside the clip or the frame.
  bool Visible(const SDL_FRect& dst, double angle, const SDL_FPoint* pivot) const;
  void TranslateEvent(const SDL_Event& e, std::vector<BackendEvent>& out);
  void NoteWindowedPlacement();
  PixelPoint WindowToPixels(float x, float y) const;
  int FingerIndex(SDL_TouchID touch, SDL_FingerID finger, bool assign);
  TexturePtr MakeTexture(SDL_Surface* surface, bool smooth);
  // A picture's texture, in the layout of what it is drawn into; may swap
  // the surface's red and blue in place.
  TexturePtr MakePictureTexture(SDL_Surface* surface);

  const PictureInfo& Picture(const std::string& picture);
  PictureTexture* PictureTextureFor(const std::string& name, const PictureInfo& info, float fullW,
                                    float fullH);
  PictureTexture* RasteriseSvg(const std::string& name, const PictureInfo& info, int width);
  const PicturePart* PartOf(const std::string& name, const PictureInfo& info, const FramePart& part);

  std::string FontFile(FontFace face, bool bold);
  TTF_Font* Font(FontFace face, int cjkIndex, bool bold, int pixels, int outline);
  bool BuildLayout(const std::string& text, int pixels, bool bold, const FontChoice& fonts,
                   TextLayout& layout);
  Vec2 Measure(const std::string& text, int pixels, bool bold, const std::string& language);
  TextTexture* RenderText(const std::string& text, int pixels, bool bold, const std::string& language,
                          int outline, TextAlignH alignH);

  BackendOptions options_;
  bool open_ = false, headless_ = false, ttf_ = false, inFrame_ = false;
  // The window shows the last present untouched (nothing exposed or resized since).
  bool showsLast_ = false;
  bool keepsSurface_ = false;
  bool keptBackBuffer_ = false;  // an OpenGL window whose back buffer keeps the pixels
  SubBufferPresent subBuffer_;    // how such a window shows parts of it, where it can
  // Swaps in a row at the window's present size (parts of a frame are
  // shown without swapping only once the back buffer has that size).
  int sizedSwaps_ = 0, swapW_ = 0, swapH_ = 0;
  // Pictures drawn from another size this frame, and in the last one shown.
  bool standInsNow_ = false, standInsShown_ = true;
  // GL renderers draw a frame into a texture of their own format, which
  // keeps its pixels, and copy that to the window: a frame may then repaint
  // only what changed. Without render targets they draw straight in.
  bool useFrameTexture_ = false, intoFrame_ = false, frameHolds_ = false;
  Uint32 frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
  TexturePtr frame_;
  int frameW_ = 0, frameH_ = 0;
  // Where this frame repaints; empty for the whole frame.
  std::vector<SDL_Rect> areas_;
  Color areaClear_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SurfacePtr target_;     // headless drawing surface
  SurfacePtr lastFrame_;  // headless copy of the last finished frame
  // A window is drawn straight into: no frame texture to copy from, so no
  // render target to get wrong. A screenshot reads the window itself.
  WindowPresence presence_;
  SdlPads pads_;
  WindowPlacement placement_;  // the windowed size and place, kept while fullscreen
  bool captureNext_ = false;
  SurfacePtr captured_;  // what the window showed when it was asked for
  TexturePtr white_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int maxTextureWidth_ = kMaxTextureSide, maxTextureHeight_ = kMaxTextureSide;

  std::vector<SDL_Rect> clips_;
  std::vector<PendingDraw> pending_;
  std::vector<std::pair<std::pair<SDL_TouchID, SDL_FingerID>, int>> fingers_;

  std::unordered_map<std::string, PictureInfo> pictures_;
  LruCache<std::string, PicturePart> parts_;
  LruCache<std::pair<std::string, int>, PictureTexture> textures_;  // (picture, SVG width or 0)
  long rasterPixelsThisFrame_ = 0;
  long frameNumber_ = 0;
  Uint64 heapReturned_ = 0;  // SDL ticks

  std::string fontFiles_[kFaceCount][2];
  bool fontFilesResolved_[kFaceCount][2] = {};
  LruCache<std::string, TextTexture> texts_;
  SdlTurnedPictures turned_;
  SdlFrameCuts frameCuts_;
  SdlUnderlay underlay_;
  Uint32 targetFormat_ = SDL_PIXELFORMAT_ARGB8888;  // of what the renderer draws into
  Uint32 pictureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  LruCache<std::string, Vec2> measures_;
  LruCache<std::string, SizedFont> fonts_;
};

bool SdlRenderBackend::Open(const BackendOptions& options) {
  Close();
  if (options.windowWidth <= 0 || options.windowHeight <= 0 || options.windowWidth > 16384 ||
      options.windowHeight > 16384) {
    LogError("render back end: window size ", options.windowWidth, "x", options.windowHeight,
             " is not usable");
    return false;
  }
  options_ = options;
  headless_ = options.headless;
  if (headless_) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    // Android's back key reaches us as a key instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("render back end: SDL video did not start: ", SDL_GetError());
    if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return false;
  }
  open_ = true;

  if (headless_) {
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, options.windowWidth, options.windowHeight, 32,
                                                 SDL_PIXELFORMAT_RGBA32));
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_.get());
  } else {
    placement_ = PlacementToOpen(options);
    // A GL driver that draws on the CPU does much of its allocating while
    // the renderer is made: its heap settings are in place before.
    TuneHeap(kGlHeap);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = placement_.hasPosition ? placement_.x : int(SDL_WINDOWPOS_CENTERED);
    int y = placement_.hasPosition ? placement_.y : int(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.windowWidth, options.windowHeight, flags);
    NoteWindowedPlacement();
    if (window_) renderer_ = CreateWindowRenderer(window_, options.vsync);
  }
  if (!renderer_) {
    LogError("render back end: cannot create the ", headless_ ? "off-screen surface" : "window", ": ",
             SDL_GetError());
    Close();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) maxTextureWidth_ = std::min(kMaxTextureSide, info.max_texture_width);
    if (info.max_texture_height > 0) maxTextureHeight_ = std::min(kMaxTextureSide, info.max_texture_height);
    if (!headless_ && info.name && std::string(info.name) == "software") TuneHeap(kSoftwareHeap);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  keepsSurface_ = headless_;
  keptBackBuffer_ = false;
  useFrameTexture_ = false;
  if (!headless_) {
    SDL_RendererInfo chosen;
    if (SDL_GetRendererInfo(renderer_, &chosen) == 0) {
      LogInfo("render back end: drawing with the \"", chosen.name ? chosen.name : "?", "\" renderer");
      // It draws into the window's own surface, which keeps its pixels
      // from one present to the next (GL back buffers only where presents
      // leave them alone or EGL promises it).
      keepsSurface_ = chosen.name && std::string(chosen.name) == "software";
      keptBackBuffer_ = !keepsSurface_ && (subBuffer_.Open() || KeepBackBufferAcrossSwaps());
      if (keptBackBuffer_)
        LogInfo("render back end: the window keeps its pixels between frames",
                subBuffer_ ? " and shows only what changed" : "");
      useFrameTexture_ = !keepsSurface_ && !keptBackBuffer_ && (chosen.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
      if (chosen.num_texture_formats > 0) frameFormat_ = chosen.texture_formats[0];
    }
  }
  NoteTargetFormat();
  if (!headless_) {
    presence_.Reset();
    pads_.Open();
  }

  if (!MakeWhite()) {
    LogError("render back end: cannot create textures: ", SDL_GetError());
    Close();
    return false;
  }

  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() == 0) {
    ttf_ = true;
  } else {
    LogError("render back end: SDL_ttf did not start, text will not be drawn: ", TTF_GetError());
  }
  RefreshPixelSize();
  return true;
}

void SdlRenderBackend::Close() {
  if (!open_) return;
  pads_.CloseAll();
  DropTextures();
  pictures_.clear();
  parts_.Clear();
  measures_.Clear();
  fonts_.Clear();
  for (auto& resolved : fontFilesResolved_) resolved[0] = resolved[1] = false;
  if (ttf_) TTF_Quit();
  ttf_ = false;
  subBuffer_.Close();
  sizedSwaps_ = swapW_ = swapH_ = 0;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  target_.reset();
  lastFrame_.reset();
  captured_.reset();
  captureNext_ = false;
  clips_.clear();
  pending_.clear();
  fingers_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  open_ = inFrame_ = false;
  pixelWidth_ = pixelHeight_ = 0;
}

bool SdlRenderBackend::MakeWhite() {
  white_.reset();
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, pictureFormat_);
  if (white) {
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    white_ = MakeTexture(white, false);
    SDL_FreeSurface(white);
  }
  return white_ != nullptr;
}

void SdlRenderBackend::DropTextures() {
  turned_.Clear();
  frameCuts_.Clear();
  underlay_.Clear();
  textures_.Clear();
  texts_.Clear();
  white_.reset();
  frame_.reset();
  frameW_ = frameH_ = 0;
  frameHolds_ = intoFrame_ = false;
}

bool SdlRenderBackend::DrawIntoFrameTexture() {
  intoFrame_ = false;
  if (!useFrameTexture_ || pixelWidth_ <= 0 || pixelHeight_ <= 0) return false;
  if (!frame_ || frameW_ != pixelWidth_ || frameH_ != pixelHeight_) {
    frame_.reset(SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, pixelWidth_, pixelHeight_));
    frameW_ = pixelWidth_;
    frameH_ = pixelHeight_;
    frameHolds_ = false;
    if (frame_) {
      SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);  // copied 1:1
    }
  }
  if (!frame_ || SDL_SetRenderTarget(renderer_, frame_.get()) != 0) {
    LogInfo("render back end: no frame texture (", SDL_GetError(), "), drawing straight into the window");
    useFrameTexture_ = false;
    frame_.reset();
    SDL_SetRenderTarget(renderer_, nullptr);
    return false;
  }
  intoFrame_ = true;
  return true;
}

TexturePtr SdlRenderBackend::MakeTexture(SDL_Surface* surface, bool smooth) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface));
  if (!texture) return texture;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

TexturePtr SdlRenderBackend::MakePictureTexture(SDL_Surface* surface) {
  Uint32 have = surface->format->format;
  if (have == pictureFormat_) return MakeTexture(surface, true);
  if (SwapsRedAndBlue(have, pictureFormat_)) {
    // The same pixels under their new name, made before they are swapped.
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                       surface->pitch, pictureFormat_));
    if (view) {
      SwapRedAndBlue(surface);
      return MakeTexture(view.get(), true);
    }
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, pictureFormat_, 0));
  return MakeTexture(converted ? converted.get() : surface, true);
}

void SdlRenderBackend::RefreshPixelSize() {
  if (headless_) {
    pixelWidth_ = target_ ? target_->w : 0;
    pixelHeight_ = target_ ? target_->h : 0;
    return;
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
    pixelWidth_ = w;
    pixelHeight_ = h;
  }
}

void SdlRenderBackend::ApplyClip() {
  if (!renderer_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else if (clips_.back().w > 0 && clips_.back().h > 0) {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
  // An empty clip is not handed to SDL (it would read it as "no clip"):
  // draws are skipped instead.
}

void SdlRenderBackend::BeginFrame(Color clear) {
  if (!renderer_) return;
  if (inFrame_) EndFrame();
  rasterPixelsThisFrame_ = 0;
  standInsNow_ = false;
  ++frameNumber_;
  frameCuts_.NextFrame();
  if (!clips_.empty()) {
    Log::Once(LogLevel::Warning, "render.clipbalance",
              "render back end: PushClip without PopClip in a frame");
    clips_.clear();
  }
  areas_.clear();
  if (!headless_) RefreshPixelSize();
  if (!headless_) DrawIntoFrameTexture();
  ApplyClip();
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_RenderClear(renderer_);
  areaClear_ = clear;
  inFrame_ = true;
}

void SdlRenderBackend::BeginFrameAreas(Color clear, const std::vector<PixelRect>& areas) {
  if (!CanRedrawAreas()) return BeginFrame(clear);
  if (!renderer_) return;
  if (inFrame_) EndFrame();
  if (useFrameTexture_) {
    RefreshPixelSize();
    // A texture made anew holds nothing to keep.
    if (frameW_ != pixelWidth_ || frameH_ != pixelHeight_ || !DrawIntoFrameTexture()) return BeginFrame(clear);
  }
  rasterPixelsThisFrame_ = 0;
  standInsNow_ = false;
  ++frameNumber_;
  frameCuts_.NextFrame();
  clips_.clear();
  areas_.clear();
  for (const PixelRect& a : areas)
    if (a.w > 0 && a.h > 0) areas_.push_back({a.x, a.y, a.w, a.h});
  areaClear_ = clear;
  inFrame_ = true;
}

void SdlRenderBackend::EndFrame() {
  if (!renderer_) return;
  Flush();
  if (!headless_) {
    Uint64 now = SDL_GetTicks64();
    if (now - heapReturned_ >= kReturnHeapPagesMs) {
      heapReturned_ = now;
      ReturnFreeHeapPages();
    }
  }
  if (!clips_.empty()) {
    Log::Once(LogLevel::Warning, "render.clipbalance",
              "render back end: PushClip without PopClip in a frame");
    clips_.clear();
  }
  inFrame_ = false;
  standInsShown_ = standInsNow_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (headless_) {
    SDL_RenderFlush(renderer_);
    if (!lastFrame_ || lastFrame_->w != target_->w || lastFrame_->h != target_->h) {
      lastFrame_.reset(SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32, SDL_PIXELFORMAT_RGBA32));
    }
    if (lastFrame_) {
      SDL_SetSurfaceBlendMode(target_.get(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(target_.get(), nullptr, lastFrame_.get(), nullptr);
    }
    return;
  }
  if (intoFrame_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_.get(), nullptr, nullptr);
    intoFrame_ = false;
    frameHolds_ = true;
  }
  if (captureNext_) {
    captureNext_ = false;
    captured_.reset(SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_RGBA32));
    if (captured_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, captured_->pixels,
                                          captured_->pitch) != 0) {
      LogError("screenshot: cannot read the window: ", SDL_GetError());
      captured_.reset();
    }
  }
  showsLast_ = true;
  if (ShowAreas()) return;
  SDL_RenderPresent(renderer_);
  sizedSwaps_ = swapW_ == pixelWidth_ && swapH_ == pixelHeight_ ? sizedSwaps_ + 1 : 1;
  swapW_ = pixelWidth_;
  swapH_ = pixelHeight_;
}

bool SdlRenderBackend::ShowAreas() {
  // SDL's present sends the whole window to the X server (and skips hidden windows).
  if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
  if (subBuffer_) {
    if (areas_.empty()) return false;
    SDL_RenderFlush(renderer_);
    if (!subBuffer_.Show(areas_, pixelWidth_, pixelHeight_)) {
      LogInfo("render back end: the X server refused part of a frame, showing the next one whole");
      showsLast_ = false;
      sizedSwaps_ = 0;
    }
    return true;
  }
  if (!keepsSurface_) return false;
  // The surface renderer's own present only finishes its draws.
  SDL_RenderPresent(renderer_);
  int shown = areas_.empty() ? SDL_UpdateWindowSurface(window_)
                             : SDL_UpdateWindowSurfaceRects(window_, areas_.data(), int(areas_.size()));
  if (shown != 0) showsLast_ = false;  // a resize on its way: the next frame is drawn whole
  return true;
}

void SdlRenderBackend::NoteTargetFormat() {
  // Asked only right after the surface was made: asking later could make
  // SDL replace the surface the renderer draws into.
  SDL_Surface* surface = headless_ ? target_.get() : keepsSurface_ ? SDL_GetWindowSurface(window_) : nullptr;
  targetFormat_ = surface ? surface->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888);
  pictureFormat_ = PictureFormatFor(targetFormat_);
}

void SdlRenderBackend::RemakeSurfaceRenderer() {
  // Every picture is drawn at a new size after a resize anyway.
  DropTextures();
  SDL_DestroyRenderer(renderer_);
  renderer_ = CreateSurfaceRenderer(window_);
  if (!renderer_) {
    LogError("render back end: cannot draw into the resized window: ", SDL_GetError());
    return;
  }
  NoteTargetFormat();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  MakeWhite();
}

bool SdlRenderBackend::SetVSync(bool on) {
  if (!renderer_ || headless_) return false;
  if (subBuffer_) {
    // Parts of frames are shown without a swap, so presents cannot follow
    // the display: the game's own pacing keeps time instead.
    SDL_RenderSetVSync(renderer_, 0);
    return false;
  }
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) return false;
  SDL_RendererInfo info;
  return on && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool SdlRenderBackend::SaveScreenshot(const std::string& path) {
  if (!renderer_) {
    LogError("screenshot: the render back end is not open");
    return false;
  }
  SDL_Surface* image = headless_ ? lastFrame_.get() : captured_.get();
  if (!image) {
    LogError("screenshot: no finished frame to save");
    return false;
  }
  if (IMG_SavePNG(image, path.c_str()) != 0) {
    LogError("screenshot: cannot write \"", path, "\": ", IMG_GetError());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- events

PixelPoint SdlRenderBackend::WindowToPixels(float x, float y) const {
  if (headless_ || !window_) return {x, y};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  float sx = w > 0 ? float(pixelWidth_) / float(w) : 1.0f;
  float sy = h > 0 ? float(pixelHeight_) / float(h) : 1.0f;
  return {x * sx, y * sy};
}

// Fingers get the lowest free index while they touch.
int SdlRenderBackend::FingerIndex(SDL_TouchID touch, SDL_FingerID finger, bool assign) {
  auto key = std::make_pair(touch, finger);
  for (auto& f : fingers_)
    if (f.first == key) return f.second;
  if (!assign) return -1;
  int index = 0;
  for (bool taken = true; taken; ++index) {
    taken = false;
    for (auto& f : fingers_) taken = taken || f.second == index;
    if (!taken) break;
  }
  fingers_.push_back({key, index});
  return index;
}

std::optional<WindowPlacement> SdlRenderBackend::Placement() const {
  if (!window_) return std::nullopt;
  WindowPlacement p = placement_;
  p.fullscreen = Fullscreen();
  return p;
}

bool SdlRenderBackend::SetFullscreen(bool on) {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning("render back end: cannot ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderBackend::Fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlRenderBackend::NoteWindowedPlacement() {
  // Fullscreen and maximised sizes are not the window's own.
  if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED |
                                                   SDL_WINDOW_MINIMIZED)) != 0)
    return;
  SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
  SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
  placement_.hasPosition = true;
}

void SdlRenderBackend::PollEvents(std::vector<BackendEvent>& out) {
  if (!open_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) TranslateEvent(e, out);
}

void SdlRenderBackend::TranslateEvent(const SDL_Event& e, std::vector<BackendEvent>& out) {
  auto push = [&out](BackendEventType type, PixelPoint at = {}, int pointer = 0) {
    // Closing the last window sends both a close and a quit.
    if (type == BackendEventType::Quit) {
      for (const BackendEvent& seen : out)
        if (seen.type == BackendEventType::Quit) return;
    }
    BackendEvent event;
    event.type = type;
    event.position = at;
    event.pointerId = pointer;
    out.push_back(event);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their mouse copies are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      push(e.type == SDL_MOUSEBUTTONDOWN ? BackendEventType::PointerDown : BackendEventType::PointerUp,
           WindowToPixels(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      push(BackendEventType::PointerMove, WindowToPixels(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      PixelPoint at = WindowToPixels(float(e.wheel.mouseX), float(e.wheel.mouseY));
#else
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      PixelPoint at = WindowToPixels(float(mx), float(my));
#endif
      push(BackendEventType::Wheel, at);
      float notches = float(e.wheel.y);
      // "Natural" scrolling reports the wheel the other way round.
      out.back().wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int index = FingerIndex(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (index < 0) break;  // a finger that went down before we were listening
      PixelPoint at{e.tfinger.x * float(pixelWidth_), e.tfinger.y * float(pixelHeight_)};
      BackendEventType type = e.type == SDL_FINGERDOWN ? BackendEventType::PointerDown
                              : e.type == SDL_FINGERUP ? BackendEventType::PointerUp
                                                       : BackendEventType::PointerMove;
      push(type, at, 1 + index);
      if (e.type == SDL_FINGERUP) {
        auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        fingers_.erase(
            std::remove_if(fingers_.begin(), fingers_.end(), [&key](auto& f) { return f.first == key; }),
            fingers_.end());
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode sym = e.key.keysym.sym;
      if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        if (down && !e.key.repeat) push(BackendEventType::Back);
        break;
      }
      if (IsFullscreenToggle(sym, e.key.keysym.mod)) {
        if (down && !e.key.repeat) push(BackendEventType::ToggleFullscreen);
        break;
      }
      // Playing keys are held or not: a repeat changes nothing.
      if (!e.key.repeat) {
        if (std::optional<Key> key = GameKey(sym, e.key.keysym.scancode)) {
          push(down ? BackendEventType::KeyDown : BackendEventType::KeyUp);
          out.back().gameKey = *key;
          out.back().shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        }
      }
      // Keys for text fields and shortcuts, repeats included; typed
      // characters come as text.
      if (!down) break;
      int key = 0;
      if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) key = static_cast<int>(sym);
      if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) key = '1' + static_cast<int>(sym - SDLK_KP_1);
      if (sym == SDLK_KP_0) key = '0';
      if (sym == SDLK_BACKSPACE) key = 8;
      if (sym == SDLK_TAB) key = 9;
      if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) key = 13;
      if (sym == SDLK_DELETE) key = 127;
      if (key == 0) break;
      push(BackendEventType::Key);
      out.back().key = key;
      out.back().ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      out.back().shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      break;
    }
    case SDL_TEXTINPUT:
      push(BackendEventType::Text);
      out.back().text = e.text.text;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
          showsLast_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          showsLast_ = false;
          if (keepsSurface_ && window_) RemakeSurfaceRenderer();
          RefreshPixelSize();
          push(BackendEventType::Resized);
          NoteWindowedPlacement();
          break;
        case SDL_WINDOWEVENT_MOVED:
          NoteWindowedPlacement();
          break;
        // Shown and hidden are left out: a window appearing sends both.
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (presence_.FocusLost()) push(BackendEventType::FocusLost);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (presence_.Minimized()) push(BackendEventType::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: {
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) showsLast_ = false;
          bool minimized = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
          if (presence_.Returned(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED, minimized))
            push(BackendEventType::FocusGained);
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          push(BackendEventType::Quit);
          break;
        default:
          break;
      }
      break;
    case SDL_QUIT:
      push(BackendEventType::Quit);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: {
      // We draw into no target textures, so only a lost device costs
      // anything: its textures are gone and are made again on demand.
      bool device = e.type == SDL_RENDER_DEVICE_RESET;
      showsLast_ = false;
      frameHolds_ = false;
      LogInfo("render back end: ", device ? "device" : "render targets", " reset",
              device ? ", rebuilding textures" : "");
      if (device) {
        DropTextures();
        MakeWhite();
      }
      break;
    }
    default:
      pads_.Translate(e, out);
      break;
  }
}

// ---------------------------------------------------------------- clips

void SdlRenderBackend::PushClip(float x, float y, float w, float h) {
  if (!inFrame_) return ExecutePushClip(x, y, w, h);
  PendingDraw d{PendingDraw::Kind::PushClip, {}, {}, x, y, w, h};
  pending_.push_back(std::move(d));
}

void SdlRenderBackend::PopClip() {
  if (!inFrame_) return ExecutePopClip();
  pending_.push_back(PendingDraw{PendingDraw::Kind::PopClip, {}, {}});
}

void SdlRenderBackend::DrawImage(const ImageDrawCommand& cmd) {
  if (!inFrame_) return ExecuteImage(cmd);
  pending_.push_back(PendingDraw{PendingDraw::Kind::Image, cmd, {}});
}

void SdlRenderBackend::DrawText(const TextDrawCommand& cmd) {
  if (!inFrame_) return ExecuteText(cmd);
  pending_.push_back(PendingDraw{PendingDraw::Kind::Text, {}, cmd});
}

void SdlRenderBackend::Flush() {
  size_t start = FirstUncovered(pending_, pixelWidth_, pixelHeight_);
  auto run = [this](size_t from, size_t to) {
    RunDrawsBetween(
        pending_, from, to, [this](const ImageDrawCommand& c) { ExecuteImage(c); },
        [this](const TextDrawCommand& c) { ExecuteText(c); },
        [this](float x, float y, float w, float h) { ExecutePushClip(x, y, w, h); }, [this] { ExecutePopClip(); });
  };
  // Windows and the off-screen surface keep what they show, so the still
  // draws at the bottom are worth keeping drawn together.
  bool underlay = keepsSurface_ || keptBackBuffer_;
  size_t under = 0;
  if (underlay) {
    SDL_Color clear{ToByte(areaClear_.r), ToByte(areaClear_.g), ToByte(areaClear_.b), ToByte(areaClear_.a)};
    under = underlay_.Use(renderer_, targetFormat_, pending_, start, clear, pixelWidth_, pixelHeight_, run,
                          [this] { return !standInsNow_; });
    clips_.clear();
    ApplyClip();
  }
  auto drawOver = [&](const SDL_Rect* area) {
    if (under > 0) SDL_RenderCopy(renderer_, underlay_.Texture(), area, area);
    run(start + under, pending_.size());
  };
  if (areas_.empty()) {
    drawOver(nullptr);
  } else {
    // Each area is cleared and drawn over as a frame of its own, so an
    // area that overlaps another still ends up exactly right.
    for (const SDL_Rect& area : areas_) {
      clips_.assign(1, area);
      ApplyClip();
      if (under == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(areaClear_.r), ToByte(areaClear_.g), ToByte(areaClear_.b),
                               ToByte(areaClear_.a));
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      drawOver(&area);
    }
    clips_.clear();  // the areas stay for the present
  }
  if (underlay)
    underlay_.Keep(pending_, start);
  else
    pending_.clear();
}

bool SdlRenderBackend::Visible(const SDL_FRect& dst, double angle, const SDL_FPoint* pivot) const {
  float minX = dst.x, minY = dst.y, maxX = dst.x + dst.w, maxY = dst.y + dst.h;
  if (angle != 0.0) {
    // The box of the turned corners.
    float px = dst.x + (pivot ? pivot->x : dst.w * 0.5f), py = dst.y + (pivot ? pivot->y : dst.h * 0.5f);
    double r = angle * 3.14159265358979323846 / 180.0;
    float cs = float(std::cos(r)), sn = float(std::sin(r));
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (float cx : {dst.x, dst.x + dst.w})
      for (float cy : {dst.y, dst.y + dst.h}) {
        float x = px + (cx - px) * cs - (cy - py) * sn, y = py + (cx - px) * sn + (cy - py) * cs;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  SDL_Rect area = clips_.empty() ? SDL_Rect{0, 0, pixelWidth_, pixelHeight_} : clips_.back();
  return maxX > float(area.x) && minX < float(area.x + area.w) && maxY > float(area.y) &&
         minY < float(area.y + area.h);
}

void SdlRenderBackend::ExecutePushClip(float x, float y, float w, float h) {
  SDL_Rect r;
  r.x = int(std::floor(x));
  r.y = int(std::floor(y));
  r.w = std::max(0, int(std::ceil(x + std::max(0.0f, w))) - r.x);
  r.h = std::max(0, int(std::ceil(y + std::max(0.0f, h))) - r.y);
  if (!clips_.empty()) {
    SDL_Rect both;
    if (SDL_IntersectRect(&clips_.back(), &r, &both)) {
      r = both;
    } else {
      r = {0, 0, 0, 0};
    }
  }
  clips_.push_back(r);
  ApplyClip();
}

void SdlRenderBackend::ExecutePopClip() {
  if (clips_.empty()) {
    Log::Once(LogLevel::Warning, "render.popclip", "render back end: PopClip without a PushClip");
    return;
  }
  clips_.pop_back();
  ApplyClip();
}

// ---------------------------------------------------------------- pictures

const PictureInfo& SdlRenderBackend::Picture(const std::string& picture) {
  auto found = pictures_.find(picture);
  if (found != pictures_.end()) return found->second;
  PictureInfo& info = pictures_[picture];

  namespace fs = std::filesystem;
  info.file = PictureFile(options_.contentDir, picture);
  if (info.file.empty()) {
    Log::Once(LogLevel::Warning, "picture.missing:" + picture,
              "missing picture \"" + picture + "\" (looked in \"" + options_.contentDir + "\")");
    return info;
  }

  std::string ext = Lower(fs::path(info.file).extension().string());
  if (ext == ".svg") {
    if (!ReadWholeFile(info.file, info.svgText)) {
      Log::Once(LogLevel::Warning, "picture.unreadable:" + picture,
                "cannot read picture \"" + info.file + "\"");
      return info;
    }
    std::optional<Vec2> size = SvgDeclaredSize(info.svgText);
    if (!size && SvgRootTag(info.svgText)) {
      // No usable width/height/viewBox: the rasteriser's own idea of the size.
      // (Only for real SVG documents: SDL_image leaks on anything else.)
      SDL_RWops* rw = SDL_RWFromConstMem(info.svgText.data(), int(info.svgText.size()));
      SurfacePtr natural(rw ? IMG_LoadSVG_RW(rw) : nullptr);
      if (rw) SDL_RWclose(rw);
      if (natural && natural->w > 0 && natural->h > 0) size = Vec2{float(natural->w), float(natural->h)};
    }
    if (!size) {
      Log::Once(LogLevel::Warning, "picture.unreadable:" + picture,
                "picture \"" + info.file + "\" is not an SVG image with a size");
      info.svgText.clear();
      return info;
    }
    info.kind = PictureKind::Svg;
    info.nativeSize = *size;
  } else {
    std::optional<Vec2> size = PngSize(info.file);
    if (!size) {
      SurfacePtr image(IMG_Load(info.file.c_str()));
      if (image) size = Vec2{float(image->w), float(image->h)};
    }
    if (!size) {
      Log::Once(LogLevel::Warning, "picture.unreadable:" + picture,
                "cannot read picture \"" + info.file + "\": " + IMG_GetError());
      return info;
    }
    info.kind = PictureKind::Raster;
    info.nativeSize = *size;
  }
  return info;
}

std::optional<Vec2> SdlRenderBackend::PictureNativeSize(const std::string& picture) {
  if (picture.empty()) return std::nullopt;
  const PictureInfo& info = Picture(picture);
  if (info.kind == PictureKind::Missing) return std::nullopt;
  return info.nativeSize;
}

PictureTexture* SdlRenderBackend::RasteriseSvg(const std::string& name, const PictureInfo& info, int width) {
  // Room first: the picture is made as a surface and then a texture, and
  // both are held at once while it is copied, neither beside a full cache.
  int wantH = std::max(1, int(std::lround(width * info.nativeSize.y / info.nativeSize.x)));
  textures_.MakeRoom(2 * TextureBytes(width, wantH));
  SurfacePtr surface;
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
  SDL_RWops* rw = SDL_RWFromConstMem(info.svgText.data(), int(info.svgText.size()));
  if (rw) {
    surface.reset(IMG_LoadSizedSVG_RW(rw, width, 0));
    SDL_RWclose(rw);
  }
#else
  std::string sized = SvgWithSize(info.svgText, info.nativeSize, width, wantH);
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), int(sized.size()));
  if (rw) {
    surface.reset(IMG_LoadTyped_RW(rw, 0, "SVG"));
    SDL_RWclose(rw);
  }
#endif
  if (!surface) {
    Log::Once(LogLevel::Warning, "picture.raster:" + name,
              "cannot rasterise picture \"" + info.file + "\": " + IMG_GetError());
    return nullptr;
  }
  // The rasteriser rounds its float scale up, so asking for 450 pixels may
  // give 451: trimmed back, the picture copies at its size with no scaling.
  if ((surface->w > width && surface->w <= width + 2) || (surface->h > wantH && surface->h <= wantH + 2)) {
    int w = std::min(surface->w, width), h = std::min(surface->h, wantH);
    SurfacePtr trimmed(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format));
    if (trimmed) {
      SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
      SDL_Rect part{0, 0, w, h};
      if (SDL_BlitSurface(surface.get(), &part, trimmed.get(), nullptr) == 0) surface = std::move(trimmed);
    }
  }
  rasterPixelsThisFrame_ += long(surface->w) * surface->h;
  PictureTexture entry;
  entry.width = surface->w;
  entry.height = surface->h;
  entry.opaque = SurfaceIsOpaque(surface.get());
  entry.texture = MakePictureTexture(surface.get());
  if (!entry.texture) {
    Log::Once(LogLevel::Warning, "picture.texture:" + name,
              "cannot make a texture of picture \"" + info.file + "\": " + SDL_GetError());
    return nullptr;
  }
  return &textures_.Insert({name, width}, std::move(entry), TextureBytes(entry.width, entry.height));
}

const PicturePart* SdlRenderBackend::PartOf(const std::string& name, const PictureInfo& info,
                                            const FramePart& part) {
  std::string key = name + '\n' + std::to_string(part.width) + ' ' + std::to_string(part.x0) + ' ' +
                    std::to_string(part.y0) + ' ' + std::to_string(part.x1) + ' ' + std::to_string(part.y1);
  if (const PicturePart* found = parts_.Find(key)) return found;
  Rect area = part.In(info.nativeSize);
  PicturePart made;
  made.info.svgText = SvgCut(info.svgText, info.nativeSize, area);
  if (made.info.svgText.empty()) return nullptr;
  made.info.kind = PictureKind::Svg;
  made.info.file = info.file;
  made.info.nativeSize = {area.w, area.h};
  made.name = key;
  return &parts_.Insert(key, std::move(made), 0);
}

PictureTexture* SdlRenderBackend::PictureTextureFor(const std::string& name, const PictureInfo& info,
                                                    float fullW, float fullH) {
  if (info.kind == PictureKind::Raster) {
    if (PictureTexture* cached = textures_.Find({name, 0})) return cached;
    SurfacePtr surface(IMG_Load(info.file.c_str()));
    PictureTexture entry;
    if (surface) entry.texture = MakePictureTexture(surface.get());
    if (!entry.texture) {
      Log::Once(LogLevel::Warning, "picture.texture:" + name,
                "cannot load picture \"" + info.file + "\": " + IMG_GetError());
      return nullptr;
    }
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = SurfaceIsOpaque(surface.get());
    return &textures_.Insert({name, 0}, std::move(entry), TextureBytes(entry.width, entry.height));
  }

  // Rasterised at the size it is drawn so it stays sharp.
  return PictureAtSize(
      textures_, name, info.nativeSize, fullW, fullH, maxTextureWidth_, maxTextureHeight_, info.widths,
      frameNumber_, [&](int width) { return RasteriseSvg(name, info, width); },
      [this] { return rasterPixelsThisFrame_ >= kRasterPixelsPerFrame; }, &standInsNow_);
}

void SdlRenderBackend::ExecuteImage(const ImageDrawCommand& cmd) {
  if (!renderer_) return;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  float w = cmd.width, h = cmd.height;
  int flip = cmd.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  // A negative size mirrors the picture along that axis.
  if (w < 0) {
    w = -w;
    flip ^= SDL_FLIP_HORIZONTAL;
  }
  if (h < 0) {
    h = -h;
    flip ^= SDL_FLIP_VERTICAL;
  }
  if (!(w > 0) || !(h > 0) || !(cmd.color.a > 0) || !std::isfinite(cmd.center.x) ||
      !std::isfinite(cmd.center.y))
    return;

  SDL_FRect dst{cmd.center.x - w * 0.5f, cmd.center.y - h * 0.5f, w, h};
  if (!Visible(dst, cmd.angleDegrees, nullptr)) return;
  if (cmd.picture.empty() && cmd.angleDegrees == 0.0f) {
    // A solid quad is a fill, not a stretched copy of a white pixel; an
    // opaque one needs no blending at all.
    Uint8 a = ToByte(cmd.color.a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b), a);
    SDL_RenderFillRectF(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Texture* texture = white_.get();
  SDL_Rect src{0, 0, 1, 1};
  int textureW = 1, textureH = 1;
  bool opaque = false;
  if (!cmd.picture.empty()) {
    const PictureInfo& info = Picture(cmd.picture);
    if (info.kind == PictureKind::Missing) return;
    float u0 = Clamp01(cmd.u0), u1 = Clamp01(cmd.u1), v0 = Clamp01(cmd.v0), v1 = Clamp01(cmd.v1);
    if (!(u1 > u0) || !(v1 > v0)) return;
    const std::string* name = &cmd.picture;
    const PictureInfo* drawn = &info;
    // A backdrop stretched far past the frame is rasterised only where it shows.
    if (info.kind == PictureKind::Svg && cmd.angleDegrees == 0.0f && flip == SDL_FLIP_NONE) {
      std::optional<FramePart> part =
          PartInFrame(info.nativeSize, dst.x, dst.y, dst.w, dst.h, u0, u1, v0, v1, pixelWidth_, pixelHeight_,
                      maxTextureWidth_, maxTextureHeight_);
      if (const PicturePart* cut = part ? PartOf(cmd.picture, info, *part) : nullptr) {
        name = &cut->name;
        drawn = &cut->info;
        dst = {part->left, part->top, part->drawnW, part->drawnH};
        u0 = part->u0, u1 = part->u1, v0 = part->v0, v1 = part->v1;
      }
    }
    PictureTexture* pt = PictureTextureFor(*name, *drawn, dst.w / (u1 - u0), dst.h / (v1 - v0));
    if (!pt) return;
    texture = pt->texture.get();
    textureW = pt->width;
    textureH = pt->height;
    opaque = pt->opaque;
    int x0 = int(std::lround(u0 * pt->width)), x1 = int(std::lround(u1 * pt->width));
    int y0 = int(std::lround(v0 * pt->height)), y1 = int(std::lround(v1 * pt->height));
    src = {std::min(x0, pt->width - 1), std::min(y0, pt->height - 1), std::max(1, x1 - x0),
           std::max(1, y1 - y0)};
  }
  // Drawn at its own size, the copy lands on whole pixels so that it needs
  // no scaling, nor filtering (a cheaper copy on every renderer).
  bool unscaled = std::abs(dst.w - float(src.w)) < 1.0f && std::abs(dst.h - float(src.h)) < 1.0f;
  if (unscaled) {
    dst.x = std::round(dst.x + (dst.w - float(src.w)) * 0.5f);
    dst.y = std::round(dst.y + (dst.h - float(src.h)) * 0.5f);
    dst.w = float(src.w);
    dst.h = float(src.h);
  }
  if (texture != white_.get()) {
    bool upright = cmd.angleDegrees == 0.0f;
    SDL_SetTextureScaleMode(texture, unscaled && upright ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // An opaque picture drawn upright and unfaded covers what is below: no
    // need to read it back and blend.
    SDL_SetTextureBlendMode(texture, opaque && upright && ToByte(cmd.color.a) == 255 ? SDL_BLENDMODE_NONE
                                                                                     : SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureColorMod(texture, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
  SDL_SetTextureAlphaMod(texture, ToByte(cmd.color.a));
  // The turning copy costs two scratch surfaces a draw in SDL's software
  // renderer: only turned or mirrored pictures take it.
  bool plainCopy = cmd.angleDegrees == 0.0f && flip == SDL_FLIP_NONE;
  // Off screen (RGBA surface) SDL's software geometry draws nothing; only one frame is drawn there.
  // A window that keeps its pixels also copies a full-bleed backdrop's kept
  // cut unscaled: on a software rasteriser that is several times cheaper
  // than filtering the stretched picture over every repainted pixel.
  if (plainCopy && !unscaled && (keepsSurface_ || keptBackBuffer_) && !headless_ && Overflows(dst)) {
    CopyCutToFrame(cmd.picture, texture, textureW, textureH, opaque, src, dst, cmd.color);
  } else if (plainCopy) {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  } else if (!DrawTurned(cmd, texture, textureW, textureH, src, dst, SDL_RendererFlip(flip))) {
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, cmd.angleDegrees, nullptr, SDL_RendererFlip(flip));
  }
}

bool SdlRenderBackend::DrawTurned(const ImageDrawCommand& cmd, SDL_Texture* texture, int textureW, int textureH,
                                  const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip) {
  // Only the software renderer turns pictures slowly; the GL ones turn a quad.
  if (!keepsSurface_ || texture == white_.get()) return false;
  SdlTurnedPictures::Turned turn = turned_.Get(renderer_, texture, cmd.picture, textureW, textureH, src,
                                               dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f, dst.w, dst.h,
                                               cmd.angleDegrees, flip);
  if (!turn.texture) return false;
  SDL_SetTextureColorMod(turn.texture, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
  SDL_SetTextureAlphaMod(turn.texture, ToByte(cmd.color.a));
  SDL_RenderCopy(renderer_, turn.texture, nullptr, &turn.to);
  return true;
}

bool SdlRenderBackend::Overflows(const SDL_FRect& dst) const {
  return dst.x < 0 || dst.y < 0 || dst.x + dst.w > float(pixelWidth_) || dst.y + dst.h > float(pixelHeight_);
}

void SdlRenderBackend::CopyCutToFrame(const std::string& picture, SDL_Texture* texture, int textureW,
                                      int textureH, bool opaque, const SDL_Rect& src, const SDL_FRect& dst,
                                      Color color) {
  SdlFrameCuts::Cut cut =
      frameCuts_.Get(renderer_, texture, picture, textureW, textureH, src, dst, pixelWidth_, pixelHeight_);
  if (cut.texture) {
    bool blend = !opaque || !cut.whole || ToByte(color.a) != 255;
    SDL_SetTextureBlendMode(cut.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(cut.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(cut.texture, ToByte(color.a));
    SDL_RenderCopy(renderer_, cut.texture, nullptr, &cut.to);
    return;
  }
  // SDL's software renderer scales a copy that overflows its surface into a
  // scratch surface of the whole copy first (a full-bleed backdrop: several
  // million pixels a frame). Cut to the frame, with exact texture
  // coordinates, it is one small textured quad.
  float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
  float x1 = std::min(dst.x + dst.w, float(pixelWidth_)), y1 = std::min(dst.y + dst.h, float(pixelHeight_));
  if (!(x1 > x0) || !(y1 > y0)) return;
  auto u = [&](float x) { return (float(src.x) + (x - dst.x) / dst.w * float(src.w)) / float(textureW); };
  auto v = [&](float y) { return (float(src.y) + (y - dst.y) / dst.h * float(src.h)) / float(textureH); };
  SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const SDL_Vertex corners[4] = {{{x0, y0}, c, {u(x0), v(y0)}},
                                 {{x1, y0}, c, {u(x1), v(y0)}},
                                 {{x1, y1}, c, {u(x1), v(y1)}},
                                 {{x0, y1}, c, {u(x0), v(y1)}}};
  const int triangles[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, corners, 4, triangles, 6);
}

// ---------------------------------------------------------------- text

std::string SdlRenderBackend::FontFile(FontFace face, bool bold) {
  if (fontFilesResolved_[face][bold]) return fontFiles_[face][bold];
  fontFilesResolved_[face][bold] = true;
  const FaceFiles& files = kFaceFiles[face];
  const char* name = bold ? files.bold : files.regular;
  namespace fs = std::filesystem;
  std::error_code error;
  // Fonts shipped with the content come before the system's.
  for (const fs::path& candidate :
       {fs::path(options_.contentDir) / "fonts" / name, fs::path(files.systemDir) / name}) {
    if (!options_.contentDir.empty() || candidate.is_absolute()) {
      if (fs::is_regular_file(candidate, error)) return fontFiles_[face][bold] = candidate.string();
    }
  }
  Log::Once(LogLevel::Warning, std::string("font.missing:") + name,
            std::string("font \"") + name + "\" not found in \"" + options_.contentDir + "/fonts\" or \"" +
                files.systemDir + "\"");
  return fontFiles_[face][bold] = std::string();
}

TTF_Font* SdlRenderBackend::Font(FontFace face, int cjkIndex, bool bold, int pixels, int outline) {
  if (!ttf_) return nullptr;
  int index = face == kCjkFace ? cjkIndex : 0;
  std::string key = std::to_string(face) + ":" + std::to_string(index) + ":" + std::to_string(bold) + ":" +
                    std::to_string(outline) + (kFontsResize ? std::string() : ":" + std::to_string(pixels));
  if (SizedFont* cached = fonts_.Find(key)) {
    TTF_Font* font = cached->font.get();
    if (font && cached->pixels != pixels) {
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
      if (TTF_SetFontSize(font, pixels) != 0) {
        Log::Once(LogLevel::Warning, "font.size", std::string("cannot size a font: ") + TTF_GetError());
        fonts_.Erase(key);
        return nullptr;
      }
#endif
      cached->pixels = pixels;
    }
    return font;
  }
  std::string file = FontFile(face, bold);
  bool synthesiseBold = false;
  if (file.empty() && bold) {
    file = FontFile(face, false);
    synthesiseBold = true;
  }
  SizedFont sized;
  sized.pixels = pixels;
  if (!file.empty()) sized.font.reset(TTF_OpenFontIndex(file.c_str(), pixels, index));
  if (!sized.font) {
    if (!file.empty())
      Log::Once(LogLevel::Warning, "font.open:" + file,
                "cannot open font \"" + file + "\": " + TTF_GetError());
    fonts_.Insert(key, SizedFont(), 0);  // remember the failure
    return nullptr;
  }
  if (synthesiseBold) TTF_SetFontStyle(sized.font.get(), TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(sized.font.get(), outline);
  TTF_Font* raw = sized.font.get();
  fonts_.Insert(key, std::move(sized), 0);
  return raw;
}

bool SdlRenderBackend::BuildLayout(const std::string& text, int pixels, bool bold, const FontChoice& fonts,
                                   TextLayout& layout) {
  TTF_Font* chain[kFaceCount] = {};
  bool tried[kFaceCount] = {};
  auto fontAt = [&](int slot) {
    if (!tried[slot]) {
      tried[slot] = true;
      chain[slot] = Font(fonts.chain[slot], fonts.cjkIndex, bold, pixels, 0);
    }
    return chain[slot];
  };
  int primary = -1;
  for (int slot = 0; slot < kFaceCount && primary < 0; ++slot)
    if (fontAt(slot)) primary = slot;
  if (primary < 0) {
    Log::Once(LogLevel::Error, "font.none", "no font could be opened: text is not drawn");
    return false;
  }

  layout = TextLayout();
  size_t lineStart = 0;
  while (true) {
    size_t lineEnd = text.find('\n', lineStart);
    std::string lineText =
        text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
    if (!lineText.empty() && lineText.back() == '\r') lineText.pop_back();

    TextLine line;
    int current = -1;  // chain slot of the open run
    size_t i = 0;
    while (i < lineText.size()) {
      uint32_t cp = NextCodepoint(lineText, i);
      int slot = -1;
      if (current >= 0 && StaysInRun(cp) && TTF_GlyphIsProvided32(chain[current], cp)) slot = current;
      for (int s = 0; s < kFaceCount && slot < 0; ++s)
        if (fontAt(s) && TTF_GlyphIsProvided32(chain[s], cp)) slot = s;
      if (slot < 0) slot = current >= 0 ? current : primary;  // drawn as the font's missing-glyph box
      if (slot != current) {
        line.runs.push_back(TextRun{chain[slot], fonts.chain[slot], std::string(), 0, 0});
        current = slot;
      }
      AppendUtf8(cp, line.runs.back().utf8);
    }
    TTF_Font* lineFont = chain[primary];
    int below = 0;
    line.ascent = TTF_FontAscent(lineFont);
    below = -TTF_FontDescent(lineFont);
    line.advance = TTF_FontLineSkip(lineFont);
    if (!line.runs.empty()) line.ascent = below = line.advance = 0;
    for (TextRun& run : line.runs) {
      int w = 0, h = 0;
      TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h);
      run.x = line.width;
      run.width = w;
      line.width += w;
      line.ascent = std::max(line.ascent, TTF_FontAscent(run.font));
      below = std::max(below, -TTF_FontDescent(run.font));
      line.advance = std::max(line.advance, TTF_FontLineSkip(run.font));
    }
    line.advance = std::max(line.advance, line.ascent + below);
    layout.width = std::max(layout.width, line.width);
    layout.height += line.advance;
    layout.lines.push_back(std::move(line));
    if (lineEnd == std::string::npos) break;
    lineStart = lineEnd + 1;
  }
  return true;
}

Vec2 SdlRenderBackend::Measure(const std::string& text, int pixels, bool bold, const std::string& language) {
  if (text.empty() || pixels <= 0 || !ttf_) return {};
  FontChoice fonts = ChooseFonts(language, text);
  std::string key = text + '\x1f' + std::to_string(pixels) + (bold ? "b" : "r") + fonts.Key();
  if (Vec2* cached = measures_.Find(key)) return *cached;
  TextLayout layout;
  Vec2 size;
  if (BuildLayout(text, pixels, bold, fonts, layout)) size = Vec2{float(layout.width), float(layout.height)};
  measures_.Insert(key, size, 0);
  return size;
}

Vec2 SdlRenderBackend::MeasureText(const std::string& text, float fontPixels, bool bold,
                                   const std::string& language) {
  if (!ttf_) {
    Log::Once(LogLevel::Warning, "text.closed", "MeasureText before the render back end is open");
    return {};
  }
  return Measure(text, FontPixels(fontPixels), bold, language);
}

TextTexture* SdlRenderBackend::RenderText(const std::string& text, int pixels, bool bold,
                                          const std::string& language, int outline, TextAlignH alignH) {
  FontChoice fonts = ChooseFonts(language, text);
  bool multiLine = text.find('\n') != std::string::npos;
  std::string key = text + '\x1f' + std::to_string(pixels) + (bold ? "b" : "r") + fonts.Key() + "o" +
                    std::to_string(outline) + (multiLine ? std::to_string(int(alignH)) : std::string());
  if (TextTexture* cached = texts_.Find(key)) return cached;

  TextLayout layout;
  if (!BuildLayout(text, pixels, bold, fonts, layout)) return nullptr;

  struct Piece {
    SurfacePtr surface;
    int x, y;
    bool outline;
  };
  std::vector<Piece> pieces;
  const SDL_Color white{255, 255, 255, 255};
  int minX = 0, minY = 0, maxX = layout.width, maxY = layout.height;
  int top = 0;
  for (const TextLine& line : layout.lines) {
    float align = alignH == TextAlignH::Left ? 0.0f : alignH == TextAlignH::Center ? 0.5f : 1.0f;
    int lineX = int(std::lround((layout.width - line.width) * align));
    for (const TextRun& run : line.runs) {
      SurfacePtr fill(TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white));
      if (!fill) continue;  // nothing visible, e.g. only spaces
      int x = lineX + run.x;
      int y = top + line.ascent - TTF_FontAscent(run.font);
      if (outline > 0) {
        TTF_Font* outlined = Font(run.face, fonts.cjkIndex, bold, pixels, outline);
        SurfacePtr border(outlined ? TTF_RenderUTF8_Blended(outlined, run.utf8.c_str(), white) : nullptr);
        if (border) {
          int bx = x - (border->w - fill->w) / 2, by = y - (border->h - fill->h) / 2;
          minX = std::min(minX, bx);
          minY = std::min(minY, by);
          maxX = std::max(maxX, bx + border->w);
          maxY = std::max(maxY, by + border->h);
          pieces.push_back({std::move(border), bx, by, true});
        }
      }
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x + fill->w);
      maxY = std::max(maxY, y + fill->h);
      pieces.push_back({std::move(fill), x, y, false});
    }
    top += line.advance;
  }

  TextTexture entry;
  entry.offsetX = float(minX);
  entry.offsetY = float(minY);
  entry.width = maxX - minX;
  entry.height = maxY - minY;
  if (!pieces.empty() && entry.width > 0 && entry.height > 0) {
    auto canvas = [&entry]() {
      SurfacePtr s(
          SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_ARGB8888));
      if (s) SDL_FillRect(s.get(), nullptr, 0x00ffffffu);
      return s;
    };
    // The canvases and their textures are held at once.
    texts_.MakeRoom(2 * TextureBytes(entry.width, entry.height) * (outline > 0 ? 2 : 1));
    SurfacePtr fillCanvas = canvas();
    SurfacePtr outlineCanvas = outline > 0 ? canvas() : nullptr;
    for (Piece& p : pieces) {
      SDL_Surface* into = p.outline ? outlineCanvas.get() : fillCanvas.get();
      if (into) MergeCoverage(into, p.surface.get(), p.x - minX, p.y - minY);
    }
    if (fillCanvas) entry.fill = MakeTexture(fillCanvas.get(), true);
    if (outlineCanvas) entry.outline = MakeTexture(outlineCanvas.get(), true);
    if (!entry.fill) {
      Log::Once(LogLevel::Warning, "text.texture",
                std::string("cannot make a text texture: ") + SDL_GetError());
    }
  }
  size_t bytes = TextureBytes(entry.width, entry.height) * (outline > 0 ? 2 : 1);
  return &texts_.Insert(key, std::move(entry), bytes);
}

void SdlRenderBackend::ExecuteText(const TextDrawCommand& cmd) {
  if (!renderer_ || !ttf_ || cmd.text.empty()) return;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  int pixels = FontPixels(cmd.fontPixels);
  if (pixels <= 0) return;
  bool showFill = cmd.color.a > 0, showOutline = cmd.outlinePixels > 0 && cmd.outlineColor.a > 0;
  if (!showFill && !showOutline) return;
  if (!clips_.empty()) {
    // Wholly outside the clip (an area being repainted), a text needs no
    // layout: a box that holds it however it fits, as the frame's damage
    // reckons it.
    float pad = std::max(0.0f, cmd.outlinePixels) + 2;
    float halfW = (cmd.width > 0 ? cmd.width * 0.5f : float(pixelWidth_)) + pad;
    float halfH = std::max(cmd.height * 0.5f, cmd.fontPixels) + pad;
    SDL_FRect box{cmd.center.x - halfW, cmd.center.y - halfH, halfW * 2, halfH * 2};
    SDL_FPoint pivot{halfW, halfH};
    if (!Visible(box, cmd.angleDegrees, &pivot)) return;
  }

  TextFit fit;
  if (!FitText(cmd, pixels, [&](int px) { return Measure(cmd.text, px, cmd.bold, cmd.language); }, fit))
    return;
  int drawPixels = fit.drawPixels, outline = fit.outline;
  float scale = fit.scale;

  TextTexture* tt =
      RenderText(cmd.text, drawPixels, cmd.bold, cmd.language, showOutline ? outline : 0, cmd.alignH);
  if (!tt || !tt->fill) return;

  float x = fit.x, y = fit.y;
  SDL_FRect dst{x + tt->offsetX * scale, y + tt->offsetY * scale, tt->width * scale, tt->height * scale};
  // Turned about the centre of the layout box.
  SDL_FPoint pivot{cmd.center.x - dst.x, cmd.center.y - dst.y};
  if (!Visible(dst, cmd.angleDegrees, &pivot)) return;
  // Unscaled and upright, text sits on whole pixels: sharp, and no filtering.
  bool plain = scale == 1.0f && cmd.angleDegrees == 0.0f;
  if (plain) {
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  auto draw = [&](SDL_Texture* texture, Color c) {
    SDL_SetTextureScaleMode(texture, plain ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
    if (cmd.angleDegrees == 0.0f)
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
      SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, cmd.angleDegrees, &pivot, SDL_FLIP_NONE);
  };
  if (showOutline && tt->outline) draw(tt->outline.get(), cmd.outlineColor);
  if (showFill) draw(tt->fill.get(), cmd.color);
}

}  // namespace

std::unique_ptr<RenderBackend> CreateSdlRenderBackend() { return std::make_unique<SdlRenderBackend>(); }

}  // namespace engine
