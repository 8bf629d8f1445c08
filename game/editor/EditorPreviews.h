#pragma once

#include "engine/core/Component.h"
#include "engine/render/Graphic.h"
#include "game/stage/StageData.h"

namespace game {

// The preview that follows the mouse while a big obstacle is selected.
class EditorBigObjecter : public engine::Component {
 public:
  engine::Image* image = nullptr;  // the obstacle's picture
  engine::Image* frame = nullptr;  // the tint over its area
  int myStatus = 0;
  BlockData myData;

  void SetStatus(int BlockInfo);
  // Green where the obstacle fits, red where it does not.
  void ColorSetting(bool Value);
};

// The preview of a moving block: the frame of its track and the block at
// its start position.
class EditorMoveBlockHelper : public engine::Component {
 public:
  engine::Image* image = nullptr;       // the track frame
  engine::Image* blockImage = nullptr;  // the block
  int myStatus = 0;
  int iFirstMove = 0, iMoveType = 0, iSize = 1, iPosition = 1;
  BlockData myData;

  void SetStatus(int BlockInfo, int MoveBlockStatus);
  void ColorSetting(bool Value);
};

}  // namespace game
