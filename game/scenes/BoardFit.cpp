/*
 * Scales the board holder down when its parent, less the header, is too short for it.
 */
#include "game/scenes/BoardFit.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace game {

float BoardFit::FitScale() const {
  const engine::Object& self = GetObject();
  const engine::Object* parent = self.Parent();
  const float need = self.Size().y;
  if (!parent || need <= 0) return 1.0f;
  const float room = parent->Size().y - headerHeight_;
  if (room <= 0) return 1.0f;  // nothing sensible to fit into
  // With a parent of 1234, a header of 190 and a board of 1144, room is 1044 and the scale about
  // 0.91.
  return std::min(1.0f, room / need);
}

void BoardFit::Fit() {
  engine::Object& self = GetObject();
  const float s = FitScale();
  const engine::Vec3 current = self.LocalScale();
  if (current.x == s && current.y == s) return;
  self.SetLocalScale({s, s, 1});
}

}  // namespace game
