#pragma once

#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"
#include "game/stage/GameBlock.h"

namespace game {

// A plain block that slides back and forth along a horizontal or vertical
// track. The board creates it in the first cell of its track; it moves
// itself to its starting cell and keeps that first cell as its position.
class MoveBlockObstacle : public GameBlock {
 public:
  // World units per frame. Not scaled by the item mode: the slide runs at
  // the same pace in every state of play.
  static constexpr float kStep = 0.01f;

  void SettingBlock(const BlockData& data, int MoveProperty) override;
  // A big ball breaks a moving block at once and spares its neighbours.
  void BigBallDamaged_Master(bool isFire) override;

  int FirstMove() const { return iFirstMove; }
  int MoveType() const { return iMoveType; }
  int Size() const { return iSize; }
  int StartPosition() const { return iPosition; }
  // The local position of the track's first cell, once the slide began.
  engine::Vec2 TrackStart() const { return start_; }
  // The step of the next frame, in world units.
  engine::Vec2 CurrentStep() const { return step_; }

 private:
  engine::Sequence Slide();

  int iFirstMove = 0;
  int iMoveType = 0;
  int iSize = 0;
  int iPosition = 0;
  engine::Vec2 start_;
  engine::Vec2 step_;
  engine::SequenceId slide_ = 0;
};

}  // namespace game
