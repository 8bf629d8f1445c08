#pragma once

#include "engine/sequence/Sequence.h"
#include "game/stage/GameBlock.h"

namespace game {

// The one-hit barrier across the board under the paddle. To a ball it is a
// block (also to a fire ball: it always bounces); it opens in a few quick
// steps and breaks at the first hit. The object stays in the scene,
// inactive between uses.
class Shield : public GameBlock {
 public:
  // Full width: the board between its side walls.
  static constexpr float kFullWidth = 750.0f;
  static constexpr float kOpeningTime = 0.3f;

  // Readies the shield (called right after its object is activated).
  void Init();

  void ApplyImage() override {}
  void Damaged(bool isFire) override;
  void BigBallDamaged(bool isFire) override;
  // The shield has no cell on the board, so a big ball's crush stops at it.
  void BigBallDamaged_Master(bool isFire) override { BigBallDamaged(isFire); }
  // The shield has no centre to aim at; the lightning detector leaves it
  // out, so this is only its position.
  engine::Vec2 GetBlockCenter() const override;

  // Steps of the opening.
  int imageTileCount = 15;

 private:
  engine::Sequence Opening();
  void SetWidth(float width);
};

}  // namespace game
