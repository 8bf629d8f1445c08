/*
 * Turns the world's object tree into a sorted, clipped draw list and sends the resulting frame to
 * the back end. CollectDrawList walks the tree into groups, one per root or self-sorting canvas,
 * and joins them by order. Renderer::Draw lets each graphic add its commands to record_, then
 * compares that with shown_, the last frame handed over. Depending on the difference it skips the
 * frame, repaints some areas or replays everything. ViewportMapping supplies the world-to-pixel
 * conversion throughout.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"

namespace engine {
namespace {

RenderBackend* activeBackend = nullptr;

// The result is the upright box around the four transformed corners, so a turned rectangle gets a
// larger one: a 2x2 square turned by 45 degrees gives about 2.83x2.83.
Rect WorldBoundsOf(const Object& o) {
  Rect r = o.LocalRect();
  Affine2 m = o.WorldMatrix();
  Vec2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}),
                     m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't meet give zero width or height, never a negative size.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Root canvases, and nested canvases that sort themselves, each make a
// group of what they draw. The groups' storage is reused frame after frame.
class Collector {
 public:
  Collector(DrawList& list, std::vector<DrawGroup>& groups) : list_(list), groups_(groups) {}

  // Opens a group at a root and walks it. Groups are made in tree order, so
  // a stable sort by order keeps the tree order between equal orders.
  void WalkRoot(const Object& root, int order) {
    // Groups left from a longer earlier frame stay in the vector with old graphic pointers, so
    // only the first used_ entries may be read.
    if (used_ == groups_.size()) groups_.emplace_back();
    groups_[used_].order = order;
    groups_[used_].items.clear();
    ++used_;
    Walk(root, -1, true, used_ - 1);
  }

  size_t Used() const { return used_; }

 private:
  // The group is passed as an index because a nested WalkRoot can grow groups_ and move its
  // elements, which would leave a reference dangling. An inactive or destroyed object ends the
  // walk for its whole subtree.
  void Walk(const Object& o, int clip, bool isGroupRoot, size_t group) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return;
    // The first canvas and mask count, as GetComponent would find them.
    const Canvas* canvas = nullptr;
    const RectMask* mask = nullptr;
    size_t firstItem = groups_[group].items.size();
    for (const auto& comp : o.Components()) {
      unsigned char roles = comp->DrawRoles();
      if (!roles) continue;
      if (roles & draw_roles::kGraphic) {
        auto* g = static_cast<const Graphic*>(comp.get());
        // Own graphics take the clip passed in; a mask on this object limits only its children.
        if (g->Enabled() && !g->IsDestroyed()) groups_[group].items.push_back({g, clip});
      }
      if ((roles & draw_roles::kCanvas) && !canvas) canvas = static_cast<const Canvas*>(comp.get());
      if ((roles & draw_roles::kRectMask) && !mask) mask = static_cast<const RectMask*>(comp.get());
    }
    // The object's graphics were added before its canvas was known, so they are taken back and
    // collected again in a group of their own. That walk starts without a clip, so masks further
    // up don't apply to it. The isGroupRoot test stops the same canvas from opening groups
    // endlessly.
    if (!isGroupRoot && canvas && canvas->Enabled() && canvas->OverrideSorting()) {
      groups_[group].items.resize(firstItem);
      WalkRoot(o, canvas->SortingOrder());
      return;
    }
    int childClip = clip;
    if (mask && mask->Enabled()) {
      Rect r = WorldBoundsOf(o);
      // A nested mask is stored already cut to its parent's clip, so one index describes the whole
      // chain.
      if (clip >= 0) r = Intersect(r, list_.clips[static_cast<size_t>(clip)]);
      list_.clips.push_back(r);
      childClip = static_cast<int>(list_.clips.size()) - 1;
    }
    for (const Object* child : o.Children()) Walk(*child, childClip, false, group);
  }

  DrawList& list_;
  std::vector<DrawGroup>& groups_;
  size_t used_ = 0;
};

int OrderOf(const Object& root) {
  const Canvas* c = root.GetComponent<Canvas>();
  return c ? c->SortingOrder() : 0;
}

}  // namespace

void CollectDrawList(const World& world, DrawCollection& into) {
  DrawList& list = into.list;
  list.items.clear();
  list.clips.clear();
  Collector collector(list, into.groups);
  for (const Object* root : world.Roots())
    if (!root->IsDestroyed() && root->ActiveSelf()) collector.WalkRoot(*root, OrderOf(*root));
  // Every group by sorting order, nested ones included; equal orders keep
  // their tree order (groups are few: an insertion sort allocates nothing).
  into.sorted.clear();
  // Pointers into groups are taken only now that the walk can no longer grow the vector. Orders 0,
  // 5, 0, -1 come out as -1, 0, 0, 5, with the two zeros in tree order.
  for (size_t i = 0; i < collector.Used(); ++i) {
    const DrawGroup* g = &into.groups[i];
    auto at = into.sorted.end();
    while (at != into.sorted.begin() && (*(at - 1))->order > g->order) --at;
    into.sorted.insert(at, g);
  }
  for (const DrawGroup* g : into.sorted) list.items.insert(list.items.end(), g->items.begin(), g->items.end());
}

DrawList CollectDrawList(const World& world) {
  DrawCollection into;
  CollectDrawList(world, into);
  return std::move(into.list);
}

ViewportMapping ViewportMapping::Letterbox(int pixelWidth, int pixelHeight) {
  float pw = static_cast<float>(pixelWidth), ph = static_cast<float>(pixelHeight);
  float aspect = kCanvasWidth / kCanvasHeight;
  float w = pw, h = pw / aspect;
  // Full width is tried first, and full height is used when that is too tall. Were the aspect 0.5,
  // a 1000x1000 window would want a height of 2000, so it gets 500x1000 with x = 250.
  if (h > ph) {
    h = ph;
    w = ph * aspect;
  }
  return {(pw - w) * 0.5f, (ph - h) * 0.5f, w, h};
}

PixelPoint ViewportMapping::ToPixels(Vec2 world) const {
  // World (0, 0) is the middle of the viewport, and y is subtracted because pixel rows run
  // downwards.
  return {x_ + (world.x / kCameraWidth + 0.5f) * w_, y_ + (0.5f - world.y / kCameraHeight) * h_};
}

Renderer::Renderer(RenderBackend& backend) : backend_(backend) { activeBackend = &backend; }

Renderer::~Renderer() {
  // A newer renderer may have registered its own back end, which must survive this one's end.
  if (activeBackend == &backend_) activeBackend = nullptr;
}

RenderBackend* Renderer::ActiveBackend() { return activeBackend; }

ViewportMapping Renderer::Mapping() const {
  return ViewportMapping::Letterbox(backend_.PixelWidth(), backend_.PixelHeight());
}

void Renderer::Draw(const World& world, Color clear) {
  ViewportMapping mapping = Mapping();
  CollectDrawList(world, collected_);
  const DrawList& list = collected_.list;
  record_.Begin(clear, backend_.PixelWidth(), backend_.PixelHeight());
  DrawContext context(backend_, mapping, record_);
  int currentClip = -1;
  for (const DrawItem& item : list.items) {
    // Neighbouring items with the same clip share one push. The old clip is popped before the next
    // is pushed, so at most one is open.
    if (item.clip != currentClip) {
      if (currentClip >= 0) record_.AddPopClip();
      currentClip = item.clip;
      if (currentClip >= 0) {
        const Rect& r = list.clips[static_cast<size_t>(currentClip)];
        PixelPoint topLeft = mapping.ToPixels({r.xMin(), r.yMax()});
        float scale = mapping.PixelsPerWorldUnit();
        record_.AddPushClip(topLeft.x, topLeft.y, r.w * scale, r.h * scale);
      }
    }
    item.graphic->Draw(context);
  }
  if (currentClip >= 0) record_.AddPopClip();
  // Covered steps must go before the comparison, or a change hidden behind a full-frame picture
  // would cause a redraw.
  record_.DropCovered();

  std::optional<std::vector<PixelRect>> areas = damage_.Areas(shown_, record_, backend_.DrewStandIns());
  bool keep = skipUnchanged_ && !forceNext_ && areas && backend_.ShowsLastFrame();
  forceNext_ = false;
  if (keep && areas->empty()) {
    ++skipped_;
    // Returning before the swap keeps shown_ as the frame that was last drawn.
    return;
  }
  if (keep && backend_.CanRedrawAreas()) {
    ++partial_;
    damage_.KeepShownDraws(shown_, record_);
    record_.ReplayAreas(backend_, *areas);
  } else {
    record_.Replay(backend_);
  }
  // The drawn frame becomes the one to compare with, and the older record's storage is reused by
  // the next Begin.
  std::swap(record_, shown_);
}

}  // namespace engine
