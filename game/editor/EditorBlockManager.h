#pragma once

#include <set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Graphic.h"
#include "game/editor/EditorBoard.h"
#include "game/scenes/Singleton.h"

namespace game {

// One cell of the editor's board as the designer sees it: its picture
// follows the code of its cell in the board.
class EditorBlockTile : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  engine::Image* image = nullptr;
  int myStatus = 0;
  BlockData myData;

  int GetStatus() const { return myStatus; }
  // Its row.
  int GetPosition() const { return row_; }
  int Column() const { return column_; }
  int PositionCode() const { return row_ * 100 + column_; }
  // The cell that owns this one: itself, a big obstacle's top-left cell or
  // a track's first cell.
  EditorBlockTile* MasterTile() const;
  // Writes its cell of the board (painting the same code again empties it).
  void SetStatus(int BlockInfo, int MoveProperty = 0);
  void StatusClear();
  void SetBossHP(int num);
  int GetMoveBlockProperty() const;
  void SetMoveBlockProperty(int num);
  // What it holds, without a move code.
  BlockData GetData() const { return myData; }
  // Shows a cell's code (what the board holds for it).
  void Show(const EditorCell& cell);
  void Place(int column, int row) {
    column_ = column;
    row_ = row;
  }
  // A press starts painting here; its release ends the stroke.
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;

 private:
  int column_ = 0, row_ = 0;
};

// One column of tiles; its tiles in row order.
class EditorBlockCreater : public engine::Component {
 public:
  std::vector<engine::Ref<EditorBlockTile>> editorBlockTiles;
  // The tile of a row, or null.
  EditorBlockTile* GetEditorBlockTile(int row) const;
  // The objects of its shown rows, top to bottom.
  std::vector<ObjectsData> GetObjectsData(int MapSize_y) const;
  // Empties its cells.
  void Clear();
};

// The editor's board: the cells (EditorBoard) and the tiles that show them.
class EditorBlockManager : public Singleton<EditorBlockManager> {
 public:
  float MapScale = 1.0f;
  std::pair<float, float> MapSize{9, 13};

  EditorBoard& Board() { return board_; }
  const EditorBoard& Board() const { return board_; }
  // The object the columns hang from (this object when not set).
  void SetBoardObject(engine::Object* board) { boardObject_ = board; }
  engine::Object* BoardObject() const;

  // Builds (or shows and hides) the columns and tiles of a size.
  void CreateMasterBlocks(int mapSize);
  static float GetMapScale(int mapSize) { return MapScaleOf(mapSize); }
  static std::pair<int, int> GetMapSize(int mapSize) { return MapSizeOf(mapSize); }
  void CreateBlock(int XYPosition, int BlockStatus, int MoveProperty = 0);
  EditorBlockTile* GetEditorBlockTile(int XYPosition) const;
  std::vector<ObjectsData> GetMapObjectsData() const { return board_.GetMapObjectsData(); }
  std::vector<MissionData> CheckMissionCount() const { return board_.CheckMissionCount(); }
  void Clear();
  // Replaces the whole board (undo, redo, loading) and shows it.
  void SetBoard(const EditorBoard& board);
  // Shows every tile as the board holds it.
  void Refresh();
  // The position code of the cell under a world point, or -1.
  int CellAt(engine::Vec2 worldPoint) const;
  // Where a cell's top-left corner is, in the board object's space.
  engine::Vec2 CellCorner(int xy) const;
  const std::vector<engine::Ref<EditorBlockCreater>>& BlockCreaters() const { return blockCreaters; }

 private:
  EditorBoard board_;
  engine::Ref<engine::Object> boardObject_;
  std::vector<engine::Ref<EditorBlockCreater>> blockCreaters;
};

// The picture of a tile code: the block's own, or for a big obstacle the
// picture over its whole area; empty for covered and track cells.
struct TilePicture {
  std::string picture;
  engine::Vec2 size{84, 42};
};
TilePicture PictureOfCode(int code);

}  // namespace game
