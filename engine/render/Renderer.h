#pragma once

#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Math.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/FrameRecord.h"

namespace engine {

class Graphic;
class Object;
class World;

// One graphic in drawing order with the clip that applies to it.
struct DrawItem {
  const Graphic* graphic = nullptr;
  int clip = -1;  // index into DrawList::clips, -1 for none
};

struct DrawList {
  std::vector<DrawItem> items;  // back to front
  std::vector<Rect> clips;      // world-space rectangles
};

// What a canvas that sorts itself draws, while the list is collected.
struct DrawGroup {
  int order = 0;
  std::vector<DrawItem> items;
};

// A draw list with the storage that collecting it needs, kept from frame
// to frame so that collecting allocates nothing once it has grown.
struct DrawCollection {
  DrawList list;
  std::vector<DrawGroup> groups;
  std::vector<const DrawGroup*> sorted;
};

// Every active graphic of the world, back to front.
DrawList CollectDrawList(const World& world);
// The same into `into.list`, reusing its storage.
void CollectDrawList(const World& world, DrawCollection& into);

// Maps world units to window pixels for one viewport.
class ViewportMapping {
 public:
  ViewportMapping(float x, float y, float w, float h) : x_(x), y_(y), w_(w), h_(h) {}
  // The largest portrait-canvas rectangle centred in a window.
  static ViewportMapping Letterbox(int pixelWidth, int pixelHeight);

  PixelPoint ToPixels(Vec2 world) const;
  float PixelsPerWorldUnit() const { return h_ / 10.0f; }
  float X() const { return x_; }
  float Y() const { return y_; }
  float Width() const { return w_; }
  float Height() const { return h_; }

 private:
  float x_, y_, w_, h_;
};

// What a graphic needs to draw itself. Draws go into the frame's record;
// the back end is there for sizes (pictures, text).
class DrawContext {
 public:
  DrawContext(RenderBackend& backend, const ViewportMapping& mapping, FrameRecord& record)
      : backend_(backend), mapping_(mapping), record_(record) {}
  RenderBackend& Backend() { return backend_; }
  const ViewportMapping& Mapping() const { return mapping_; }
  void DrawImage(ImageDrawCommand cmd) { record_.AddImage(std::move(cmd)); }
  void DrawText(TextDrawCommand cmd) { record_.AddText(std::move(cmd)); }

 private:
  RenderBackend& backend_;
  const ViewportMapping& mapping_;
  FrameRecord& record_;
};

// Draws the world through a back end.
class Renderer {
 public:
  explicit Renderer(RenderBackend& backend);
  ~Renderer();
  void Draw(const World& world, Color clear);
  ViewportMapping Mapping() const;

  // A window skips a frame that would draw exactly what the screen already
  // shows, and repaints only what changed where the back end keeps its last
  // frame; off by default, so that benchmarks and tests draw every frame.
  void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
  // The next Draw goes through to the back end whatever it shows (a screenshot).
  void ForceNextDraw() { forceNext_ = true; }
  // Frames skipped so far because nothing had changed, and frames that
  // repainted only the areas that changed.
  long long SkippedFrames() const { return skipped_; }
  long long PartialFrames() const { return partial_; }

  // The back end graphics ask for picture sizes; none in plain unit tests.
  static RenderBackend* ActiveBackend();

 private:
  RenderBackend& backend_;
  DrawCollection collected_;
  FrameRecord record_, shown_;
  bool skipUnchanged_ = false;
  bool forceNext_ = false;
  FrameDamage damage_;
  long long skipped_ = 0, partial_ = 0;
};

}  // namespace engine
