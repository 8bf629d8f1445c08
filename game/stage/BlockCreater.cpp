/*
 * Builds the blocks of one board column. CreateBlock instantiates a template as a child of the
 * column, gives its GameBlock a grid position and the stage data, and places it by row. The column
 * number is not stored: ColumnIndex counts the live columns ahead of this one on each call, so it
 * follows the order of the board's children.
 */
#include "game/stage/BlockCreater.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/stage/GameBlock.h"

namespace game {

int BlockCreater::ColumnIndex() const {
  engine::Object* board = GetObject().Parent();
  if (!board) return 0;
  // Columns destroyed this frame are still children until the frame ends,
  // and mobs share the board with the columns.
  int index = 0;
  for (engine::Object* child : board->Children()) {
    if (child == &GetObject()) return index;
    if (!child->IsDestroyed() && child->GetComponent<BlockCreater>()) ++index;
  }
  return index;
}

GameBlock* BlockCreater::CreateBlock(const engine::Template& Block, int YPosition, const BlockData& data,
                                     int MoveProperty) {
  engine::Object* object = GetWorld().Instantiate(Block, &GetObject());
  if (!object) return nullptr;
  GameBlock* block = object->GetComponent<GameBlock>();
  if (!block) {
    engine::LogError("Block template '", Block.name, "' has no GameBlock; the object is left out");
    GetWorld().Destroy(object);
    return nullptr;
  }
  block->SetPosition({ColumnIndex(), YPosition});
  block->SettingBlock(data, MoveProperty);
  // Rows run downwards in steps of 42 units: row 3 lies at y = -126.
  object->SetLocalPosition(engine::Vec2{0.0f, -42.0f * static_cast<float>(YPosition)});
  return block;
}

void BlockCreater::RemoveBlockCheck(int MapSize_x) {
  const auto& children = GetObject().Children();
  for (int i = 0; i < static_cast<int>(children.size()); ++i) children[i]->SetActive(i < MapSize_x);
}

}  // namespace game
