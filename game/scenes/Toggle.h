#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace game {

// An on/off switch of the interface: a click flips it, and every change of
// its state is told to the listeners.
class Toggle : public engine::Component, public engine::IPointerClickHandler {
 public:
  bool IsOn() const { return isOn_; }
  // Tells the listeners only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void AddValueChanged(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

  void OnPointerClick(const engine::PointerEventData&) override { SetIsOn(!isOn_); }

 private:
  bool isOn_ = false;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace game
