/*
 * Decides whether stage files are well formed and whether their boards can be cleared, giving each
 * fault as a line of text. A folder check reads the files one by one and hands each text on; the
 * text check settles size, JSON syntax, keys and value types before it converts anything, and only
 * then passes the parsed stage to Checker. Checker expands the parallel lists into placed objects,
 * and its later checks work on those. Most faults are collected rather than ending the work, but a
 * stage stops early where the next step would read past a list or rest on unusable data.
 */
#include "game/stage/check/StageValidator.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/util/BoundedFile.h"
#include "engine/util/Json.h"
#include "engine/util/Text.h"

namespace stagetools {
namespace {

using game::EColor;
using game::EID;
using game::MapData;

// The order matters twice: CheckStageText compares the file's keys with this sequence, and it
// takes the first two as plain integers and the rest as lists.
const char* const kKeys[] = {"StageNumber", "MapSize",     "MissionData",    "ObjectXY", "ObjectID",
                             "ObjectHP",    "ObjectColor", "MoveBlockDatas", "BossHps"};

// Indexed by the numeric kind, so 7 gives MOB. The range test lets fault messages name a kind
// taken straight from a bad file, such as 42, without reading past the table.
const char* KindName(int kind) {
  static const char* const names[] = {"NONE",    "NORMAL", "MOVE", "RELIC", "LIGHT",
                                      "SPAWNER", "BOSS",   "MOB",  "LAST"};
  return kind >= 0 && kind <= 8 ? names[kind] : "unknown";
}

std::string Describe(size_t index, int positionCode) {
  return "object " + std::to_string(index) + " (position code " + std::to_string(positionCode) + ")";
}

bool IsBarricade(int color) { return color == static_cast<int>(EColor::BARRICADE); }

// One placed object with its move code or boss hit points attached.
struct Placed {
  size_t index = 0;
  // Row times 100 plus column, so 1204 is row 12, column 4. For a larger object this is its top
  // left cell.
  int code = 0;  // position code
  int column = 0, row = 0;
  int kind = 0, hp = 0, color = 0;
  int move = 0;    // move code of a MOVE object
  int bossHp = 0;  // boss hit points of a BOSS object
  // These stay false when MoveBlockDatas or BossHps runs out before this object; the checks then
  // skip the value instead of judging the default 0.
  bool hasMove = false, hasBossHp = false;
  // The cells it covers: its area, or its whole track.
  int firstColumn = 0, firstRow = 0, wide = 1, tall = 1;
};

// Checks one parsed stage. It keeps a reference to the data, which must outlive it, and Run
// appends to member lists without clearing them, so each Checker serves for a single Run.
class Checker {
 public:
  explicit Checker(const MapData& data) : data_(data) {}

  // The order is binding: the board size comes first because the later checks measure against it,
  // and Expand must precede the checks that walk placed_.
  std::vector<std::string> Run() {
    std::optional<BoardSize> board = BoardSizeOf(data_.MapSize);
    if (!board) {
      Fault("MapSize " + std::to_string(data_.MapSize) + " is not a board size 1..5");
      board = BoardSize{9, 13};  // what the game would build; keeps the other checks going
    }
    board_ = *board;
    CheckMissionEntries();
    // Expand reads ObjectID, ObjectHP and ObjectColor with the indexes of ObjectXY, so unequal
    // lengths must end the run here.
    if (!CheckLengths()) return faults_;
    const size_t cells = static_cast<size_t>(board_.columns * board_.rows);
    if (data_.ObjectXY.size() > cells) {
      // The game refuses such a file before looking at any object.
      Fault(std::to_string(data_.ObjectXY.size()) + " objects, more than the " + std::to_string(cells) +
            " cells of the " + BoardText());
      return faults_;
    }
    Expand();
    for (const Placed& p : placed_) CheckObject(p);
    CheckOrder();
    CheckOverlaps();
    CheckMissionsAgainstBoard();
    return faults_;
  }

 private:
  void Fault(std::string text) { faults_.push_back(std::move(text)); }

  bool Inside(int column, int row) const {
    return column >= 0 && column < board_.columns && row >= 0 && row < board_.rows;
  }

  std::string BoardText() const {
    return std::to_string(board_.columns) + " x " + std::to_string(board_.rows) + " board";
  }

  // An entry is kind times 1000 plus count: 7003 is kind 7, MOB, with count 3. This looks at the
  // entries alone; whether the board can satisfy them is left to CheckMissionsAgainstBoard.
  void CheckMissionEntries() {
    if (data_.MissionData.empty()) Fault("no mission: the stage can never be cleared");
    if (static_cast<int>(data_.MissionData.size()) > kMissionSlots)
      Fault(std::to_string(data_.MissionData.size()) + " missions, but the header shows only " +
            std::to_string(kMissionSlots));
    // Maps a kind to the index of its first mission. Later repeats do not replace it, so with
    // three NORMAL missions the second and the third are both reported against the first.
    std::map<int, int> seen;
    for (size_t i = 0; i < data_.MissionData.size(); ++i) {
      const int entry = data_.MissionData[i];
      const int kind = entry / 1000, count = entry % 1000;
      const std::string which = "mission " + std::to_string(i) + " (" + std::to_string(entry) + ")";
      // Division and remainder of a negative number would give a meaningless kind and count, so
      // the entry is dropped before either is used.
      if (entry < 0) {
        Fault(which + " is negative");
        continue;
      }
      if (!game::stage_limits::IsMissionKind(kind)) {
        std::string hint = kind == static_cast<int>(EID::MOVE)      ? "; moving blocks count as NORMAL (1xxx)"
                           : kind == static_cast<int>(EID::SPAWNER) ? "; spawners give a MOB mission (7xxx)"
                                                                    : "";
        Fault(which + " has kind " + std::to_string(kind) + " (" + KindName(kind) +
              "), not one of NORMAL, RELIC, LIGHT, BOSS, MOB" + hint);
        continue;
      }
      if (count < 1) Fault(which + " has count 0; counts are 1.." + std::to_string(kMaxCount));
      if (seen.count(kind))
        Fault(which + " repeats the " + KindName(kind) + " mission " + std::to_string(seen[kind]));
      else
        seen[kind] = static_cast<int>(i);
    }
  }

  // Returns false only when one of the three lists parallel to ObjectXY differs in length. A wrong
  // number of move codes or boss hit points is a fault too, but the run goes on, because Expand
  // stops taking entries when those lists are used up.
  bool CheckLengths() {
    const size_t count = data_.ObjectXY.size();
    bool ok = true;
    struct Named {
      const char* name;
      const std::vector<int>* list;
    };
    for (Named other : {Named{"ObjectID", &data_.ObjectID}, Named{"ObjectHP", &data_.ObjectHP},
                        Named{"ObjectColor", &data_.ObjectColor}}) {
      if (other.list->size() != count) {
        Fault(std::string(other.name) + " has " + std::to_string(other.list->size()) +
              " entries but ObjectXY has " + std::to_string(count));
        ok = false;
      }
    }
    // Counted from ObjectID, not from the placed objects, which do not exist yet at this point.
    size_t moves = 0, bosses = 0;
    for (int id : data_.ObjectID) {
      if (id == static_cast<int>(EID::MOVE)) ++moves;
      if (id == static_cast<int>(EID::BOSS)) ++bosses;
    }
    if (data_.MoveBlockDatas.size() != moves)
      Fault(std::to_string(moves) + " MOVE objects but " + std::to_string(data_.MoveBlockDatas.size()) +
            " MoveBlockDatas entries; each MOVE object has exactly one");
    if (data_.BossHps.size() != bosses)
      Fault(std::to_string(bosses) + " BOSS objects but " + std::to_string(data_.BossHps.size()) +
            " BossHps entries; each BOSS object has exactly one");
    return ok;
  }

  // Builds one Placed per object, in file order, so that an object's index is also its position in
  // placed_; CheckOverlaps relies on this.
  void Expand() {
    // The nth MOVE object takes the nth MoveBlockDatas entry, and bosses take BossHps the same
    // way. One entry too few in the middle therefore shifts the values of all objects of that kind
    // after it.
    size_t moveCursor = 0, bossCursor = 0;
    for (size_t i = 0; i < data_.ObjectXY.size(); ++i) {
      Placed p;
      p.index = i;
      p.code = data_.ObjectXY[i];
      // For code 1204 the remainder 4 is the column and the quotient 12 the row. Negative codes
      // give a negative column or row, which CheckObject reports.
      p.column = p.code % 100;
      p.row = p.code / 100;
      p.kind = data_.ObjectID[i];
      p.hp = data_.ObjectHP[i];
      p.color = data_.ObjectColor[i];
      p.firstColumn = p.column;
      p.firstRow = p.row;
      if (p.kind == static_cast<int>(EID::MOVE) && moveCursor < data_.MoveBlockDatas.size()) {
        p.move = data_.MoveBlockDatas[moveCursor++];
        p.hasMove = true;
      }
      if (p.kind == static_cast<int>(EID::BOSS) && bossCursor < data_.BossHps.size()) {
        p.bossHp = data_.BossHps[bossCursor++];
        p.hasBossHp = true;
      }
      // The kind may be any number from the file; values that are not larger obstacles come back
      // as 1 x 1.
      BoardSize area = CoveredCells(static_cast<EID>(p.kind));
      p.wide = area.columns;
      p.tall = area.rows;
      // A moving block covers its whole track instead of its own cell, so that overlaps are found
      // wherever it may travel. Codes of zero or less keep the single cell and are reported by
      // CheckObject.
      if (p.hasMove && p.move > 0) {
        game::MoveCode m = game::MoveCode::Decode(p.move);
        // The start position counts from 1 along the track. A block at column 5 with start
        // position 3 and track length 4 has back 2, so its track covers columns 3 to 6. The length
        // is at least 1, so even a faulty code leaves the object covering a cell.
        const int back = m.startPosition - 1, length = std::max(1, m.trackLength);
        // Any move type other than X is laid out vertically here; CheckObject reports the types
        // that are neither X nor Y.
        if (m.moveType == static_cast<int>(game::EMoveVector::X)) {
          p.firstColumn = p.column - back;
          p.wide = length;
        } else {
          p.firstRow = p.row - back;
          p.tall = length;
        }
      }
      placed_.push_back(p);
    }
  }

  // Checks one object by itself. Kind, colour and hit points are judged independently, so one
  // object can give several faults; the position checks come last and return as soon as the rest
  // would only repeat a fault.
  void CheckObject(const Placed& p) {
    const std::string who = Describe(p.index, p.code);
    if (p.kind < static_cast<int>(EID::NORMAL) || p.kind > static_cast<int>(EID::BOSS)) {
      std::string why = p.kind == static_cast<int>(EID::MOB) ? " (mobs come from spawners and bosses)" : "";
      Fault(who + " has kind " + std::to_string(p.kind) + ", not a kind placed on a board (1..6)" + why);
    }
    // Runs even for a bad kind, since the colour range is the same for all objects.
    if (p.color < static_cast<int>(EColor::RED) || p.color > static_cast<int>(EColor::BARRICADE))
      Fault(who + " has colour " + std::to_string(p.color) + ", not 1..14");

    const bool block = p.kind == static_cast<int>(EID::NORMAL) || p.kind == static_cast<int>(EID::MOVE);
    if (block && IsBarricade(p.color)) {
      if (p.hp != 1)
        Fault(who + " is a barricade with " + std::to_string(p.hp) + " hit points; barricades have 1");
    } else if (block) {
      if (p.hp < 1 || p.hp > kMaxBlockHp)
        Fault(who + " has " + std::to_string(p.hp) + " hit points; blocks have 1.." +
              std::to_string(kMaxBlockHp));
    } else if (p.kind == static_cast<int>(EID::LIGHT)) {
      // Tested before the range RELIC to BOSS below, which contains LIGHT as well and would allow
      // a lamp only 1 hit point.
      if (p.hp != 1 && p.hp != 2)
        Fault(who + " is a lamp with " + std::to_string(p.hp) + " hit points; 1 starts it on, 2 off");
    } else if (p.kind >= static_cast<int>(EID::RELIC) && p.kind <= static_cast<int>(EID::BOSS)) {
      if (p.hp != 1)
        Fault(who + " is a " + KindName(p.kind) + " with " + std::to_string(p.hp) + " hit points; it has 1");
    }
    if (!block && p.kind >= static_cast<int>(EID::RELIC) && p.kind <= static_cast<int>(EID::BOSS) &&
        IsBarricade(p.color))
      Fault(who + " is a " + KindName(p.kind) + " of the barricade colour 14");

    // The object's own cell must be on the board before its area or track is measured; otherwise
    // the same mistake would be reported twice.
    if (p.code < 0 || !Inside(p.column, p.row)) {
      Fault(who + " lies outside the " + BoardText());
      return;
    }
    // Moving blocks are finished inside this branch. The area test at the end measures from the
    // object's own cell, whereas a track may begin before that cell.
    if (p.kind == static_cast<int>(EID::MOVE)) {
      if (!p.hasMove) return;  // the list length fault says it already
      game::MoveCode m = game::MoveCode::Decode(p.move);
      const std::string code = who + " has move code " + std::to_string(p.move);
      if (p.move <= 0) {
        Fault(code + "; a moving block needs a non-zero move code");
        return;
      }
      // Collects the faults of the separate parts of the code. The track is measured against the
      // board only if all parts are valid, as its extent is derived from them.
      bool ok = true;
      if (m.firstMove != 0 && m.firstMove != 1) {
        Fault(code + ": the first move is " + std::to_string(m.firstMove) + ", not 0 or 1");
        ok = false;
      }
      if (m.moveType != static_cast<int>(game::EMoveVector::X) &&
          m.moveType != static_cast<int>(game::EMoveVector::Y)) {
        Fault(code + ": the move type is " + std::to_string(m.moveType) + ", not 1 (X) or 2 (Y)");
        ok = false;
      }
      if (m.trackLength < 1) {
        Fault(code + ": the track has no cells");
        ok = false;
      }
      // With a track of 4 cells the start position may be 1 to 4. A track without cells fails here
      // as well, whatever the start position.
      if (m.startPosition < 1 || m.startPosition > m.trackLength) {
        Fault(code + ": the start position " + std::to_string(m.startPosition) + " is not on its track of " +
              std::to_string(m.trackLength));
        ok = false;
      }
      // The track is a straight strip, so testing its first and last cell covers the cells in
      // between.
      if (ok &&
          !(Inside(p.firstColumn, p.firstRow) && Inside(p.firstColumn + p.wide - 1, p.firstRow + p.tall - 1)))
        Fault(code + ", whose track leaves the " + BoardText());
      return;
    }
    // Skipped when BossHps had no entry for this boss; CheckLengths has then already reported the
    // difference.
    if (p.kind == static_cast<int>(EID::BOSS) && p.hasBossHp && p.bossHp <= 0)
      Fault(who + " is a boss with " + std::to_string(p.bossHp) + " hit points; it could never be defeated");
    else if (p.kind == static_cast<int>(EID::BOSS) && p.hasBossHp && p.bossHp > game::stage_limits::kMaxBossHp)
      Fault(who + " is a boss with " + std::to_string(p.bossHp) + " hit points, more than " +
            std::to_string(game::stage_limits::kMaxBossHp));
    // The far corner decides, as the near one was tested above. On a 9 column board a boss at
    // column 7 would end at column 7 + 3 - 1 = 9, one past the last column 8.
    if (!Inside(p.column + p.wide - 1, p.row + p.tall - 1))
      Fault(who + " covers " + std::to_string(p.wide) + " x " + std::to_string(p.tall) +
            " cells and does not fit on the " + BoardText());
  }

  // Compares neighbours only, which is enough to prove the whole list sorted. The order is not
  // that of the position codes: code 500 (column 0, row 5) belongs before code 1 (column 1, row
  // 0).
  void CheckOrder() {
    for (size_t i = 1; i < placed_.size(); ++i) {
      const Placed& a = placed_[i - 1];
      const Placed& b = placed_[i];
      if (a.column < b.column || (a.column == b.column && a.row < b.row)) continue;
      if (a.column == b.column && a.row == b.row) continue;  // an overlap, reported there
      Fault("objects are not ordered by column, then row: " + Describe(b.index, b.code) + " comes after " +
            Describe(a.index, a.code));
      return;  // one line is enough to send the file back through the writer
    }
  }

  void CheckOverlaps() {
    // One entry per board cell, row by row, holding the index of the first object that claimed it,
    // or -1 while it is free.
    std::vector<int> owner(static_cast<size_t>(board_.columns * board_.rows), -1);
    for (const Placed& p : placed_) {
      // Ends both loops at the first clash, so an object gives at most one overlap fault however
      // many cells it shares.
      bool reported = false;
      for (int c = p.firstColumn; c < p.firstColumn + p.wide && !reported; ++c)
        for (int r = p.firstRow; r < p.firstRow + p.tall && !reported; ++r) {
          // Areas and tracks may stick out of the board in a faulty file; skipping those cells
          // keeps the index into owner in range.
          if (!Inside(c, r)) continue;
          int& cell = owner[static_cast<size_t>(r * board_.columns + c)];
          if (cell >= 0) {
            const Placed& other = placed_[static_cast<size_t>(cell)];
            // The cell is printed as a position code, row times 100 plus column, not as its index
            // in owner.
            Fault(Describe(p.index, p.code) + " overlaps " + Describe(other.index, other.code) + " at cell " +
                  std::to_string(r * 100 + c));
            reported = true;
          } else {
            cell = static_cast<int>(p.index);
          }
        }
    }
  }

  // Cells a ball can reach from below the board: barricades and the
  // obstacles that never break are walls; blocks break and open the way.
  std::vector<bool> Reachable() const {
    // Indexed by row times columns plus column, like the returned list. Cells of bosses and
    // breakable blocks stay open.
    std::vector<bool> wall(static_cast<size_t>(board_.columns * board_.rows), false);
    for (const Placed& p : placed_) {
      // Only barricades that stand still are walls; a MOVE object of the barricade colour leaves
      // its whole track open.
      const bool staticBarricade = p.kind == static_cast<int>(EID::NORMAL) && IsBarricade(p.color);
      const bool fixedObstacle = p.kind == static_cast<int>(EID::RELIC) ||
                                 p.kind == static_cast<int>(EID::LIGHT) ||
                                 p.kind == static_cast<int>(EID::SPAWNER);
      if (!staticBarricade && !fixedObstacle) continue;
      for (int c = p.firstColumn; c < p.firstColumn + p.wide; ++c)
        for (int r = p.firstRow; r < p.firstRow + p.tall; ++r)
          if (Inside(c, r)) wall[static_cast<size_t>(r * board_.columns + c)] = true;
    }
    std::vector<bool> seen(wall.size(), false);
    std::vector<int> todo;
    // The search starts from all open cells of the bottom row, which is the last row, since rows
    // count downward.
    for (int c = 0; c < board_.columns; ++c) {
      size_t i = static_cast<size_t>((board_.rows - 1) * board_.columns + c);
      if (!wall[i]) {
        seen[i] = true;
        todo.push_back(static_cast<int>(i));
      }
    }
    // A flood fill in the four straight directions. Cells are marked when pushed, not when taken
    // out, so none enters the list twice and the loop must end.
    while (!todo.empty()) {
      int i = todo.back();
      todo.pop_back();
      int c = i % board_.columns, r = i / board_.columns;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : steps) {
        int nc = c + s[0], nr = r + s[1];
        if (!Inside(nc, nr)) continue;
        size_t n = static_cast<size_t>(nr * board_.columns + nc);
        if (wall[n] || seen[n]) continue;
        seen[n] = true;
        todo.push_back(static_cast<int>(n));
      }
    }
    return seen;
  }

  // Whether a ball can touch some cell of the object: a cell of its own that
  // is open, or one next to it, or its lowest cell on the board's bottom row.
  bool Touchable(const Placed& p, const std::vector<bool>& open) const {
    for (int c = p.firstColumn; c < p.firstColumn + p.wide; ++c)
      for (int r = p.firstRow; r < p.firstRow + p.tall; ++r) {
        if (!Inside(c, r)) continue;
        // Holds even if the cell is itself a wall: the side facing the space below the board is
        // exposed, although Reachable never marks a wall cell as open.
        if (r == board_.rows - 1) return true;
        // The first offset is the cell itself, which can be open for a block. Relics and lamps are
        // walls, so they depend on a neighbour. Diagonal neighbours do not count.
        const int around[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : around) {
          int nc = c + s[0], nr = r + s[1];
          if (Inside(nc, nr) && open[static_cast<size_t>(nr * board_.columns + nc)]) return true;
        }
      }
    return false;
  }

  // First counts what the board offers, then holds each mission against it.
  void CheckMissionsAgainstBoard() {
    int breakable = 0, reachableBlocks = 0, lamps = 0, relics = 0, spawners = 0, bosses = 0;
    std::vector<bool> open = Reachable();
    // The pointers refer into placed_, which no longer changes once Expand has run.
    std::vector<const Placed*> sealedLamps;
    bool relicTouchable = false;
    for (const Placed& p : placed_) {
      switch (static_cast<EID>(p.kind)) {
        case EID::NORMAL:
        case EID::MOVE:
          // Barricades never break, so they count neither as breakable nor as reachable blocks.
          if (IsBarricade(p.color)) break;
          ++breakable;
          // One off the board is reported as such, not again as sealed in.
          if (!Inside(p.column, p.row) || Touchable(p, open)) ++reachableBlocks;
          break;
        case EID::LIGHT:
          ++lamps;
          if (!Touchable(p, open)) sealedLamps.push_back(&p);
          break;
        case EID::RELIC:
          ++relics;
          // One touchable relic is enough for the mission, unlike lamps, where each sealed one is
          // reported.
          relicTouchable = relicTouchable || Touchable(p, open);
          break;
        case EID::SPAWNER:
          ++spawners;
          break;
        case EID::BOSS:
          ++bosses;
          break;
        default:
          break;
      }
    }
    for (size_t i = 0; i < data_.MissionData.size(); ++i) {
      const int entry = data_.MissionData[i];
      const int count = entry % 1000;
      const std::string which = "mission " + std::to_string(i) + " (" + std::to_string(entry) + ")";
      // Negative entries and unsupported kinds fall through to the default, because
      // CheckMissionEntries has already reported them.
      switch (static_cast<EID>(entry / 1000)) {
        case EID::NORMAL:
          // The two faults exclude each other. With 20 breakable blocks of which 15 can be
          // reached, a count of 25 fails the first test, 18 fails the second and 15 passes.
          if (count > breakable)
            Fault(which + " asks for " + std::to_string(count) + " blocks but the board has " +
                  std::to_string(breakable) + " breakable normal and moving blocks");
          else if (count > reachableBlocks)
            Fault(which + " asks for " + std::to_string(count) + " blocks but only " +
                  std::to_string(reachableBlocks) + " can be reached; the rest are sealed in by barricades");
          break;
        case EID::LIGHT:
          if (lamps == 0)
            Fault(which + " is a LIGHT mission but the board has no lamp");
          else if (count != lamps)
            Fault(which + " counts " + std::to_string(count) + " lamps but the board has " +
                  std::to_string(lamps));
          for (const Placed* lamp : sealedLamps)
            Fault(which + " needs every lamp lit but " + Describe(lamp->index, lamp->code) +
                  " is sealed in by barricades");
          break;
        case EID::RELIC:
          if (relics == 0)
            Fault(which + " is a RELIC mission but the board has no relic");
          else if (!relicTouchable)
            Fault(which + " is a RELIC mission but every relic is sealed in by barricades");
          break;
        case EID::MOB:
          // Bosses count as a source because they summon mobs. The number asked for is not
          // compared with anything, since mobs are made during play.
          if (spawners == 0 && bosses == 0)
            Fault(which + " is a MOB mission but the board has no spawner and no boss to make mobs");
          break;
        case EID::BOSS:
          // Asking for fewer bosses than the board has is accepted; only asking for more is a
          // fault.
          if (bosses == 0)
            Fault(which + " is a BOSS mission but the board has no boss");
          else if (count > bosses)
            Fault(which + " asks for " + std::to_string(count) + " bosses but the board has " +
                  std::to_string(bosses));
          break;
        default:
          break;  // reported with the entry
      }
    }
  }

  const MapData& data_;
  BoardSize board_;
  std::vector<Placed> placed_;
  std::vector<std::string> faults_;
};

bool IsInt32(const engine::Json& value) {
  // Unsigned values are compared in their own type first. Converting a huge one to a signed type
  // could turn it negative and let it pass the range test below.
  if (value.is_number_unsigned())
    return value.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
  if (value.is_number_integer()) {
    long long v = value.get<long long>();
    return v >= INT_MIN && v <= INT_MAX;
  }
  return false;
}

}  // namespace

std::optional<BoardSize> BoardSizeOf(int mapSize) {
  switch (mapSize) {
    case 1:
      return BoardSize{9, 13};
    case 2:
      return BoardSize{10, 14};
    case 3:
      return BoardSize{11, 16};
    case 4:
      return BoardSize{12, 17};
    case 5:
      return BoardSize{13, 19};
    default:
      return std::nullopt;
  }
}

BoardSize CoveredCells(EID kind) {
  switch (kind) {
    case EID::RELIC:
    case EID::LIGHT:
    case EID::SPAWNER:
      return {1, 2};
    case EID::BOSS:
      return {3, 6};
    // Includes MOVE, whose track Expand adds from the move code, and numbers that are no kind at
    // all.
    default:
      return {1, 1};
  }
}

// Keeps two parallel lists, kinds and counts, instead of a map, so that the missions come out in
// the order in which the kinds first appear.
std::vector<int> SuggestedMissions(const MapData& data) {
  std::vector<int> kinds, counts;
  // The lists of an unfinished board may differ in length; only objects present in all three are
  // looked at.
  const size_t n = std::min({data.ObjectID.size(), data.ObjectHP.size(), data.ObjectColor.size()});
  for (size_t i = 0; i < n; ++i) {
    if (IsBarricade(data.ObjectColor[i])) continue;
    int kind = data.ObjectID[i];
    // The kinds are mapped before the mission test below, which would otherwise drop moving blocks
    // and spawners.
    if (kind == static_cast<int>(EID::MOVE)) kind = static_cast<int>(EID::NORMAL);
    if (kind == static_cast<int>(EID::SPAWNER)) kind = static_cast<int>(EID::MOB);
    if (kind == static_cast<int>(EID::LIGHT) && data.ObjectHP[i] == 1) continue;
    if (!game::stage_limits::IsMissionKind(kind)) continue;  // no mission counts it
    auto it = std::find(kinds.begin(), kinds.end(), kind);
    if (it == kinds.end()) {
      kinds.push_back(kind);
      counts.push_back(1);
    } else if (kind != static_cast<int>(EID::RELIC) && kind != static_cast<int>(EID::MOB)) {
      ++counts[static_cast<size_t>(it - kinds.begin())];
    }
  }
  std::vector<int> missions;
  // Packs each pair the way MissionData stores it: 12 NORMAL blocks become 1012. Counts above
  // kMaxCount are cut to it.
  for (size_t i = 0; i < kinds.size(); ++i)
    missions.push_back(kinds[i] * 1000 + std::min(counts[i], kMaxCount));
  return missions;
}

std::vector<std::string> CheckMapData(const MapData& data) { return Checker(data).Run(); }

// Works in stages. Oversized, malformed or non-object text returns at once, key and type faults
// are gathered and returned together, and only a text without any of these is converted and
// checked as a stage.
std::vector<std::string> CheckStageText(const std::string& text, int stageNumber) {
  std::vector<std::string> faults;
  // Comes before parsing, so the parser is never given more than a stage file may hold.
  if (text.size() > game::stage_limits::kMaxFileBytes) {
    faults.push_back(std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(game::stage_limits::kMaxFileBytes) + " of a stage file");
    return faults;
  }
  engine::Json json;
  try {
    json = engine::Json::parse(text);
  } catch (const std::exception& e) {
    faults.push_back("malformed JSON: " + engine::EscapeForLog(e.what()));
    return faults;
  }
  if (!json.is_object()) {
    faults.push_back("the text is not one JSON object");
    return faults;
  }
  std::vector<std::string> present;
  for (auto it = json.begin(); it != json.end(); ++it) present.push_back(it.key());
  std::vector<std::string> expected(std::begin(kKeys), std::end(kKeys));
  for (const std::string& key : expected)
    if (!json.contains(key)) faults.push_back("key " + key + " is missing");
  for (const std::string& key : present)
    if (std::find(expected.begin(), expected.end(), key) == expected.end())
      faults.push_back("unknown key " + engine::EscapeForLog(key));
  // Only asked when no key is missing or unknown, as either would make the two lists differ anyway
  // and add a misleading second fault.
  if (faults.empty() && present != expected)
    faults.push_back(
        "keys are not in the editor's order StageNumber, MapSize, MissionData, ObjectXY, ObjectID, ObjectHP, "
        "ObjectColor, MoveBlockDatas, BossHps");
  for (size_t k = 0; k < expected.size(); ++k) {
    const std::string& key = expected[k];
    if (!json.contains(key)) continue;
    const engine::Json& value = json[key];
    // The first two keys, StageNumber and MapSize, hold single integers; the rest must be lists.
    if (k < 2) {
      if (!IsInt32(value)) faults.push_back("key " + key + " is not a 32-bit integer");
      continue;
    }
    if (!value.is_array()) {
      faults.push_back("key " + key + " is not a list");
      continue;
    }
    for (size_t i = 0; i < value.size(); ++i)
      if (!IsInt32(value[i])) {
        faults.push_back("entry " + std::to_string(i) + " of " + key + " is not a 32-bit integer");
        // One line per list is enough; a list full of text would otherwise give a fault for each
        // entry.
        break;
      }
  }
  if (!faults.empty()) return faults;

  std::string error;
  std::optional<MapData> data = engine::FromJson<MapData>(text, &error);
  if (!data) {
    faults.push_back("cannot be read as a stage: " + error);
    return faults;
  }
  // Writing the stage back and comparing exposes any difference in form, such as extra spaces,
  // without a rule for each. This does not end the check, so the faults of the content still
  // follow.
  const std::string compact = engine::ToJson(*data);
  if (compact != text) {
    // Counts from zero. If the text is the compact form plus a line break, the two agree to the
    // end of the compact form and its length is reported.
    size_t at = 0;
    while (at < compact.size() && at < text.size() && compact[at] == text[at]) ++at;
    faults.push_back("not in the compact form the editor writes (first difference at character " +
                     std::to_string(at) + ")");
  }
  // Zero means the caller has no number to compare with, so the file's own number is accepted.
  if (stageNumber != 0 && data->StageNumber != stageNumber)
    faults.push_back("StageNumber is " + std::to_string(data->StageNumber) + " but the file is stage " +
                     std::to_string(stageNumber));
  for (std::string& fault : CheckMapData(*data)) faults.push_back(std::move(fault));
  return faults;
}

std::string StageFileName(int stageNumber) {
  char name[32];
  // Four is the least number of digits, not the most: 7 gives 0007.json and 12345 gives
  // 12345.json. The buffer has room for any int.
  std::snprintf(name, sizeof name, "%04d.json", stageNumber);
  return name;
}

// Visits the numbers 1 to totalStages rather than listing the folder, so gaps are found but
// additional files go unnoticed. A total below 1 reads no file.
std::vector<std::string> CheckStageFolder(const std::string& folder, int totalStages) {
  namespace fs = std::filesystem;
  std::vector<std::string> faults;
  std::error_code ec;
  // With the error code overload, a path that cannot be examined counts as not a folder instead of
  // throwing.
  if (!fs::is_directory(folder, ec)) {
    faults.push_back(engine::EscapeForLog(folder) + ": not a folder");
    return faults;
  }
  for (int stage = 1; stage <= totalStages; ++stage) {
    const std::string name = StageFileName(stage);
    const engine::BoundedFile file =
        engine::BoundedFile::Read((fs::path(folder) / name).string(), game::stage_limits::kMaxFileBytes);
    if (file.status == engine::BoundedFile::Status::Missing) {
      faults.push_back(name + ": missing");
      continue;
    }
    if (!file.Ok()) {
      faults.push_back(name + ": " + file.reason);
      continue;
    }
    // Passing the number makes the StageNumber inside agree with the file name, which catches a
    // file copied under another name.
    std::vector<std::string> found = CheckStageText(file.text, stage);
    // A file with 27 faults gives its first 20 lines and then one saying that 7 more follow.
    const size_t shown = std::min(found.size(), static_cast<size_t>(kMaxFaultsPerFile));
    for (size_t i = 0; i < shown; ++i) faults.push_back(name + ": " + found[i]);
    if (found.size() > shown)
      faults.push_back(name + ": and " + std::to_string(found.size() - shown) + " more faults");
  }
  return faults;
}

}  // namespace stagetools
