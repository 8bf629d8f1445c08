#pragma once

// A board being laid out: objects on cells, with the areas of the big
// objects and the tracks of the moving blocks kept free of anything else.

#include <string>
#include <vector>

#include "game/stage/StageData.h"

namespace stagetools {

struct Placement {
  game::EID kind = game::EID::NORMAL;
  int hp = 1;
  int color = 1;            // EColor value
  int column = 0, row = 0;  // the object's own cell (a moving block's starting cell)
  int move = 0;             // move code of a moving block
  int bossHp = 0;           // hit points of a boss
  // The cells it keeps for itself: its area or its whole track.
  int firstColumn = 0, firstRow = 0, wide = 1, tall = 1;

  bool Breakable() const;
  bool Covers(int c, int r) const {
    return c >= firstColumn && c < firstColumn + wide && r >= firstRow && r < firstRow + tall;
  }
};

// The colour of a barricade, which no ball breaks.
inline constexpr int kBarricade = static_cast<int>(game::EColor::BARRICADE);

enum class Axis { X, Y };

class StageBoard {
 public:
  explicit StageBoard(int mapSize);

  int MapSize() const { return mapSize_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Inside(int c, int r) const { return c >= 0 && c < columns_ && r >= 0 && r < rows_; }
  bool Free(int c, int r) const { return Inside(c, r) && owner_[Index(c, r)] < 0; }
  bool FreeArea(int c, int r, int wide, int tall) const;
  // The object on a cell (its area and track included), or null.
  const Placement* At(int c, int r) const;

  // Each returns false and changes nothing when a cell is taken or off the board.
  bool AddBlock(int c, int r, int hp, int color);
  bool AddBarricade(int c, int r);
  // A moving block whose track runs `length` cells along the axis and which
  // starts on cell (c, r), the `start`-th cell of its track (1-based).
  bool AddMoving(int c, int r, Axis axis, int length, int start, bool firstMoveBack, int hp, int color);
  // RELIC, LIGHT, SPAWNER (1 x 2) or BOSS (3 x 6) with (c, r) its top-left cell.
  bool AddBig(game::EID kind, int c, int r, int hp, int color, int bossHp = 0);
  bool Add(const Placement& p);
  // Removes the object on a cell; false when there is none.
  bool RemoveAt(int c, int r);

  const std::vector<Placement>& Objects() const { return objects_; }
  std::vector<Placement>& MutableObjects() { return objects_; }
  int Count(game::EID kind) const;
  int BreakableCount() const;
  int BreakableHp() const;
  int BarricadeCount() const;

  // The stage file of the board: objects ordered by column, then row.
  game::MapData ToMapData(int stageNumber, const std::vector<int>& missions) const;

 private:
  size_t Index(int c, int r) const { return static_cast<size_t>(r * columns_ + c); }
  void Rebuild();

  int mapSize_ = 1, columns_ = 9, rows_ = 13;
  std::vector<Placement> objects_;
  std::vector<int> owner_;  // index into objects_, -1 when free
};

// The move code of a track: firstMove * 100000 + moveType * 10000 +
// trackLength * 100 + startPosition.
int MoveCodeOf(Axis axis, int length, int start, bool firstMoveBack);

}  // namespace stagetools
