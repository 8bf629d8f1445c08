/*
 * Keeps a board in two matching forms: a list of placements, and a grid that holds for each cell
 * the index of the placement owning it, or -1. The adders fill in a Placement and hand it to Add,
 * which claims the cells. Pointers from At lead into the list, so they hold only until the next
 * add or removal. ToMapData turns the list into the arrays of a stage file.
 */
#include "tools/stages/StageBoard.h"

#include <algorithm>

#include "game/stage/check/StageValidator.h"

namespace stagetools {

using game::EID;

bool Placement::Breakable() const {
  return (kind == EID::NORMAL || kind == EID::MOVE) && color != kBarricade;
}

// Length and start have two decimal digits each, so 100 or more would spill into the next field. A
// track of 4 cells entered at its 2nd adds 402; moving back first adds 100000.
int MoveCodeOf(Axis axis, int length, int start, bool firstMoveBack) {
  const int type =
      axis == Axis::X ? static_cast<int>(game::EMoveVector::X) : static_cast<int>(game::EMoveVector::Y);
  return (firstMoveBack ? 1 : 0) * 100000 + type * 10000 + length * 100 + start;
}

StageBoard::StageBoard(int mapSize) : mapSize_(mapSize) {
  BoardSize size = BoardSizeOf(mapSize).value_or(BoardSize{9, 13});
  columns_ = size.columns;
  rows_ = size.rows;
  owner_.assign(static_cast<size_t>(columns_ * rows_), -1);
}

bool StageBoard::FreeArea(int c, int r, int wide, int tall) const {
  for (int x = c; x < c + wide; ++x)
    for (int y = r; y < r + tall; ++y)
      if (!Free(x, y)) return false;
  return true;
}

const Placement* StageBoard::At(int c, int r) const {
  if (!Inside(c, r)) return nullptr;
  int i = owner_[Index(c, r)];
  return i < 0 ? nullptr : &objects_[static_cast<size_t>(i)];
}

bool StageBoard::Add(const Placement& p) {
  if (!FreeArea(p.firstColumn, p.firstRow, p.wide, p.tall)) return false;
  // An area without cells passes FreeArea, which finds nothing to test, and is turned away here.
  if (!p.Covers(p.column, p.row)) return false;
  objects_.push_back(p);
  const int index = static_cast<int>(objects_.size()) - 1;
  for (int x = p.firstColumn; x < p.firstColumn + p.wide; ++x)
    for (int y = p.firstRow; y < p.firstRow + p.tall; ++y) owner_[Index(x, y)] = index;
  return true;
}

bool StageBoard::AddBlock(int c, int r, int hp, int color) {
  Placement p;
  p.kind = EID::NORMAL;
  p.hp = hp;
  p.color = color;
  p.column = p.firstColumn = c;
  p.row = p.firstRow = r;
  return Add(p);
}

bool StageBoard::AddBarricade(int c, int r) { return AddBlock(c, r, 1, kBarricade); }

bool StageBoard::AddMoving(int c, int r, Axis axis, int length, int start, bool firstMoveBack, int hp,
                           int color) {
  // With start outside 1..length the block's own cell would lie off its track.
  if (length < 1 || start < 1 || start > length) return false;
  Placement p;
  p.kind = EID::MOVE;
  p.hp = hp;
  p.color = color;
  p.column = c;
  p.row = r;
  p.move = MoveCodeOf(axis, length, start, firstMoveBack);
  if (axis == Axis::X) {
    // Steps back from the block's cell to the track's first: column 6 as the 3rd of 5 cells gives
    // 6 - 2 = 4, so the track keeps columns 4..8.
    p.firstColumn = c - (start - 1);
    p.firstRow = r;
    p.wide = length;
  } else {
    p.firstColumn = c;
    p.firstRow = r - (start - 1);
    p.tall = length;
  }
  return Add(p);
}

bool StageBoard::AddBig(EID kind, int c, int r, int hp, int color, int bossHp) {
  Placement p;
  p.kind = kind;
  p.hp = hp;
  p.color = color;
  p.column = p.firstColumn = c;
  p.row = p.firstRow = r;
  BoardSize area = CoveredCells(kind);
  p.wide = area.columns;
  p.tall = area.rows;
  p.bossHp = kind == EID::BOSS ? bossHp : 0;
  return Add(p);
}

bool StageBoard::RemoveAt(int c, int r) {
  if (!Inside(c, r)) return false;
  int i = owner_[Index(c, r)];
  if (i < 0) return false;
  objects_.erase(objects_.begin() + i);
  // Erasing moves the later objects down by one, so their indexes in the grid are stale until this
  // runs.
  Rebuild();
  return true;
}

// MutableObjects lets callers change areas, hence the Inside test before indexing. If areas
// overlap, the later object owns the cell.
void StageBoard::Rebuild() {
  std::fill(owner_.begin(), owner_.end(), -1);
  for (size_t i = 0; i < objects_.size(); ++i) {
    const Placement& p = objects_[i];
    for (int x = p.firstColumn; x < p.firstColumn + p.wide; ++x)
      for (int y = p.firstRow; y < p.firstRow + p.tall; ++y)
        if (Inside(x, y)) owner_[Index(x, y)] = static_cast<int>(i);
  }
}

int StageBoard::Count(EID kind) const {
  return static_cast<int>(
      std::count_if(objects_.begin(), objects_.end(), [&](const Placement& p) { return p.kind == kind; }));
}

int StageBoard::BreakableCount() const {
  return static_cast<int>(
      std::count_if(objects_.begin(), objects_.end(), [](const Placement& p) { return p.Breakable(); }));
}

int StageBoard::BreakableHp() const {
  int sum = 0;
  for (const Placement& p : objects_)
    if (p.Breakable()) sum += p.hp;
  return sum;
}

int StageBoard::BarricadeCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const Placement& p) {
    return p.kind == EID::NORMAL && p.color == kBarricade;
  }));
}

game::MapData StageBoard::ToMapData(int stageNumber, const std::vector<int>& missions) const {
  std::vector<const Placement*> order;
  for (const Placement& p : objects_) order.push_back(&p);
  // Sorts pointers, so objects_ keeps its order and the grid's indexes stay valid.
  std::sort(order.begin(), order.end(), [](const Placement* a, const Placement* b) {
    return a->column != b->column ? a->column < b->column : a->row < b->row;
  });
  game::MapData data;
  data.StageNumber = stageNumber;
  data.MapSize = mapSize_;
  data.MissionData = missions;
  for (const Placement* p : order) {
    // Row 4, column 7 becomes 407.
    data.ObjectXY.push_back(p->row * 100 + p->column);
    data.ObjectID.push_back(static_cast<int>(p->kind));
    data.ObjectHP.push_back(p->hp);
    data.ObjectColor.push_back(p->color);
    // Moves and boss hit points have entries for their own kind only, so the n-th entry belongs to
    // the n-th such object in this order.
    if (p->kind == EID::MOVE) data.MoveBlockDatas.push_back(p->move);
    if (p->kind == EID::BOSS) data.BossHps.push_back(p->bossHp);
  }
  return data;
}

}  // namespace stagetools
