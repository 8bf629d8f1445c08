#pragma once

#include "engine/core/Component.h"

namespace game {

// A short-lived picture (a lightning bolt, a flash): fades its images out
// over its lifetime and then destroys its object. Its time runs at the
// play's speed (a tenth in the item-choosing mode) and stands still while
// play does.
class TimedEffect : public engine::Component {
 public:
  explicit TimedEffect(float lifetime = 0.25f) : lifetime_(lifetime) {}

  float Lifetime() const { return lifetime_; }
  float Age() const { return age_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ApplyAlpha();

  float lifetime_;
  float age_ = 0;
  float startAlpha_ = 1;
};

}  // namespace game
