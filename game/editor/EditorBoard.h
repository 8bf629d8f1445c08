#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/stage/Enums.h"
#include "game/stage/StageData.h"

namespace game {

// A tile code: kind * 1000 + hit points * 100 + colour. 0 is an empty cell;
// kind * 1000 alone marks a cell covered by a big obstacle or a track.
BlockData DecodeTileCode(int code);
int EncodeTileCode(EID kind, int hitPoints, EColor color);

// What the mouse paints: the tile code of the panels, the move code of the
// move panel and the boss's hit points.
struct EditorSelection {
  int code = 1000;
  int moveCode = 0;
  int bossHp = 1;
};

// One cell of the editor's board.
struct EditorCell {
  int code = 0;
  int master = -1;      // position code of the owning cell; -1: the cell itself
  int moveStatus = 0;   // move code, held by the first cell of a track
  int bossHp = 0;       // on the top-left cell of a placed big obstacle

  bool operator==(const EditorCell&) const = default;
};

// The editor's board of tiles: every cell of the largest board is kept, and
// the board size only decides which of them are shown (and saved), so
// shrinking the board hides cells without erasing them.
class EditorBoard {
 public:
  static constexpr int kMaxColumns = 13;
  static constexpr int kMaxRows = 19;

  EditorBoard();

  int MapSize() const { return mapSize_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  void SetMapSize(int mapSize);

  // Whether the cell of a position code is on the shown board.
  bool Shown(int xy) const;
  // The cell of a position code on the shown board, or null.
  const EditorCell* Cell(int xy) const;
  // Position code of the cell that owns this one.
  int MasterOf(int xy) const;

  // A cell's picture decides by the code alone; a painted code that equals
  // the cell's empties it. `move` is stored when it is not 0.
  void SetStatus(int xy, int code, int move = 0);
  void StatusClear(int xy);
  void Clear();
  // The move code of a track's first cell, and a big obstacle's hit points.
  void SetMoveStatus(int xy, int moveCode);
  void SetBossHp(int xy, int hitPoints);

  // The cells (columns, rows) a kind covers; (1, 1) for a small kind.
  std::pair<int, int> AreaOf(EID kind) const;
  bool IsBigKind(EID kind) const { return bigSizes_.count(kind) > 0; }
  // The area of what the selection would place with its top-left (or first)
  // cell at xy: a big obstacle's area, a moving block's track, or one cell.
  std::pair<int, int> SelectionArea(const EditorSelection& selection) const;
  // Every cell of the area exists and none is a track cell or a big
  // obstacle's cell.
  bool AreaFree(int xy, int wide, int tall) const;
  // The owner of the first cell of the area that blocks it (columns left to
  // right, each top to bottom), or -1.
  int FirstBlocker(int xy, int wide, int tall) const;
  // Whether the selection fits with its corner at xy (the previews' colour).
  bool Fits(int xy, const EditorSelection& selection) const;

  // Erases the whole object that owns the cell at xy: a big obstacle by its
  // area, a moving block by its track, any other cell alone. The erased
  // cells are added to `erased`.
  void EraseObject(int xy, std::set<int>* erased = nullptr);

  // One step of mouse painting on the cell at xy while the button is held;
  // `painted` holds the cells already written during this press. True when
  // the board changed.
  bool Paint(int xy, const EditorSelection& selection, std::set<int>& painted);

  // Fills an empty board from a stage file (its size and objects).
  void Load(const MapData& data);
  // The objects of the shown cells, column by column, each top to bottom.
  std::vector<ObjectsData> GetMapObjectsData() const;
  // The missions the board suggests.
  std::vector<MissionData> CheckMissionCount() const;

  bool operator==(const EditorBoard& other) const {
    return mapSize_ == other.mapSize_ && cells_ == other.cells_;
  }

 private:
  static int Index(int column, int row) { return row * kMaxColumns + column; }
  static bool InStore(int column, int row) {
    return column >= 0 && column < kMaxColumns && row >= 0 && row < kMaxRows;
  }
  EditorCell* At(int xy);
  const EditorCell* At(int xy) const;
  bool Blocks(const EditorCell& cell) const;
  bool PlaceArea(int xy, const EditorSelection& selection, std::set<int>& painted);
  bool PlaceTrack(int xy, const EditorSelection& selection, std::set<int>& painted);

  std::map<EID, std::pair<int, int>> bigSizes_;
  std::vector<EditorCell> cells_;
  int mapSize_ = 1;
  int columns_ = 9;
  int rows_ = 13;
};

// The track of a move code from its first cell: (length, 1) along x, else
// (1, length).
std::pair<int, int> TrackArea(int moveCode);

}  // namespace game
