/*
 * Runs a two-cell nest that shrugs off hits and releases mobs through its animation. Summon only
 * fires the trigger; the mob appears when the clip raises "CreateMob", which OnAnimationEvent
 * passes to CreateMob. The new mob is instantiated under the board, not under the spawner's
 * column, so its place and scale are worked out from that column.
 */
#include "game/stage/SpawnerObstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/StageSounds.h"

namespace game {

void SpawnerObstacle::SetAnimator(engine::Animator* a) { animator = a; }

void SpawnerObstacle::SettingBlock(const BlockData& data, int MoveProperty) {
  GameBlock::SettingBlock(data, MoveProperty);
  SetFireBallBouns(true);
  if (BigObjectSupport* part = subPart.get()) {
    part->SetFireBallBouns(true);
    part->SetPosition({position.first, position.second + 1});
  }
}

void SpawnerObstacle::Damaged(bool /*isFire*/) {
  FlashHit();
  PlayStageSound(&SoundManager::Metal);
}

void SpawnerObstacle::Summon() {
  if (engine::Animator* a = animator.get()) a->SetTrigger("Summon");
}

MobObstacle* SpawnerObstacle::CreateMob() {
  BlockManager* board = BlockManager::GetInstance();
  BlockContainer* container = BlockContainer::GetInstance();
  const engine::Template* recipe = container ? container->GetBlockOrNull(EID::MOB) : nullptr;
  // Both are needed before anything is created: the template to build from and the board to hold
  // the mob.
  if (!board || !recipe) return nullptr;
  engine::Object* object = GetWorld().Instantiate(*recipe, board->Board());
  if (!object) return nullptr;
  MobObstacle* mob = object->GetComponent<MobObstacle>();
  // The object already exists in the world here, so it has to be destroyed before giving up, or a
  // stray object would stay on the board.
  if (!mob) {
    engine::LogError("Mob template '", recipe->name, "' has no MobObstacle; no mob is released");
    GetWorld().Destroy(object);
    return nullptr;
  }
  // Colour 0 has no picture: the mob keeps its template's.
  mob->SettingBlock({EID::MOB, 1, EColor::NONE, 0, 0}, 0);
  engine::Object& self = GetObject();
  engine::Object* column = self.Parent();
  const engine::Vec3 columnScale = column ? column->LocalScale() : engine::Vec3{1, 1, 1};
  const float columnX = column ? column->LocalPosition().x : self.LocalPosition().x;
  // Converts the spawner's place from its column's space: x comes from the column, y is the
  // spawner's own times the column's scale. A column at x 120 with scale 0.5 and a spawner at y 40
  // give (120, 20). Without a parent the spawner's own position is used at scale 1.
  object->SetLocalPosition(engine::Vec2{columnX, self.LocalPosition().y * columnScale.y});
  object->SetLocalScale(columnScale);
  return mob;
}

void SpawnerObstacle::OnAnimationEvent(const std::string& name) {
  if (name == "CreateMob") CreateMob();
}

}  // namespace game
