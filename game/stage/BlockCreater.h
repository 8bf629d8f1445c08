#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/stage/StageData.h"

namespace game {

class GameBlock;

// One column of the board. Its column number is its place among the
// board's live columns.
class BlockCreater : public engine::Component {
 public:
  // Creates a block of the template in row YPosition of this column; null
  // when the template builds no GameBlock.
  GameBlock* CreateBlock(const engine::Template& Block, int YPosition, const BlockData& data,
                         int MoveProperty);
  // Shows the children with an index below MapSize_x and hides the rest.
  void RemoveBlockCheck(int MapSize_x);
  int ColumnIndex() const;
};

}  // namespace game
