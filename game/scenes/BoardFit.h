#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the board holder (standing on the bottom of the safe area) clear of
// the header that hangs from its top: when a notch, a tall inset or a banner
// leaves less height than the board needs, the board shrinks evenly about its
// bottom centre, with its control strip. It never grows past its own size.
class BoardFit : public engine::Component {
 public:
  void SetHeaderHeight(float height) { headerHeight_ = height; }
  float HeaderHeight() const { return headerHeight_; }
  // Scale for the parent's current height; 1 when everything fits.
  float FitScale() const;
  void Fit();

 protected:
  void Start() override { Fit(); }
  // After the safe area has been fitted in the frame (a banner may come and go).
  void LateUpdate() override { Fit(); }

 private:
  float headerHeight_ = 0;
};

}  // namespace game
