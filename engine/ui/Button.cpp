#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  // A listener may destroy the button (a popup closing itself).
  auto token = Token();
  std::vector<std::function<void()>> snapshot = listeners_;
  for (auto& listener : snapshot) {
    if (token->gone) return;
    listener();
  }
}

}  // namespace engine
