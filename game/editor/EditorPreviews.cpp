/*
 * Sizes and tints the two previews that show where a block would land. SetStatus turns a tile code
 * into a picture and a size, for a moving block also into a track and a place on it; ColorSetting
 * then tints the area by whether it fits. Neither moves the preview itself.
 */
#include "game/editor/EditorPreviews.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/editor/EditorBlockManager.h"

namespace game {
namespace {

engine::Color FitColor(bool fits) { return fits ? engine::Color{0, 1, 0, 0.5f} : engine::Color{1, 0, 0, 0.5f}; }

}  // namespace

void EditorBigObjecter::SetStatus(int BlockInfo) {
  TilePicture picture = PictureOfCode(BlockInfo);
  // Without a picture the preview stays as it was.
  if (picture.picture.empty()) return;
  myStatus = BlockInfo;
  myData = DecodeTileCode(BlockInfo);
  if (image) {
    image->SetPicture(picture.picture);
    image->GetObject().SetSize(picture.size);
  }
  if (frame) frame->GetObject().SetSize(picture.size);
  GetObject().SetSize(picture.size);
}

void EditorBigObjecter::ColorSetting(bool Value) {
  if (frame) frame->SetColor(FitColor(Value));
}

void EditorMoveBlockHelper::SetStatus(int BlockInfo, int MoveBlockStatus) {
  myStatus = BlockInfo;
  myData = DecodeTileCode(BlockInfo);
  MoveCode move = MoveCode::Decode(MoveBlockStatus);
  iFirstMove = move.firstMove;
  iMoveType = move.moveType;
  // The track is at least one cell long, which also keeps the clamp below valid, as its upper
  // bound must not be under 1. A position of 0 becomes 1.
  iSize = std::max(1, move.trackLength);
  iPosition = std::clamp(move.startPosition, 1, iSize);
  TilePicture picture = PictureOfCode(BlockInfo);
  if (blockImage && !picture.picture.empty()) blockImage->SetPicture(picture.picture);
  // Cells are 84 by 42. On the Y axis, size 3 and position 2 give an 84 by 126 frame and a block
  // at 42 - 84 = -42, one cell down. With neither axis the frame has no size.
  engine::Vec2 frameSize{0, 0}, blockAt{0, 0};
  if (iMoveType == static_cast<int>(EMoveVector::X)) {
    frameSize = {84.0f * static_cast<float>(iSize), 42};
    blockAt = {84.0f * static_cast<float>(iPosition - 1), 0};
  } else if (iMoveType == static_cast<int>(EMoveVector::Y)) {
    frameSize = {84, 42.0f * static_cast<float>(iSize)};
    blockAt = {0, 42.0f - 42.0f * static_cast<float>(iPosition)};
  }
  if (image) image->GetObject().SetSize(frameSize);
  if (blockImage) {
    blockImage->GetObject().SetLocalPosition(blockAt);
    blockImage->GetObject().SetSize({84, 42});
  }
}

void EditorMoveBlockHelper::ColorSetting(bool Value) {
  if (image) image->SetColor(FitColor(Value));
}

}  // namespace game
