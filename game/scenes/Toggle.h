#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace game {

// An on/off switch of the interface: a click flips it, and every change of
// its state is told to the listeners. Clicks are told apart, so that a tap
// can sound while a switch set from the stored settings stays quiet.
class Toggle : public engine::Component, public engine::IPointerClickHandler {
 public:
  bool IsOn() const { return isOn_; }
  // Tells the listeners only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void AddValueChanged(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  // Told after a player's click has flipped the switch.
  void AddClicked(std::function<void()> listener) { clickListeners_.push_back(std::move(listener)); }

  void OnPointerClick(const engine::PointerEventData&) override;

 private:
  bool isOn_ = false;
  std::vector<std::function<void(bool)>> listeners_;
  std::vector<std::function<void()>> clickListeners_;
};

}  // namespace game
