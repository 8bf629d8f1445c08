#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

// Keyboard focus among the buttons under its object: Tab (Shift+Tab back)
// walks them in reading order, the arrows step to the nearest one that way,
// Enter clicks the focused one. A ring is drawn around the focused button.
// Keys are left alone while a text field holds the keyboard, or while the
// owner's condition says another layer has them (a popup above, play).
class ButtonFocus : public Component {
 public:
  static constexpr const char* kRingPicture = "art/ui/focus_ring.svg";

  void SetCondition(std::function<bool()> acceptsKeys) { condition_ = std::move(acceptsKeys); }
  Button* Focused() const;
  void Focus(Button* button);

  void Update() override;
  void OnDisable() override;

 private:
  Vec2 Centre(const Button* b) const;
  std::vector<Button*> Candidates() const;
  Button* Step(const std::vector<Button*>& buttons, float dx, float dy) const;
  void PlaceRing();

  std::function<bool()> condition_;
  Ref<Object> focused_;
  Ref<Object> ring_;
};

}  // namespace engine
