/*
 * Turns hits on a two-cell relic into mission progress, combo and score. Damaged has two gates:
 * the first drops a repeat within one frame and physics step, the second drops hits while the
 * damage animation runs. The animation's closing event reopens the second gate through
 * OnAnimationEvent; without an animator, Damaged reopens it itself.
 */
#include "game/stage/RelicObstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/MissionItemRooting.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"

namespace game {

void RelicObstacle::SetAnimator(engine::Animator* a) { animator = a; }

void RelicObstacle::SettingBlock(const BlockData& data, int MoveProperty) {
  GameBlock::SettingBlock(data, MoveProperty);
  SetFireBallBouns(true);
  if (BigObjectSupport* part = subPart.get()) {
    part->SetFireBallBouns(true);
    // The part sits one further along the second coordinate: a relic at {4, 6} puts it at {4, 7}.
    part->SetPosition({position.first, position.second + 1});
  }
}

void RelicObstacle::Damaged(bool /*isFire*/) {
  // A big ball reaches the relic through both of its cells in one strike: one hit.
  const engine::Time& time = GetWorld().GetTime();
  const std::pair<long long, long long> strike{time.FrameCount(), time.PhysicsStepCount()};
  // Both counters must match, because one frame can hold several physics steps and a hit in a
  // later step is a new strike.
  if (strike == lastStrike) return;
  lastStrike = strike;
  // Played ahead of the second gate, so a hit during the animation is heard but adds no score,
  // combo or mission count.
  PlayStageSound(&SoundManager::Drop_Relic);
  if (isDamaged) return;
  isDamaged = true;
  FlashHit();
  BlockManager* board = BlockManager::GetInstance();
  if (board && board->MissionDropCheck(EID::RELIC)) {
    // The label stays one lower until the relic lands; without a flight
    // it counts at once.
    if (SendRelicToHeader()) board->RelicDropStart();
    board->MissionCount(EID::RELIC);
  }
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->SetCombo(stage->Combo() + 1);
    stage->SetScore(stage->Score() + returnScore);
  }
  if (engine::Animator* a = animator.get())
    a->SetTrigger("Damage");
  else
    SetDamaged();  // nothing plays out: ready again at once
}

bool RelicObstacle::SendRelicToHeader() {
  BlockManager* board = BlockManager::GetInstance();
  BlockContainer* container = BlockContainer::GetInstance();
  const engine::Template* recipe = container ? container->GetMissionRootObject() : nullptr;
  engine::Object* icon = board ? board->MissionDropTransform(EID::RELIC) : nullptr;
  // Tested before anything is created, so this exit leaves no object behind; an icon without a
  // flight component is destroyed further down for the same reason.
  if (!recipe || !icon) return false;
  engine::Object* flying = GetWorld().Instantiate(*recipe, icon);
  MissionItemRooting* flight = flying ? flying->GetComponent<MissionItemRooting>() : nullptr;
  if (!flight) {
    if (flying) GetWorld().Destroy(flying);
    return false;
  }
  SpriteManager* sprites = SpriteManager::GetInstance();
  const std::string* picture = sprites ? sprites->GetMissionSpriteOrNull(EID::RELIC) : nullptr;
  flight->StartAnim(picture ? *picture : std::string(), GetBlockCenter(), icon->WorldPosition().xy(),
                    MissionItemRooting::kRelic, 0, kFlightTime);
  return true;
}

void RelicObstacle::OnAnimationEvent(const std::string& name) {
  if (name == "SetDamaged") SetDamaged();
}

}  // namespace game
