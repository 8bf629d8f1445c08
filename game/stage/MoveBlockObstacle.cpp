/*
 * Slides a block back and forth along a track decoded from its move property. SettingBlock stores
 * the decoded values and starts Slide, which waits one frame, takes the block's place as the
 * track's start and moves it to its starting cell. From then on it moves one step per frame and
 * turns at both ends.
 */
#include "game/stage/MoveBlockObstacle.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/stage/BlockTemplates.h"

namespace game {

void MoveBlockObstacle::SettingBlock(const BlockData& data, int MoveProperty) {
  GameBlock::SettingBlock(data, MoveProperty);
  MoveCode code = MoveCode::Decode(MoveProperty);
  iFirstMove = code.firstMove;
  iMoveType = code.moveType;
  iSize = code.trackLength;
  iPosition = code.startPosition;
  // A second setup ends the earlier slide, or two loops would move the block.
  StopSequence(slide_);
  slide_ = StartSequence(Slide());
}

void MoveBlockObstacle::BigBallDamaged_Master(bool /*isFire*/) { Damaged(true); }

engine::Sequence MoveBlockObstacle::Slide() {
  // The board places the block in its column after setting it up.
  co_await engine::EndOfFrame();
  engine::Object& self = GetObject();
  const bool horizontal = iMoveType == static_cast<int>(EMoveVector::X);
  // A track shorter than one cell would make the bounds cross.
  const float cells = static_cast<float>(std::max(1, iSize) - 1);
  // Length 4 gives 3 cells of travel, and position 2 starts one cell along.
  start_ = self.LocalPosition().xy();
  const float offset = static_cast<float>(iPosition - 1);
  self.SetLocalPosition(horizontal ? start_ + engine::Vec2{kCellWidth * offset, 0}
                                   : start_ + engine::Vec2{0, -kCellHeight * offset});
  if (horizontal)
    step_ = {iFirstMove != 0 ? -kStep : kStep, 0};
  else
    step_ = {0, iFirstMove != 0 ? kStep : -kStep};

  while (true) {
    engine::Vec3 p = self.LocalPosition();
    if (horizontal) {
      const float right = start_.x + kCellWidth * cells;
      if (p.x < start_.x) {
        p.x = start_.x;
        step_ = -step_;
      } else if (p.x > right) {
        p.x = right;
        step_ = -step_;
      }
    } else {
      const float bottom = start_.y - kCellHeight * cells;
      if (p.y > start_.y) {
        p.y = start_.y;
        step_ = -step_;
      } else if (p.y < bottom) {
        p.y = bottom;
        step_ = -step_;
      }
    }
    self.SetLocalPosition(p);
    // The step is in world units but the bounds are local, so an overshoot is pulled back on the
    // next pass.
    self.SetWorldPosition(self.WorldPosition() + engine::Vec3{step_, 0});
    co_await engine::EndOfFrame();
  }
}

}  // namespace game
