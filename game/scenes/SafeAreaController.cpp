/*
 * Fits the interface to the part of the screen that the device reports as uncovered. The
 * controller decides when, and UpdateSafeArea hands the work to the canvas overriders below its
 * own object or to the camera overriders of the whole world. Canvases get anchors measured against
 * the letterboxed canvas, cameras get a viewport. The device is read afresh on each pass, so
 * fitting again replaces the earlier result.
 */
#include "game/scenes/SafeAreaController.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"

namespace game {

engine::Rect CanvasOnScreen(engine::Vec2 screen) {
  const engine::ViewportMapping m =
      engine::ViewportMapping::Letterbox(static_cast<int>(screen.x), static_cast<int>(screen.y));
  // Turns the mapping's y, counted from the top, into one counted from the bottom: on a screen
  // 1000 high, a canvas at 100 from the top and 700 high starts at 200.
  return {m.X(), screen.y - m.Y() - m.Height(), m.Width(), m.Height()};
}

engine::Anchors SafeAreaAnchors(engine::Vec2 screen, engine::Rect safe) {
  engine::Anchors a;
  a.min = {0, 0};
  a.max = {1, 1};
  if (screen.x <= 0 || screen.y <= 0) return a;
  // The portrait canvas is letterboxed on other shapes: what a notch or a
  // banner covers of the bars beside it does not eat into the canvas.
  const engine::Rect canvas = CanvasOnScreen(screen);
  if (canvas.w <= 0 || canvas.h <= 0) return a;
  // Clamping drops whatever lies over the bars. With a canvas 900 wide starting at x = 100, a safe
  // area from x = 50 gives 0, and one from x = 190 gives 0.1.
  auto share = [](float v, float from, float length) { return engine::Clamp01((v - from) / length); };
  a.min = {share(safe.x, canvas.x, canvas.w), share(safe.y, canvas.y, canvas.h)};
  a.max = {share(safe.x + safe.w, canvas.x, canvas.w), share(safe.y + safe.h, canvas.y, canvas.h)};
  return a;
}

engine::Object* AddSafeAreaCanvas(engine::Object& rootCanvas) {
  engine::World& world = rootCanvas.GetWorld();
  engine::Object* safe = world.CreateObject("SafeArea", &rootCanvas);
  safe->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
  safe->AddComponent<engine::Canvas>();
  safe->AddComponent<CanvasPropertyOverrider>();
  engine::Anchors fill;
  fill.min = {0, 0};
  fill.max = {1, 1};
  safe->SetAnchors(fill);
  // Added last: it fits the child above as soon as it is created.
  rootCanvas.AddComponent<SafeAreaController>();
  return safe;
}

void CanvasPropertyOverrider::UpdateCanvasProperty(int rootSortingOrder) {
  if (isSafeCanvas) {
    GetObject().SetAnchors(SafeAreaAnchors(engine::Device::ScreenSize(), engine::Device::SafeArea()));
    GetObject().ApplyLayout();
  }
  if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(rootSortingOrder + additionalSortingOrder);
  }
}

engine::Camera* CameraPropertyOverrider::CameraOrNull() const {
  // Being const, this looks the camera up without storing it; UpdateCameraProperty is what fills
  // the cache.
  if (engine::Camera* cached = myCamera.get()) return cached;
  return GetComponent<engine::Camera>();
}

engine::Rect CameraPropertyOverrider::selfSize() const {
  engine::Camera* camera = CameraOrNull();
  return camera ? camera->Viewport() : engine::Rect{0, 0, 1, 1};
}

engine::Rect CameraPropertyOverrider::safeSize() const {
  engine::Rect base = useFullSize ? engine::Rect{0, 0, 1, 1} : selfSize();
  engine::Vec2 screen = engine::Device::ScreenSize();
  engine::Rect safe = engine::Device::SafeArea();
  // Guards the divisions below: without a usable screen, base or safe size the base rectangle is
  // returned unchanged.
  if (screen.x <= 0 || screen.y <= 0 || base.w <= 0 || base.h <= 0 || safe.w <= 0 || safe.h <= 0) return base;
  float sw = safe.w / screen.x, sh = safe.h / screen.y;
  return {safe.x / screen.x + base.x / sw, safe.y / screen.y + base.y / sh, sw / base.w, sh / base.h};
}

void CameraPropertyOverrider::UpdateCameraProperty() {
  if (!myCamera) myCamera = GetComponent<engine::Camera>();
  engine::Camera* camera = myCamera.get();
  if (!camera) return;
  // With both flags off the camera keeps the viewport it already has.
  if (isSafeAreaCamera)
    camera->SetViewport(safeSize());
  else if (useFullSize)
    camera->SetViewport({0, 0, 1, 1});
}

void SafeAreaController::UpdateSafeArea() {
  // Noted on every pass, whichever moment caused it, so that Update does not fit the same cover a
  // second time.
  appliedCover_ = engine::Device::CoveredTop();
  if (ControlType == SafeAreaMethodType::CanvasBased) {
    int root = _mainCanvas ? _mainCanvas->SortingOrder() : 0;
    for (CanvasPropertyOverrider* o : GetObject().GetComponentsInChildren<CanvasPropertyOverrider>())
      o->UpdateCanvasProperty(root);
  } else {
    for (CameraPropertyOverrider* o : GetWorld().FindObjectsOfType<CameraPropertyOverrider>())
      o->UpdateCameraProperty();
  }
}

void SafeAreaController::Awake() {
  // Must come before the first fit, which reads the root's sorting order from this canvas and
  // would otherwise use 0.
  _mainCanvas = GetComponent<engine::Canvas>();
  if (haveMask(AreaUpdateTiming::Created)) UpdateSafeArea();
}
void SafeAreaController::OnEnable() {
  if (haveMask(AreaUpdateTiming::Enabled)) UpdateSafeArea();
}
void SafeAreaController::Start() {
  if (haveMask(AreaUpdateTiming::FirstFrame)) UpdateSafeArea();
}
void SafeAreaController::Update() {
  // Exact comparison of floats works here because the stored value is a plain copy of an earlier
  // reading, not a computed one.
  if (haveMask(AreaUpdateTiming::EveryFrame) || appliedCover_ != engine::Device::CoveredTop())
    UpdateSafeArea();
}
void SafeAreaController::FixedUpdate() {
  if (haveMask(AreaUpdateTiming::EveryPhysicsStep)) UpdateSafeArea();
}

}  // namespace game
