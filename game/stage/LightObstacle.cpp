/*
 * Switches a lamp between on and off at each hit, changes its picture, reports to the light
 * mission and pays combo and score, then ignores further hits until the frame ends.
 */
#include "game/stage/LightObstacle.h"

#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"

namespace game {

void LightObstacle::SettingBlock(const BlockData& data, int MoveProperty) {
  property.ID = data.Objects_ID;
  property.HP = data.Objects_HP;
  property.color = data.Objects_Color;
  moveProperty = MoveProperty;
  isDamaged = property.HP == 1;
  ApplyImage();
  SetFireBallBouns(true);
  if (BigObjectSupport* part = subPart.get()) {
    part->SetFireBallBouns(true);
    // The lower cell is one row further on, so SetPosition must have run before this.
    part->SetPosition({position.first, position.second + 1});
  }
}

void LightObstacle::Damaged(bool /*isFire*/) {
  if (isDamagedDelay) return;
  FlashHit();
  PlayStageSound(&SoundManager::Change_Light);
  if (isDamaged) {
    isDamaged = false;
    property.HP += 1;
  } else {
    isDamaged = true;
    property.HP -= 1;
  }
  ApplyImage();
  // Comes after the switch, so that GetIsDamaged already gives the new state.
  if (BlockManager* board = BlockManager::GetInstance()) board->MissionCount(EID::LIGHT);
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->SetCombo(stage->Combo() + 1);
    stage->SetScore(stage->Score() + 100);
  }
  // Without this lock, two balls in one frame would switch the lamp and switch it back.
  isDamagedDelay = true;
  StartSequence(ClearDelayAtEndOfFrame());
}

engine::Sequence LightObstacle::ClearDelayAtEndOfFrame() {
  co_await engine::EndOfFrame();
  isDamagedDelay = false;
}

}  // namespace game
