/*
 * Holds the cells being edited and converts between them and stage data. The store has a fixed
 * size, and the map size decides how much of its top-left part is shown: At reaches the whole
 * store, Cell just the shown part. Big obstacles and tracks cover several cells, whose master
 * field names the owning cell; -1 means that a cell owns itself. Paint serves a brush stroke and
 * places or erases whole objects, while Load fills the board from MapData and GetMapObjectsData
 * reads the objects back.
 */
#include "game/editor/EditorBoard.h"

#include <algorithm>

#include "game/stage/BlockContainer.h"

namespace game {

BlockData DecodeTileCode(int code) {
  BlockData data;
  // A code is the kind, then one digit for hit points and two for colour: 5103 gives kind 5, hit
  // points 1, colour 3.
  data.Objects_ID = static_cast<EID>(code / 1000);
  data.Objects_HP = (code % 1000) / 100;
  data.Objects_Color = static_cast<EColor>(code % 100);
  // A barricade is never broken: its hit points are always 1.
  if (data.Objects_Color == EColor::BARRICADE) data.Objects_HP = 1;
  return data;
}

// Hit points have to be 0 to 9 and the colour 0 to 99, or they spill into the next field: kind 5
// with 12 hit points and colour 0 gives 6200, which reads as kind 6 with 2.
int EncodeTileCode(EID kind, int hitPoints, EColor color) {
  return static_cast<int>(kind) * 1000 + hitPoints * 100 + static_cast<int>(color);
}

std::pair<int, int> TrackArea(int moveCode) {
  MoveCode move = MoveCode::Decode(moveCode);
  if (move.moveType == static_cast<int>(EMoveVector::X)) return {move.trackLength, 1};
  return {1, move.trackLength};
}

EditorBoard::EditorBoard()
    : bigSizes_(StandardBigObjectSizes()), cells_(static_cast<size_t>(kMaxColumns * kMaxRows)) {
  SetMapSize(1);
}

void EditorBoard::SetMapSize(int mapSize) {
  if (mapSize < static_cast<int>(EMapSize::NINE_THIRTEEN) ||
      mapSize > static_cast<int>(EMapSize::THIRTEEN_NINETEEN))
    mapSize = static_cast<int>(EMapSize::NINE_THIRTEEN);
  // The cells are left alone, so what falls outside a smaller map is hidden and comes back when
  // the map grows.
  mapSize_ = mapSize;
  auto [columns, rows] = MapSizeOf(mapSize);
  columns_ = columns;
  rows_ = rows;
}

EditorCell* EditorBoard::At(int xy) {
  return const_cast<EditorCell*>(static_cast<const EditorBoard*>(this)->At(xy));
}

const EditorCell* EditorBoard::At(int xy) const {
  if (xy < 0) return nullptr;
  int column = xy % 100, row = xy / 100;
  if (!InStore(column, row)) return nullptr;
  return &cells_[static_cast<size_t>(Index(column, row))];
}

bool EditorBoard::Shown(int xy) const {
  if (xy < 0) return false;
  int column = xy % 100, row = xy / 100;
  return column < columns_ && row < rows_;
}

const EditorCell* EditorBoard::Cell(int xy) const { return Shown(xy) ? At(xy) : nullptr; }

int EditorBoard::MasterOf(int xy) const {
  const EditorCell* cell = At(xy);
  return cell && cell->master >= 0 ? cell->master : xy;
}

void EditorBoard::SetStatus(int xy, int code, int move) {
  EditorCell* cell = At(xy);
  if (!cell) return;
  if (code == cell->code) {
    // Painting the same block twice erases it.
    cell->code = 0;
    // moveStatus and bossHp keep their values here; StatusClear resets the whole cell.
    cell->master = -1;
    return;
  }
  cell->code = code;
  if (move != 0) cell->moveStatus = move;
}

void EditorBoard::StatusClear(int xy) {
  if (EditorCell* cell = At(xy)) *cell = EditorCell{};
}

void EditorBoard::SetMoveStatus(int xy, int moveCode) {
  if (EditorCell* cell = At(xy)) cell->moveStatus = moveCode;
}

void EditorBoard::SetBossHp(int xy, int hitPoints) {
  if (EditorCell* cell = At(xy)) cell->bossHp = hitPoints;
}

void EditorBoard::Clear() { std::fill(cells_.begin(), cells_.end(), EditorCell{}); }

std::pair<int, int> EditorBoard::AreaOf(EID kind) const {
  auto it = bigSizes_.find(kind);
  return it == bigSizes_.end() ? std::make_pair(1, 1) : it->second;
}

std::pair<int, int> EditorBoard::SelectionArea(const EditorSelection& selection) const {
  EID kind = static_cast<EID>(selection.code / 1000);
  if (kind == EID::MOVE) return TrackArea(selection.moveCode);
  return AreaOf(kind);
}

bool EditorBoard::Blocks(const EditorCell& cell) const {
  // Track cells without a block hold the plain code 2000, and covered cells of a big obstacle hold
  // kind * 1000, so the two tests recognise such an object at each of its cells, not just at its
  // owner.
  if (cell.code >= 2000 && cell.code <= 2999) return true;
  return IsBigKind(static_cast<EID>(cell.code / 1000));
}

bool EditorBoard::AreaFree(int xy, int wide, int tall) const {
  if (!Shown(xy)) return false;
  int column = xy % 100, row = xy / 100;
  for (int c = column; c < column + wide; ++c)
    for (int r = row; r < row + tall; ++r) {
      const EditorCell* cell = Cell(r * 100 + c);
      // The column test matters because Cell sees a single number: row 3, column 102 would read as
      // 402, which is row 4, column 2.
      if (!cell || c >= columns_ || Blocks(*cell)) return false;
    }
  return true;
}

int EditorBoard::FirstBlocker(int xy, int wide, int tall) const {
  if (!Shown(xy)) return -1;
  int column = xy % 100, row = xy / 100;
  for (int c = column; c < column + wide && c < columns_; ++c)
    for (int r = row; r < row + tall && r < rows_; ++r) {
      const EditorCell* cell = Cell(r * 100 + c);
      if (cell && Blocks(*cell)) return MasterOf(r * 100 + c);
    }
  return -1;
}

bool EditorBoard::Fits(int xy, const EditorSelection& selection) const {
  auto [wide, tall] = SelectionArea(selection);
  return AreaFree(xy, wide, tall);
}

void EditorBoard::EraseObject(int xy, std::set<int>* erased) {
  // The owner is fixed before the loop, because clearing a cell also resets the master field it is
  // found by.
  const int owner = MasterOf(xy);
  // Every cell the owner holds, shown or hidden, goes with it.
  for (int row = 0; row < kMaxRows; ++row)
    for (int column = 0; column < kMaxColumns; ++column) {
      int at = row * 100 + column;
      if (at != owner && MasterOf(at) != owner) continue;
      if (At(at)->code == 0 && At(at)->moveStatus == 0) continue;
      StatusClear(at);
      if (erased) erased->insert(at);
    }
}

// Needs an area that AreaFree has accepted, since it uses the result of At without a null test.
bool EditorBoard::PlaceArea(int xy, const EditorSelection& selection, std::set<int>& painted) {
  EID kind = static_cast<EID>(selection.code / 1000);
  auto [wide, tall] = AreaOf(kind);
  int column = xy % 100, row = xy / 100;
  for (int c = column; c < column + wide; ++c)
    for (int r = row; r < row + tall; ++r) {
      int at = r * 100 + c;
      EditorCell& cell = *At(at);
      cell = EditorCell{};
      // Covered cells get hit points 0, so GetMapObjectsData skips them and the obstacle is listed
      // once. A 2 by 2 one with code 7103 at 305 leaves 7103 there, and 7000 with master 305 in
      // 306, 405 and 406.
      cell.code = at == xy ? selection.code : static_cast<int>(kind) * 1000;
      cell.master = at == xy ? -1 : xy;
      painted.insert(at);
    }
  At(xy)->bossHp = selection.bossHp;
  return true;
}

bool EditorBoard::PlaceTrack(int xy, const EditorSelection& selection, std::set<int>& painted) {
  MoveCode move = MoveCode::Decode(selection.moveCode);
  // AreaFree accepts an area of width or height 0, so an empty track is stopped here.
  if (move.trackLength <= 0) return false;
  const bool horizontal = move.moveType == static_cast<int>(EMoveVector::X);
  for (int i = 0; i < move.trackLength; ++i) {
    int at = horizontal ? xy + i : xy + 100 * i;
    EditorCell& cell = *At(at);
    cell = EditorCell{};
    // startPosition counts from 1. Length 4 and start 2, laid horizontally at 305, put the
    // selected code in 306 and 2000 in 305, 307 and 308. The move code goes into 305 after the
    // loop, which would otherwise wipe it.
    cell.code = i == move.startPosition - 1 ? selection.code : 2000;
    cell.master = at == xy ? -1 : xy;
    painted.insert(at);
  }
  At(xy)->moveStatus = selection.moveCode;
  return true;
}

bool EditorBoard::Paint(int xy, const EditorSelection& selection, std::set<int>& painted) {
  const EditorCell* cell = Cell(xy);
  // painted holds the cells this stroke has dealt with. Without it, a second visit to a cell would
  // toggle its block off, as SetStatus erases an equal code.
  if (!cell || painted.count(xy)) return false;
  EID kind = static_cast<EID>(selection.code / 1000);
  const bool big = IsBigKind(kind), track = kind == EID::MOVE;
  if (!big && !track) {
    painted.insert(xy);
    // A cell of a big obstacle or a track is part of that object: painting
    // on it takes the whole object away instead of leaving an overlap.
    if (Blocks(*cell)) {
      EraseObject(xy, &painted);
      return true;
    }
    SetStatus(xy, selection.code);
    return true;
  }
  auto [wide, tall] = SelectionArea(selection);
  if (AreaFree(xy, wide, tall)) return big ? PlaceArea(xy, selection, painted) : PlaceTrack(xy, selection, painted);
  // In the way: the blocking object goes; the new one is placed on a later press.
  int blocker = FirstBlocker(xy, wide, tall);
  std::set<int> erased;
  if (blocker >= 0) EraseObject(blocker, &erased);
  painted.insert(erased.begin(), erased.end());
  // Marked even when nothing was erased, for example when the area just sticks out of the map. The
  // result is then false, as the board is unchanged.
  painted.insert(xy);
  return !erased.empty();
}

void EditorBoard::Load(const MapData& data) {
  Clear();
  SetMapSize(data.MapSize);
  auto put = [this](int xy, int code, int master) {
    if (EditorCell* cell = At(xy)) {
      cell->code = code;
      cell->master = master == xy ? -1 : master;
    }
  };
  for (const ObjectsData& object : ExpandStage(data)) {
    const BlockData& d = object.blockData;
    const int xy = object.Objects_XY;
    const int code = EncodeTileCode(d.Objects_ID, d.Objects_HP, d.Objects_Color);
    if (d.Objects_ID != EID::MOVE) {
      put(xy, code, xy);
      if (IsBigKind(d.Objects_ID)) {
        auto [wide, tall] = AreaOf(d.Objects_ID);
        for (int c = 0; c < wide; ++c)
          for (int r = 0; r < tall; ++r)
            if ((c || r) && (xy % 100) + c < kMaxColumns) put(xy + c + 100 * r, static_cast<int>(d.Objects_ID) * 1000, xy);
        if (d.Objects_ID == EID::BOSS)
          if (EditorCell* cell = At(xy)) cell->bossHp = d.BossHP;
      }
      continue;
    }
    MoveCode move = MoveCode::Decode(d.MoveProperty);
    const bool horizontal = move.moveType == static_cast<int>(EMoveVector::X);
    const int back = move.startPosition - 1;
    const int first = horizontal ? xy - back : xy - 100 * back;
    put(xy, code, first);
    // Near the left edge, xy - back would slip into the row above: 301 with back 3 gives 298. Such
    // a track gets no move code and no filling.
    EditorCell* firstCell = (horizontal && (xy % 100) - back < 0) ? nullptr : At(first);
    if (!firstCell) continue;
    firstCell->moveStatus = d.MoveProperty;
    for (int i = 0; i < move.trackLength; ++i) {
      int at = horizontal ? first + i : first + 100 * i;
      if (horizontal && (first % 100) + i >= kMaxColumns) break;
      // Filling just the empty cells spares the block placed above and other objects already
      // there.
      if (EditorCell* cell = At(at); cell && cell->code == 0) put(at, 2000, first);
    }
  }
}

std::vector<ObjectsData> EditorBoard::GetMapObjectsData() const {
  std::vector<ObjectsData> objects;
  for (int column = 0; column < columns_; ++column)
    for (int row = 0; row < rows_; ++row) {
      const int xy = row * 100 + column;
      const EditorCell& cell = *At(xy);
      BlockData d = DecodeTileCode(cell.code);
      // Hit points 0 mark covered cells and bare track cells, so an object is listed from the cell
      // that has its full code.
      if (d.Objects_ID == EID::NONE || d.Objects_HP == 0 || d.Objects_Color == EColor::NONE) continue;
      if (d.Objects_ID == EID::MOVE) d.MoveProperty = At(MasterOf(xy))->moveStatus;
      if (d.Objects_ID == EID::BOSS) d.BossHP = cell.bossHp;
      objects.push_back({xy, d});
    }
  return objects;
}

std::vector<MissionData> EditorBoard::CheckMissionCount() const {
  std::vector<MissionData> missions;
  for (const ObjectsData& object : GetMapObjectsData()) {
    const BlockData& d = object.blockData;
    if (d.Objects_Color == EColor::BARRICADE) continue;
    EID kind = d.Objects_ID;
    if (kind == EID::MOVE) kind = EID::NORMAL;
    if (kind == EID::SPAWNER) kind = EID::MOB;
    // A lamp that starts on needs no lighting.
    if (kind == EID::LIGHT && d.Objects_HP == 1) continue;
    auto it = std::find_if(missions.begin(), missions.end(),
                           [&](const MissionData& m) { return m.Objects_ID == kind; });
    // Counts grow by one per object, except that RELIC and MOB stay at 1. Two NORMAL blocks and
    // one MOVE give NORMAL 3, while three SPAWNER objects give MOB 1.
    if (it == missions.end()) {
      missions.emplace_back(kind, 1);
    } else if (kind != EID::RELIC && kind != EID::MOB) {
      ++it->missionCount;
    }
  }
  return missions;
}

}  // namespace game
