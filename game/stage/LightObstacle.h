#pragma once

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/BigObjectSupport.h"
#include "game/stage/GameBlock.h"

namespace game {

// A lamp over two cells that every hit switches on or off. An on lamp has
// 1 hit point and an off lamp 2, so the pictures follow the hit points.
// It never breaks; the light mission needs every lamp on at once.
class LightObstacle : public GameBlock {
 public:
  void SettingBlock(const BlockData& data, int MoveProperty) override;
  // Toggles the lamp, at most once per frame however many balls touch it.
  void Damaged(bool isFire) override;
  void BigBallDamaged(bool isFire) override { Damaged(isFire); }
  // The lamp is on.
  bool GetIsDamaged() const override { return isDamaged; }

  // The hit area of the lower cell, set by the template.
  void SetSubPart(BigObjectSupport* part) { subPart = part; }
  BigObjectSupport* SubPart() const { return subPart.get(); }

 private:
  engine::Sequence ClearDelayAtEndOfFrame();

  engine::Ref<BigObjectSupport> subPart;
  bool isDamaged = false;
  bool isDamagedDelay = false;
};

}  // namespace game
