#pragma once

#include "game/stage/Enums.h"

namespace game {

// What the scene's use-item controller tells the balls and the ball set:
// which item modes are on. The controller implements this face beside its
// own singleton; balls look it up through FindUseItemStates and treat a
// scene without one as "every item off".
class UseItemStates {
 public:
  virtual bool IsFire() const = 0;
  virtual bool IsBig() const = 0;
  virtual bool IsLightning() const = 0;
  virtual bool IsMagnet() const = 0;
  virtual ESpeedItem ESpeed() const = 0;
  // Switched off together when the last ball of a life is lost.
  virtual void SetIsFire(bool value) = 0;
  virtual void SetIsBig(bool value) = 0;
  virtual void SetIsLightning(bool value) = 0;
  virtual void SetIsMagnet(bool value) = 0;

 protected:
  ~UseItemStates() = default;
};

// The first active, enabled component of the current world that has this
// face, or nullptr.
UseItemStates* FindUseItemStates();

}  // namespace game
