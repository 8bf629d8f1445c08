#pragma once

#include "engine/core/Ref.h"
#include "game/scenes/Singleton.h"

namespace engine {
class Object;
}

namespace game {

// The control strip under the board: keeps the steering ratio, slides its
// icon along the bar, and each frame drives the paddle toward the ratio and
// carries the balls held by the magnet. Its own object is the whole strip.
class PlayerController : public Singleton<PlayerController> {
 public:
  static constexpr const char* kBarName = "Bar";
  static constexpr const char* kIconName = "Icon";

  void ControllerMoved(float ratio);
  // End of a life: steering off, icon back in the middle.
  void Init();
  bool IsStart() const { return isStart_; }
  void SetIsStart(bool value) { isStart_ = value; }
  float Ratio() const { return ratio_; }
  float MinX() const { return minX_; }
  float MaxX() const { return maxX_; }

  // The bar the icon slides on, and the icon (found by name when not set).
  void SetControls(engine::Object* bar, engine::Object* icon);

  void Update() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<engine::Object> iconBarRect_;
  engine::Ref<engine::Object> iconRect_;
  float parentWidth_ = 0;
  float minX_ = 0;
  float maxX_ = 0;
  float ratio_ = 0;
  bool isStart_ = false;
};

}  // namespace game
