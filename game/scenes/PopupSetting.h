#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

class PopupManager;
class CoinCounter;

// Base of every popup. A popup is a child of its scene's PopupManager object;
// being the last child makes it the top popup.
class PopupSetting : public engine::Component {
 public:
  // The back key reached this popup while it is on top.
  virtual void PressedBackKey() { OffPopupSetting(); }
  virtual void OnPopupSetting() = 0;
  virtual void OffPopupSetting() = 0;
  // Bound to the popup's buttons.
  virtual void OnButtonClick();
  // Asks the next close to skip the closing animation (the pause popup
  // when a stage is won); popups that always animate ignore it.
  virtual void SetIsOffValue(bool) {}

  // The manager component of the parent object, or nullptr.
  PopupManager* Manager() const;

 protected:
  // The usual opening: popup sound, notch shade on, own coin counter listed.
  void UsualOpen(CoinCounter* ownCounter = nullptr);
  // The usual closing: the "Off" trigger of `animator` (or destroy at once
  // without one), popup sound, notch shade off, own coin counter unlisted.
  void UsualClose(engine::Animator* animator, CoinCounter* ownCounter = nullptr);
  void DestroySelf();
};

}  // namespace game
