#include "game/stage/StageClearAnimEnd.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/scenes/PopupManager.h"

namespace game {

void StageClearAnimEnd::OnStateExit(engine::Animator& animator, const std::string& /*state*/) {
  if (!animator.GetBool("StarAnimEnd")) return;
  // Our scenes hold their popups under the popup manager itself.
  engine::Object* parent = animator.GetWorld().FindObject("PopupParent");
  if (!parent)
    if (PopupManager* popups = PopupManager::GetInstance()) parent = &popups->GetObject();
  if (!parent) return;
  const int stars = animator.GetInteger("CntStar");
  // Copied: starting a gauge may open or close popups.
  std::vector<engine::Object*> children = parent->Children();
  for (engine::Object* child : children)
    if (!child->IsDestroyed())
      if (auto* popup = child->GetComponent<StarGaugeStarter>()) popup->StarInGaugeStart(stars);
}

}  // namespace game
