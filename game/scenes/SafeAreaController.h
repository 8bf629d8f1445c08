#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"

namespace game {

enum class SafeAreaMethodType { CanvasBased = 0, CameraBased = 1 };

// Moments at which the safe area is fitted (flags).
enum AreaUpdateTiming : int {
  OnReciveMessage = 1,  // nothing reacts to it
  Created = 2,
  Enabled = 4,
  FirstFrame = 8,
  EveryFrame = 16,
  EveryPhysicsStep = 32,
};

// The safe area as anchors of the canvas: on a screen of the canvas's shape
// min (x / W, y / H), max ((x + w) / W, (y + h) / H); on other shapes the
// part of the safe area over the letterboxed canvas. The whole canvas when
// the screen has no size.
engine::Anchors SafeAreaAnchors(engine::Vec2 screen, engine::Rect safeArea);
// Gives a scene's root canvas its safe-area fit: the controller on the root
// and a child canvas "SafeArea", stretched to the safe area, for the
// interface to hang from. Returns that child.
engine::Object* AddSafeAreaCanvas(engine::Object& rootCanvas);

// Where the letterboxed portrait canvas lies on a screen, in pixels with y up
// from the bottom edge (as the safe area is given).
engine::Rect CanvasOnScreen(engine::Vec2 screen);

// On a canvas below the root: stretches it to the safe area and sorts it
// above the root.
class CanvasPropertyOverrider : public engine::Component {
 public:
  bool isSafeCanvas = true;
  int additionalSortingOrder = 0;

  void UpdateCanvasProperty(int rootSortingOrder);
};

// On a camera: fits its viewport to the safe area.
class CameraPropertyOverrider : public engine::Component {
 public:
  bool isSafeAreaCamera = true;
  bool useFullSize = true;
  engine::Ref<engine::Camera> myCamera;

  void UpdateCameraProperty();
  // The camera's own viewport (the full one without a camera).
  engine::Rect selfSize() const;
  // The safe area in the base rectangle: the full viewport with
  // useFullSize, else the camera's own.
  engine::Rect safeSize() const;

 private:
  engine::Camera* CameraOrNull() const;
};

// On the root canvas of a scene: keeps the interface inside the device's
// safe area, by its canvases or by its cameras, at the chosen moments.
class SafeAreaController : public engine::Component {
 public:
  SafeAreaMethodType ControlType = SafeAreaMethodType::CanvasBased;
  int UpdateTimming = AreaUpdateTiming::Created;
  engine::Ref<engine::Canvas> _mainCanvas;

  bool haveMask(int mask) const { return (UpdateTimming & mask) != 0; }
  void UpdateSafeArea();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // The covered top as last applied: a banner coming or going fits the
  // interface again whatever the timing, as a player expects.
  float appliedCover_ = 0;
};

}  // namespace game
