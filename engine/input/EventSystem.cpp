/*
 * Turns queued pointer and key input into handler calls and per-frame key state. The queueing
 * methods convert positions to viewport pixels with y up and store them; nothing is delivered
 * until Process runs once per frame. Dispatch then raycasts to find the element and walks up its
 * parents to the nearest one with a suitable handler. A press is remembered by pointer id, so
 * later moves and the release go back to the objects chosen at the press.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Starts at the object itself and climbs, so a press on a label inside a button finds the button.
// Disabled handlers are passed over; a null start gives null.
template <typename Handler>
Object* FirstWithHandler(Object* from) {
  for (Object* o = from; o; o = o->Parent()) {
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  }
  return nullptr;
}

// Calls `fn` on every live handler of that kind on the object. Handlers may
// destroy things, so each one is checked again before it is called.
template <typename Handler, typename Fn>
void ForEachHandler(Object* target, Fn fn) {
  if (!target || target->IsDestroyed()) return;
  // Handlers are gathered before the first call because a callback may add or remove components,
  // which would break a loop over Components() itself.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->Components())
    if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  for (auto& ref : handlers) {
    Component* c = ref.get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    fn(*dynamic_cast<Handler*>(c));
  }
}

}  // namespace

void EventSystem::SetViewport(float x, float y, float width, float height) {
  vpX_ = x;
  vpY_ = y;
  vpW_ = width;
  vpH_ = height;
}

void EventSystem::QueueWindowPointer(PointerAction action, float windowX, float windowY, int pointerId,
                                     float scroll) {
  // Flips y: with a viewport 1334 high starting at window y 20, a pointer at window y 120 is 100
  // below the top and becomes 1234.
  queue_.push_back({action, {windowX - vpX_, vpH_ - (windowY - vpY_)}, pointerId, scroll});
}

void EventSystem::QueueCanvasPointer(PointerAction action, Vec2 canvasPoint, int pointerId, float scroll) {
  // Scaled with the viewport size at the time of queueing, so SetViewport has to come first.
  queue_.push_back({action,
                    {canvasPoint.x / kCanvasWidth * vpW_, canvasPoint.y / kCanvasHeight * vpH_},
                    pointerId,
                    scroll});
}

void EventSystem::QueueViewportPointer(PointerAction action, Vec2 viewportPixels, int pointerId,
                                       float scroll) {
  queue_.push_back({action, viewportPixels, pointerId, scroll});
}

Vec2 EventSystem::ViewportToWorld(Vec2 p) const {
  float worldWidth = kCameraHeight * (vpH_ > 0 ? vpW_ / vpH_ : kCanvasWidth / kCanvasHeight);
  // The viewport's centre maps to the world origin and its top edge to half of kCameraHeight;
  // WorldToViewport is the exact inverse and must change with it.
  return {(p.x / vpW_ - 0.5f) * worldWidth, (p.y / vpH_ - 0.5f) * kCameraHeight};
}

Vec2 EventSystem::WorldToViewport(Vec2 w) const {
  float worldWidth = kCameraHeight * (vpH_ > 0 ? vpW_ / vpH_ : kCanvasWidth / kCanvasHeight);
  return {(w.x / worldWidth + 0.5f) * vpW_, (w.y / kCameraHeight + 0.5f) * vpH_};
}

Object* EventSystem::Raycast(World& world, Vec2 viewportPixels) const {
  Vec2 point = ViewportToWorld(viewportPixels);
  DrawList list = CollectDrawList(world);
  // Walks the draw list backwards because what is drawn last lies on top. A negative clip index
  // means the graphic is not clipped.
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
    const Graphic* g = it->graphic;
    if (!g->RaycastTarget()) continue;
    if (it->clip >= 0 && !list.clips[static_cast<size_t>(it->clip)].Contains(point)) continue;
    Object& o = g->GetObject();
    if (o.LocalRect().Contains(o.WorldToLocal(point))) return &o;
  }
  return nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  return std::any_of(pressed_.begin(), pressed_.end(),
                     [&](const Pressed& p) { return p.pointerId == pointerId; });
}

void EventSystem::QueueKey(Key key, bool down, bool shift) {
  // Count is the size of the key arrays, so as an index it would be one past their end.
  if (key == Key::Count) return;
  keyQueue_.push_back({key, down, shift});
}

void EventSystem::ReleaseKeys() {
  held_.fill(false);
  stickAxis_ = 0;
  // Queued changes go too, or a waiting key-down would make the key held again at the next
  // Process.
  keyQueue_.clear();
}

void EventSystem::Process(World& world) {
  pressedKeys_.fill(false);
  for (const QueuedKey& k : keyQueue_) {
    size_t i = Index(k.key);
    if (k.down) {
      // Set on the way down and not cleared by a release, so a down and up in one frame reads as
      // pressed but not held.
      pressedKeys_[i] = true;
      shiftKeys_[i] = k.shift;
    }
    held_[i] = k.down;
  }
  keyQueue_.clear();
  // Handlers may queue more events (the built-in player does); take a snapshot.
  std::vector<Queued> batch;
  batch.swap(queue_);
  frameKeys_.clear();
  frameKeys_.swap(queuedKeys_);
  frameText_.clear();
  frameText_.swap(queuedText_);
  for (const Queued& q : batch) Dispatch(world, q);
  // Read after the dispatch, so a press that gives or takes focus already counts for this frame's
  // keys.
  keyboardTaken_ = focus_.get() != nullptr;
}

void EventSystem::Dispatch(World& world, const Queued& q) {
  PointerEventData e;
  e.pointerId = q.pointerId;
  e.position = q.position;
  e.cameraPixelWidth = vpW_;
  e.cameraPixelHeight = vpH_;
  auto pressed = std::find_if(pressed_.begin(), pressed_.end(),
                              [&](const Pressed& p) { return p.pointerId == q.pointerId; });
  // Stored before the switch because a move with no press returns early there.
  if (q.pointerId == 0 && q.action != PointerAction::Scroll) hover_ = q.position;

  switch (q.action) {
    case PointerAction::Down: {
      if (pressed != pressed_.end()) pressed_.erase(pressed);  // a lost up: start over
      Object* hit = Raycast(world, q.position);
      if (Object* focus = focus_.get(); focus && !(hit && (hit == focus || hit->IsChildOf(focus))))
        focus_ = nullptr;
      // Press and drag targets are sought separately: pressing a button inside a draggable list
      // can press the button while the list gets the drags.
      Object* press = FirstWithHandler<IPointerDownHandler>(hit);
      if (!press) press = FirstWithHandler<IPointerClickHandler>(hit);
      Object* drag = FirstWithHandler<IDragHandler>(hit);
      e.pressPosition = q.position;
      pressed_.push_back({q.pointerId, press, drag, hit, q.position, q.position});
      ForEachHandler<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
      break;
    }
    case PointerAction::Move: {
      if (pressed == pressed_.end()) return;  // no hover events
      e.pressPosition = pressed->pressPosition;
      e.delta = q.position - pressed->lastPosition;
      pressed->lastPosition = q.position;
      Object* drag = pressed->dragTarget.get();
      ForEachHandler<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
      break;
    }
    case PointerAction::Up: {
      if (pressed == pressed_.end()) return;
      // Copied and erased before the handlers run, so they see the pointer as up and cannot
      // invalidate the entry in use.
      Pressed p = *pressed;
      pressed_.erase(pressed);
      e.pressPosition = p.pressPosition;
      e.delta = q.position - p.lastPosition;
      Object* press = p.pressTarget.get();
      ForEachHandler<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      Object* releasedOver = FirstWithHandler<IPointerClickHandler>(Raycast(world, q.position));
      // A click needs the release to resolve to the same object as the press; sliding off before
      // letting go gives only OnPointerUp.
      if (press && releasedOver == press)
        ForEachHandler<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      break;
    }
    case PointerAction::Scroll: {
      Object* target = FirstWithHandler<IScrollHandler>(Raycast(world, q.position));
      ForEachHandler<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e, q.scroll); });
      break;
    }
  }
}

}  // namespace engine
