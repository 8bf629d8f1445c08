#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace engine {

// A pressable element: a click (press and release over it) calls the
// listeners, in the order they were added, while it is interactable.
class Button : public Component, public IPointerClickHandler, public IPointerDownHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  void AddOnClick(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // What a click does; tests and the built-in player call it directly.
  void Click();

  void OnPointerDown(const PointerEventData&) override {}
  void OnPointerClick(const PointerEventData&) override { Click(); }

 private:
  bool interactable_ = true;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
