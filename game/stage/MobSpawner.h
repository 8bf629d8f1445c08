#pragma once

#include "game/stage/GameBlock.h"

namespace game {

// A board object that releases mobs when the board's summon schedule picks
// it. It joins the board's spawner list before its first frame; a subclass
// that overrides Start calls this one.
class MobSpawner : public GameBlock {
 public:
  virtual void Summon() = 0;

 protected:
  void Start() override;
};

}  // namespace game
