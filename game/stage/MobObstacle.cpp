/*
 * Lets a mob drift about the board and turn at its edges until hits bring it to 0 hit points.
 * Start registers it with the board and runs Wander, which moves it by moveForce_ and picks a new
 * random direction when changeDelay_ runs out. The killing hit stops Wander, pays combo and score,
 * and leaves the burst and the delayed removal to Die.
 */
#include "game/stage/MobObstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/util/Random.h"
#include "game/stage/BlockManager.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"

namespace game {

void MobObstacle::SetAnimator(engine::Animator* a) { animator = a; }

float MobObstacle::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

void MobObstacle::SetMoveForce(engine::Vec2 value) {
  moveForce_ = value;
  // A fresh delay keeps Wander from replacing the given direction at once.
  changeDelay_ = engine::Random::Range(kChangeDelayMin, kChangeDelayMax);
}

void MobObstacle::Start() {
  rect_ = GetObject().Size();
  if (BlockManager* board = BlockManager::GetInstance()) board->AddMob(this);
  wander_ = StartSequence(Wander());
}

engine::Sequence MobObstacle::Wander() {
  while (true) {
    co_await engine::NextFrame();
    StageManager* stage = StageManager::GetInstance();
    // While the stage forbids movement, both the position and the delay stand still.
    if (stage && !stage->MoveAble()) continue;
    if (changeDelay_ <= 0) {
      changeDelay_ = engine::Random::Range(kChangeDelayMin, kChangeDelayMax);
      const float x = engine::Random::Range(-1.0f, 1.0f);
      const float y = engine::Random::Range(-1.0f, 1.0f);
      // Only the direction of the random pair is kept; the length becomes kWanderSpeed.
      moveForce_ = engine::Vec2{x, y}.Normalized() * kWanderSpeed;
    } else {
      changeDelay_ -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
      HoldInsideBoard();
    }
    engine::Object& self = GetObject();
    self.SetWorldPosition(self.WorldPosition() + engine::Vec3{moveForce_ * ItemableSpeed(), 0});
  }
}

void MobObstacle::HoldInsideBoard() {
  engine::Object& self = GetObject();
  engine::Object* board = self.Parent();
  if (!board) return;
  // The limits treat the local position as the mob's top left corner, with y pointing up. On a 900
  // x 1200 board, a 100 x 100 mob keeps x within 0 to 800 and y within -1100 to 0.
  const float W = board->Size().x, H = board->Size().y;
  const float w = rect_.x * self.LocalScale().x, h = rect_.y * self.LocalScale().y;
  engine::Vec3 p = self.LocalPosition();
  auto turn = [this](engine::Vec2 normal) {
    moveForce_ = engine::Reflect(moveForce_, normal).Normalized() * kWanderSpeed;
  };
  if (p.x <= 0) {
    // The mob is put back on the edge before the turn, so the next step starts from inside the
    // board.
    p.x = 0;
    turn({1, 0});
  } else if (p.x >= W - w) {
    p.x = W - w;
    turn({-1, 0});
  }
  if (p.y <= h - H) {
    p.y = h - H;
    turn({0, 1});
  } else if (p.y >= 0) {
    p.y = 0;
    turn({0, -1});
  }
  self.SetLocalPosition(p);
}

void MobObstacle::Damaged(bool isFire) {
  // Its burst and score are paid once; a second ball within its last 0.2 s only bounces.
  if (dying_) return;
  if (isFire) {
    while (property.HP > 0) {
      property.HP -= 1;
      returnScore += 100;
    }
  } else {
    property.HP -= 1;
    returnScore += 100;
  }
  // As with plain blocks, only exactly 0 kills; a mob below 0 lives on.
  if (property.HP != 0) {
    ApplyImage();
    return;
  }
  dying_ = true;
  // Stopped first, so the mob does not drift away from its burst while it waits to be removed.
  StopSequence(wander_);
  if (engine::Animator* a = animator.get()) a->SetSpeed(0);
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->SetCombo(stage->Combo() + 1);
    // Paid before Die calls RemoveBlock, the reverse of the order in GameBlock::Break.
    stage->SetScore(stage->Score() + returnScore * stage->Combo());
  }
  PlayStageSound(&SoundManager::MobDeath);
  StartSequence(Die());
}

engine::Sequence MobObstacle::Die() {
  CreateBurstEffect(EID::MOB, EColor::NONE, GetBlockCenter());
  // The board is told before the wait, not when the object finally goes.
  if (BlockManager* board = BlockManager::GetInstance()) board->RemoveBlock(this);
  co_await engine::WaitSeconds(kRemoveDelay);
  GetWorld().Destroy(&GetObject());
}

}  // namespace game
