#pragma once

#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "game/scenes/Singleton.h"

namespace engine {
class Object;
}

namespace game {

// The touch area over the board. Before launch a drag above the paddle's line
// aims the waiting ball and lifting the finger launches it, while a press
// below it (the control strip) steers the paddle with the ball riding on it;
// after launch a drag steers the paddle,
// lifting the finger slows play into the item-choosing mode and touching
// again restores it. Its own object is the touch area; its parent is the
// board frame that aim points are measured in.
class TouchBoard : public Singleton<TouchBoard>,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  // What lifting the finger does: launches before launch; in play frees a
  // ball held by the magnet, or else opens the item bar. Keys and pads too.
  void Lift();

  bool IsStart() const { return isStart_; }
  void SetIsStart(bool value) { isStart_ = value; }
  bool IsTouchable() const { return isTouchable_; }
  bool SteersResting() const { return steersResting_; }
  // World units per board unit.
  // The steering area's width in canvas units (less than the canvas when the
  // board is shrunk to fit the screen).
  float AreaWidth() const;
  float GetCanvasScale() const;
  // The screen canvas; by default the outermost ancestor with an engine::Canvas.
  void SetCanvasTransform(engine::Object* canvas);
  float SideRatio() const { return sideRatio_; }
  float MyRatio() const { return myRatio_; }
  float EventRatio() const { return eventRatio_; }
  float RealRatio() const { return realRatio_; }

 protected:
  void Start() override;

 private:
  // Finds the canvas and takes its measures, once it is there.
  void EnsureCanvas();
  void TakeMeasures();
  float FrameHeight() const;
  // The pointer's height over the board frame's bottom edge.
  float PointerHeight(const engine::PointerEventData& e) const;

  engine::Ref<engine::Object> canvasTransform_;
  float canvasWidth_ = 0;
  float canvasHight_ = 0;
  float sideRatio_ = 0;
  float myRatio_ = 0.5f;
  float eventRatio_ = 0;
  float realRatio_ = 0;
  bool isStart_ = false;
  bool isTouchable_ = false;
  // A press below the paddle's line before launch: it steers instead of aiming.
  bool steersResting_ = false;
};

}  // namespace game
