/*
 * Swaps a star's picture when its segment's fill crosses 1.0, or while the star has no picture
 * yet, so an unlit star also gets its first one.
 */
#include "game/scenes/HudWidgets.h"

#include "engine/core/Object.h"

namespace game {

void GaugeStar::LateUpdate() {
  engine::Image* segment = segment_.get();
  auto* star = GetComponent<engine::Image>();
  if (!segment || !star) return;
  bool lit = segment->FillAmount() >= 1.0f;
  if (lit == lit_ && !star->Picture().empty()) return;
  lit_ = lit;
  star->SetPicture(lit ? "art/star_on.svg" : "art/star_off.svg");
}

}  // namespace game
