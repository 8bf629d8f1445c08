#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/scenes/AnimationBehaviours.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace game {

// A shine that sweeps once across a reward picture: a bright band, clipped
// to the picture, crosses it from left to right over `shiningTime`. Started
// by StartShine() or by a state's CallShining behaviour ("Shine").
class ShiningItem : public engine::Component, public Shining {
 public:
  float shiningTime = 1;
  // The band's width as a share of the picture's width.
  float width = 0.2f;
  // Another picture that shines along (optional).
  engine::Ref<engine::Object> spriteObject;
  // The object's own picture, taken before the first frame.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> sr;
  bool isShining = false;

  void StartShine();
  void Shine() override { StartShine(); }

  // Where the sweep is, 0 (left edge) to 1 (right edge), and the band's
  // width now (0: no band shown).
  float TimeController() const { return timeController_; }
  float Width() const { return currentWidth_; }
  // The band over the own picture (created on first use).
  engine::Object* Band() const { return band_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence ShineRun();
  engine::Object* MakeBand(engine::Object& picture);
  void Apply();

  float timeController_ = 0;
  float currentWidth_ = 0;
  engine::Ref<engine::Object> band_;
  engine::Ref<engine::Object> extraBand_;
  engine::SequenceId run_ = 0;
};

}  // namespace game
