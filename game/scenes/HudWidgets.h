#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"

namespace game {

// A star beside a gauge segment: lit once its segment is full.
class GaugeStar : public engine::Component {
 public:
  void SetSegment(engine::Image* segment) { segment_ = segment; }
  bool IsLit() const { return lit_; }

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::Image> segment_;
  bool lit_ = false;
};

}  // namespace game
