/*
 * Turns a text drawing of a board into a StageBoard, makes mirrored and hardened copies of boards,
 * and draws stage data back as text. Parsing goes through the head, legend and grid sections in
 * that order, and grid rows are only collected, since their check needs the size and the whole
 * legend. Objects are then placed in one pass and the filler letters checked against them in a
 * second. The copying functions build a new board and leave their input unchanged.
 */
#include "tools/stages/SetPiece.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "game/stage/check/StageValidator.h"
#include "tools/stages/StagePlan.h"

namespace stagetools {

using game::EID;

namespace {

// The position gives the colour number: ColorByName returns the index plus one, so "red" is 1 and
// "black" is 13. The loop there has the count 13 written out, so a new name needs that changed as
// well.
const char* const kColorNames[] = {"red",       "orange", "yellow", "lightgreen", "green",
                                   "lightblue", "blue",   "purple", "skin",       "lightbrown",
                                   "brown",     "grey",   "black"};

// Track and Covered place no object; they label cells that belong to another object and are
// checked after all objects are down.
enum class Mark { Block, Barricade, Moving, Track, Lamp, Relic, Spawner, Boss, Covered };

// What one letter stands for. Which fields matter depends on the mark; for a lamp, hp holds its
// state, 1 for on and 2 for off.
struct Legend {
  Mark mark = Mark::Block;
  int hp = 1, color = 1;
  Axis axis = Axis::X;
  int length = 1, start = 1;
  bool back = false;
  int bossHp = 0;
};

// Accepts a whole decimal number within [lo, hi] and leaves *out alone on failure. strtol stops at
// the first character it can't use, so the test of *end rejects "3x"; errno is cleared first
// because strtol sets it on overflow but never resets it.
bool ToInt(const std::string& text, int lo, int hi, int* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int ColorByName(const std::string& name) {
  for (int i = 0; i < 13; ++i)
    if (name == kColorNames[i]) return i + 1;
  return 0;
}

// Stops at the first error and returns nullopt, with "name:line: why" in *error unless that
// pointer is null. The fail lambda reads lineNumber by reference, so the checks after the reading
// loop set it before they fail.
std::optional<SetPiece> ParseSetPiece(const std::string& text, const std::string& name, std::string* error) {
  int lineNumber = 0;
  auto fail = [&](const std::string& why) -> std::optional<SetPiece> {
    if (error) *error = name + ":" + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  SetPiece piece;
  piece.name = name;
  int size = 0;
  std::map<char, Legend> legend;
  std::vector<std::string> grid;
  // Line of the first grid row; later checks report row r as gridLine + r.
  int gridLine = 0;
  enum class Section { Head, Legend, Grid } section = Section::Head;

  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    // getline leaves the '\r' of a Windows line ending in place, and in a grid row it would count
    // as one more cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (section == Section::Grid) {
      if (line.empty()) continue;
      if (grid.empty()) gridLine = lineNumber;
      grid.push_back(line);
      continue;
    }
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<std::string> w = SplitWords(line);
    if (section == Section::Head) {
      if (w[0] == "title") {
        // Cut from the raw line, not from the split words, so spaces inside the title survive.
        // With nothing after the word, find_first_not_of gives npos and the erase empties the
        // string.
        piece.title = line.substr(line.find("title") + 5);
        piece.title.erase(0, piece.title.find_first_not_of(' '));
      } else if (w[0] == "size") {
        if (w.size() != 2 || !ToInt(w[1], 1, 5, &size)) return fail("size needs a board size 1..5");
      } else if (w[0] == "legend") {
        section = Section::Legend;
      } else {
        return fail("expected title, size or legend, not '" + w[0] + "'");
      }
      continue;
    }
    if (w[0] == "grid") {
      section = Section::Grid;
      continue;
    }
    // '.' is refused because the grid uses it for an empty cell, and the size test makes reading
    // w[1] below valid.
    if (w[0].size() != 1 || w[0] == "." || w.size() < 2)
      return fail("a legend line is one letter (not '.' or '#') and what it stands for");
    const char c = w[0][0];
    if (legend.count(c)) return fail(std::string("letter '") + c + "' is in the legend twice");
    Legend l;
    const std::string& kind = w[1];
    if (kind == "block") {
      l.mark = Mark::Block;
      if (w.size() != 4 || !ToInt(w[2], 1, kMaxBlockHp, &l.hp) || !(l.color = ColorByName(w[3])))
        return fail(
            "block needs hit points 1..4 and a colour (red, orange, yellow, lightgreen, green, lightblue, "
            "blue, purple, skin, lightbrown, brown, grey, black)");
    } else if (kind == "barricade") {
      l.mark = Mark::Barricade;
    } else if (kind == "moving") {
      l.mark = Mark::Moving;
      // The order of the tests matters: the word count guards the indexing, and the length is read
      // first because it is the upper limit for the start cell. "moving x 3 2 fwd 2 blue" passes
      // since 2 lies in 1..3; a start of 4 would fail.
      if (w.size() != 8 || (w[2] != "x" && w[2] != "y") || !ToInt(w[3], 1, 99, &l.length) ||
          !ToInt(w[4], 1, l.length, &l.start) || (w[5] != "fwd" && w[5] != "back") ||
          !ToInt(w[6], 1, kMaxBlockHp, &l.hp) || !(l.color = ColorByName(w[7])))
        return fail(
            "moving needs an axis (x or y), a track length, a start cell on it, a first move (fwd or back), "
            "hit points 1..4 and a colour");
      l.axis = w[2] == "x" ? Axis::X : Axis::Y;
      l.back = w[5] == "back";
    } else if (kind == "track") {
      l.mark = Mark::Track;
    } else if (kind == "lamp") {
      l.mark = Mark::Lamp;
      // A bare "lamp" means off.
      l.hp = 2;
      if (w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        l.hp = w[2] == "on" ? 1 : 2;
      } else if (w.size() != 2) {
        return fail("lamp takes on or off");
      }
    } else if (kind == "relic") {
      l.mark = Mark::Relic;
    } else if (kind == "spawner") {
      l.mark = Mark::Spawner;
    } else if (kind == "boss") {
      l.mark = Mark::Boss;
      if (w.size() != 3 || !ToInt(w[2], 1, 999, &l.bossHp)) return fail("boss needs its hit points 1..999");
    } else if (kind == "covered") {
      l.mark = Mark::Covered;
    } else {
      return fail("unknown legend kind '" + kind + "'");
    }
    legend[c] = l;
  }

  if (size == 0) return fail("the piece has no size line");
  if (section != Section::Grid) return fail("the piece has no grid");
  // ToInt has limited size to 1..5, so the optional is dereferenced without a test.
  BoardSize board = *BoardSizeOf(size);
  lineNumber = gridLine;
  if (static_cast<int>(grid.size()) != board.rows)
    return fail("the grid has " + std::to_string(grid.size()) + " rows; a size " + std::to_string(size) +
                " board has " + std::to_string(board.rows));
  // Once the row count and these widths match, every grid[r][c] below is within range.
  for (size_t r = 0; r < grid.size(); ++r)
    if (static_cast<int>(grid[r].size()) != board.columns) {
      lineNumber = gridLine + static_cast<int>(r);
      return fail("the row has " + std::to_string(grid[r].size()) + " cells; a size " + std::to_string(size) +
                  " board has " + std::to_string(board.columns));
    }

  piece.board = StageBoard(size);
  StageBoard& b = piece.board;
  auto cellName = [](int c, int r) { return "cell " + std::to_string(r * 100 + c); };
  // The objects first, then every filler letter must sit under one of them.
  for (int r = 0; r < board.rows; ++r)
    for (int c = 0; c < board.columns; ++c) {
      lineNumber = gridLine + r;
      char ch = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (ch == '.') continue;
      auto it = legend.find(ch);
      if (it == legend.end()) return fail(std::string("letter '") + ch + "' is not in the legend");
      const Legend& l = it->second;
      bool ok = true;
      switch (l.mark) {
        case Mark::Track:
        case Mark::Covered:
          // This continue moves on to the next cell of the loop, skipping the check of ok.
          continue;
        case Mark::Block:
          ok = b.AddBlock(c, r, l.hp, l.color);
          break;
        case Mark::Barricade:
          ok = b.AddBarricade(c, r);
          break;
        case Mark::Moving:
          ok = b.AddMoving(c, r, l.axis, l.length, l.start, l.back, l.hp, l.color);
          break;
        case Mark::Lamp:
          ok = b.AddBig(EID::LIGHT, c, r, l.hp, 1);
          break;
        case Mark::Relic:
          ok = b.AddBig(EID::RELIC, c, r, 1, 1);
          break;
        case Mark::Spawner:
          ok = b.AddBig(EID::SPAWNER, c, r, 1, 1);
          break;
        case Mark::Boss:
          ok = b.AddBig(EID::BOSS, c, r, 1, 1, l.bossHp);
          break;
      }
      if (!ok)
        return fail(std::string("the object '") + ch + "' at " + cellName(c, r) +
                    " runs off the board or onto another object");
    }
  // Needs a pass of its own because a track can reach back before its start cell: a sideways track
  // of length 3 with start 2 at column 5 covers columns 4 to 6, and column 4 is read first.
  for (int r = 0; r < board.rows; ++r)
    for (int c = 0; c < board.columns; ++c) {
      lineNumber = gridLine + r;
      char ch = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
      auto it = legend.find(ch);
      // After the first pass this can only be '.', which the last loop checks from the objects'
      // side.
      if (it == legend.end()) continue;
      const Placement* owner = b.At(c, r);
      if (it->second.mark == Mark::Track && (!owner || owner->kind != EID::MOVE))
        return fail(std::string("track letter '") + ch + "' at " + cellName(c, r) +
                    " lies on no moving block's track");
      if (it->second.mark == Mark::Covered &&
          (!owner || owner->kind == EID::MOVE || owner->kind == EID::NORMAL))
        return fail(std::string("covered letter '") + ch + "' at " + cellName(c, r) +
                    " lies under no big object");
      // Concerns cells an object covers apart from its own letter cell: on a track they need the
      // track letter, elsewhere the covered letter.
      if (owner && (owner->column != c || owner->row != r)) {
        const bool want =
            owner->kind == EID::MOVE ? it->second.mark == Mark::Track : it->second.mark == Mark::Covered;
        if (!want)
          return fail(std::string("'") + ch + "' at " + cellName(c, r) + " lies under the " +
                      (owner->kind == EID::MOVE ? "track" : "area") + " of another object");
      }
    }
  // A cell left '.' inside an area or a track would hide the object's shape in the drawing.
  for (const Placement& p : b.Objects())
    for (int c = p.firstColumn; c < p.firstColumn + p.wide; ++c)
      for (int r = p.firstRow; r < p.firstRow + p.tall; ++r)
        if (grid[static_cast<size_t>(r)][static_cast<size_t>(c)] == '.') {
          lineNumber = gridLine + r;
          return fail(cellName(c, r) + " is left '.' but lies under the object at " +
                      cellName(p.column, p.row));
        }
  return piece;
}

// A span of cells keeps its width and is measured from the other edge: on 9 columns, first column
// 2 and width 3 (2 to 4) gives 9 - 2 - 3 = 4 (4 to 6).
StageBoard Mirrored(const StageBoard& board) {
  StageBoard out(board.MapSize());
  const int cols = board.Columns();
  for (Placement p : board.Objects()) {
    const int firstColumn = cols - p.firstColumn - p.wide;
    if (p.kind == EID::MOVE) {
      game::MoveCode m = game::MoveCode::Decode(p.move);
      // A moving block's column is its start cell, so it is mirrored as a single cell and not as
      // the start of a span.
      p.column = cols - 1 - p.column;
      if (m.moveType == static_cast<int>(game::EMoveVector::X)) {
        // Start cells count from 1 at the track's low end, so in a track of 3 start 1 becomes 3. A
        // vertical track keeps its code, as only its column changes.
        const int start = m.trackLength - m.startPosition + 1;
        p.move = MoveCodeOf(Axis::X, m.trackLength, start, m.firstMove == 0);
      }
    } else {
      p.column = firstColumn;
    }
    p.firstColumn = firstColumn;
    out.Add(p);
  }
  return out;
}

StageBoard Hardened(const StageBoard& board, int hpAdd) {
  StageBoard out(board.MapSize());
  for (Placement p : board.Objects()) {
    // The loop variable is a copy, so the source board keeps its values. Objects that are not
    // Breakable pass through unchanged.
    if (p.Breakable()) p.hp = std::min(kMaxBlockHp, p.hp + hpAdd);
    out.Add(p);
  }
  return out;
}

// Copes with incomplete data: an unknown size is drawn as 9 x 13, and missing hit points, colours
// or move codes count as 0. Where objects overlap, the later one is drawn on top.
std::string BoardPicture(const game::MapData& data) {
  BoardSize size = BoardSizeOf(data.MapSize).value_or(BoardSize{9, 13});
  std::vector<std::string> rows(static_cast<size_t>(size.rows),
                                std::string(static_cast<size_t>(size.columns), '.'));
  // Drops cells off the board, so a track or area reaching past the edge can't write outside the
  // rows.
  auto put = [&](int c, int r, char ch) {
    if (c >= 0 && c < size.columns && r >= 0 && r < size.rows)
      rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = ch;
  };
  // Move codes have their own list with one entry per moving block, so this index advances only at
  // those: in the order block, moving, block, moving, the two moving ones take entries 0 and 1.
  size_t move = 0;
  for (size_t i = 0; i < data.ObjectXY.size() && i < data.ObjectID.size(); ++i) {
    // The position packs row * 100 + column: 305 is row 3, column 5.
    const int code = data.ObjectXY[i], c = code % 100, r = code / 100;
    const int id = data.ObjectID[i];
    const int hp = i < data.ObjectHP.size() ? data.ObjectHP[i] : 0;
    const int color = i < data.ObjectColor.size() ? data.ObjectColor[i] : 0;
    const EID kind = static_cast<EID>(id);
    if (kind == EID::MOVE) {
      game::MoveCode m =
          game::MoveCode::Decode(move < data.MoveBlockDatas.size() ? data.MoveBlockDatas[move++] : 0);
      const bool x = m.moveType == static_cast<int>(game::EMoveVector::X);
      for (int k = 0; k < m.trackLength; ++k) {
        // The track begins startPosition - 1 cells before the block.
        int tc = x ? c - (m.startPosition - 1) + k : c, tr = x ? r : r - (m.startPosition - 1) + k;
        put(tc, tr, x ? '-' : ':');
      }
      put(c, r, 'm');
      continue;
    }
    if (kind == EID::NORMAL) {
      // A barricade shares the NORMAL id and is told apart by its colour. Hit points are capped at
      // 9 to stay one character.
      put(c, r,
          color == static_cast<int>(game::EColor::BARRICADE) ? '='
                                                             : static_cast<char>('0' + std::min(9, hp)));
      continue;
    }
    BoardSize area = CoveredCells(kind);
    for (int dc = 0; dc < area.columns; ++dc)
      for (int dr = 0; dr < area.rows; ++dr) put(c + dc, r + dr, '+');
    // Drawn after the '+' cells, since the area includes this corner too.
    put(c, r,
        kind == EID::RELIC     ? 'T'
        : kind == EID::LIGHT   ? 'L'
        : kind == EID::SPAWNER ? 'S'
        : kind == EID::BOSS    ? 'B'
                               : '?');
  }
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

}  // namespace stagetools
