#include "game/scenes/Toggle.h"

namespace game {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // A listener may add listeners: walk a copy.
  auto listeners = listeners_;
  for (auto& listener : listeners) listener(isOn_);
}

void Toggle::OnPointerClick(const engine::PointerEventData&) {
  SetIsOn(!isOn_);
  auto listeners = clickListeners_;
  for (auto& listener : listeners) listener();
}

}  // namespace game
