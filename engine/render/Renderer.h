#pragma once

#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Math.h"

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

// Every active graphic of the world, back to front.
DrawList CollectDrawList(const World& world);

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

// What a graphic needs to draw itself.
class DrawContext {
 public:
  DrawContext(RenderBackend& backend, const ViewportMapping& mapping)
      : backend_(backend), mapping_(mapping) {}
  RenderBackend& Backend() { return backend_; }
  const ViewportMapping& Mapping() const { return mapping_; }

 private:
  RenderBackend& backend_;
  const ViewportMapping& mapping_;
};

// Draws the world through a back end.
class Renderer {
 public:
  explicit Renderer(RenderBackend& backend);
  ~Renderer();
  void Draw(const World& world, Color clear);
  ViewportMapping Mapping() const;

  // The back end graphics ask for picture sizes; none in plain unit tests.
  static RenderBackend* ActiveBackend();

 private:
  RenderBackend& backend_;
};

}  // namespace engine
