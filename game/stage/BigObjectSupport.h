#pragma once

#include "engine/core/Ref.h"
#include "game/stage/GameBlock.h"

namespace game {

// An extra hit area of an object that covers several cells; every hit goes
// to the main object.
class BigObjectSupport : public GameBlock {
 public:
  void Damaged(bool isFire) override;
  // A plain hit on the main object, not a crushing one.
  void BigBallDamaged(bool isFire) override;
  // Lamps, relics and spawners: crushes the blocks around this area too.
  // Boss and mob: one hit. Other kinds: nothing.
  void BigBallDamaged_Master(bool isFire) override;

  GameBlock* MainObject() const { return mainObject.get(); }
  void SetMainObject(GameBlock* main) { mainObject = main; }

 private:
  engine::Ref<GameBlock> mainObject;
};

}  // namespace game
