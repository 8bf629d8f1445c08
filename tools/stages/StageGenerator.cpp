#include "tools/stages/StageGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "game/stage/check/StageValidator.h"

namespace stagetools {

using game::EID;

namespace {

// Obstacles show their one picture; colour 1 is the one every kind has.
constexpr int kObstacleColor = 1;

// Three colours that go together: main, second, accent.
const int kPalettes[][3] = {
    {1, 2, 3},    // warm: red, orange, yellow
    {7, 6, 4},    // sea: blue, light blue, light green
    {5, 4, 3},    // spring: green, light green, yellow
    {8, 1, 9},    // candy: purple, red, skin
    {11, 10, 9},  // wood: brown, light brown, skin
    {13, 12, 6},  // steel: black, grey, light blue
    {7, 8, 1},    // night: blue, purple, red
    {1, 3, 7},    // primary: red, yellow, blue
    {2, 9, 11},   // autumn: orange, skin, brown
    {6, 4, 8},    // pastel: light blue, light green, purple
    {5, 11, 3},   // forest: green, brown, yellow
    {12, 6, 7},   // ice: grey, light blue, blue
};
constexpr int kPaletteCount = static_cast<int>(sizeof kPalettes / sizeof kPalettes[0]);

int HpMaxOf(int tenths) {
  if (tenths <= 10) return 1;
  return std::min(kMaxBlockHp, 1 + ((tenths - 10) * 3 + 9) / 10);
}

// Rows from the top that figures may fill: the rest stays open above the paddle.
int RegionRows(int rows) { return rows * 60 / 100; }

std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

// Which cells a ball can reach from below, with barricades and the
// obstacles that never break as walls (the validator's rule).
struct Reach {
  int columns = 0, rows = 0;
  std::vector<bool> open;
  bool Open(int c, int r) const {
    return c >= 0 && r >= 0 && c < columns && r < rows && open[static_cast<size_t>(r * columns + c)];
  }
};

bool IsWall(const Placement& p) {
  if (p.kind == EID::NORMAL && p.color == kBarricade) return true;
  return p.kind == EID::RELIC || p.kind == EID::LIGHT || p.kind == EID::SPAWNER;
}

Reach Flood(const StageBoard& b) {
  Reach reach{b.Columns(), b.Rows(), std::vector<bool>(static_cast<size_t>(b.Columns() * b.Rows()), false)};
  auto wall = [&](int c, int r) {
    const Placement* p = b.At(c, r);
    return p && IsWall(*p);
  };
  std::vector<std::pair<int, int>> todo;
  for (int c = 0; c < b.Columns(); ++c)
    if (!wall(c, b.Rows() - 1)) {
      reach.open[static_cast<size_t>((b.Rows() - 1) * b.Columns() + c)] = true;
      todo.push_back({c, b.Rows() - 1});
    }
  while (!todo.empty()) {
    auto [c, r] = todo.back();
    todo.pop_back();
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      int nc = c + s[0], nr = r + s[1];
      if (!b.Inside(nc, nr) || wall(nc, nr) || reach.Open(nc, nr)) continue;
      reach.open[static_cast<size_t>(nr * b.Columns() + nc)] = true;
      todo.push_back({nc, nr});
    }
  }
  return reach;
}

bool Touchable(const Placement& p, const Reach& reach, int rows) {
  for (int c = p.firstColumn; c < p.firstColumn + p.wide; ++c)
    for (int r = p.firstRow; r < p.firstRow + p.tall; ++r) {
      if (r == rows - 1) return true;
      if (reach.Open(c, r) || reach.Open(c + 1, r) || reach.Open(c - 1, r) || reach.Open(c, r + 1) ||
          reach.Open(c, r - 1))
        return true;
    }
  return false;
}

// The first object a ball cannot reach: a block sealed in, or a lamp or relic
// walled off; null when everything can be reached.
const Placement* FirstSealed(const StageBoard& b) {
  Reach reach = Flood(b);
  for (const Placement& p : b.Objects()) {
    const bool needed = p.Breakable() || p.kind == EID::LIGHT || p.kind == EID::RELIC;
    if (needed && !Touchable(p, reach, b.Rows())) return &p;
  }
  return nullptr;
}

// Opens sealed blocks by taking away the barricades (or, failing those,
// the obstacles) nearest to them, each with its mirror image.
void OpenSealed(StageBoard& b) {
  for (int guard = 0; guard < 400; ++guard) {
    const Placement* sealed = FirstSealed(b);
    if (!sealed) return;
    const int sc = sealed->column, sr = sealed->row;
    const bool sealedIsObstacle = !sealed->Breakable();
    int best = -1, bestDistance = 1 << 30;
    for (int pass = 0; pass < 2 && best < 0; ++pass)
      for (size_t i = 0; i < b.Objects().size(); ++i) {
        const Placement& p = b.Objects()[i];
        if (&p == sealed) continue;
        const bool barricade = p.kind == EID::NORMAL && p.color == kBarricade;
        if (pass == 0 ? !barricade : !IsWall(p)) continue;
        int d = std::abs(p.column - sc) + std::abs(p.row - sr) * 2;
        if (d < bestDistance) {
          bestDistance = d;
          best = static_cast<int>(i);
        }
      }
    if (best < 0) {
      // Nothing to take away but the sealed obstacle itself.
      if (!sealedIsObstacle) return;
      b.RemoveAt(sc, sr);
      continue;
    }
    const Placement p = b.Objects()[static_cast<size_t>(best)];
    b.RemoveAt(p.column, p.row);
    const int mc = b.Columns() - 1 - p.column;
    const Placement* mirror = b.At(mc, p.row);
    if (mirror && mirror->kind == p.kind && mirror->color == p.color && IsWall(*mirror))
      b.RemoveAt(mc, p.row);
  }
}

class Drawer {
 public:
  Drawer(const StagePlan& plan, const ShapeLibrary& shapes, const StageRecipe& recipe)
      : plan_(plan),
        shapes_(shapes),
        r_(recipe),
        rng_(Rng::For(plan.seed,
                      {static_cast<uint64_t>(recipe.stage), static_cast<uint64_t>(recipe.variant), 2})),
        board_(recipe.size) {
    theme_ = rng_.Range(0, 9999);
    const int* p = kPalettes[rng_.Range(0, kPaletteCount - 1)];
    palette_[0] = p[0];
    palette_[1] = p[1];
    palette_[2] = p[2];
  }

  std::optional<StageBoard> Run(std::string* label, std::string* error) {
    const int cols = board_.Columns(), rows = board_.Rows();
    x0_ = r_.channels ? 1 : 0;
    w_ = cols - 2 * x0_;
    y0_ = r_.topGap;
    h_ = RegionRows(rows) - r_.topGap;
    if (r_.bossHp > 0) {
      // The boss patrols the whole width of its rows: the figure goes below.
      const int bx = (cols - 3) / 2;
      if (!board_.AddBig(EID::BOSS, bx, y0_, 1, kObstacleColor, r_.bossHp)) {
        *error = "no room for the boss";
        return std::nullopt;
      }
      bossBottom_ = y0_ + 5;
      y0_ += 6;
      h_ = std::max(3, rows - 5 - y0_);
    }

    // Moving blocks carry part of the work; the figure carries the rest.
    const int movingHp = r_.moving * (r_.hpTenths + 5) / 10;
    const int figureWork = std::max(4, r_.work - movingHp);
    const int wantCells = std::max(4, figureWork * 10 / r_.hpTenths);

    Drawing best;
    int bestScore = 1 << 30;
    for (int k = 0; k < 24; ++k) {
      Rng draw = Rng::For(plan_.seed, {static_cast<uint64_t>(r_.stage), static_cast<uint64_t>(r_.variant), 3,
                                       static_cast<uint64_t>(k)});
      Drawing d = shapes_.Draw(r_.family, theme_, draw, w_, h_);
      if (d.mask.Empty()) continue;
      const int cells = FreeCellsUnder(d.mask);
      int score = std::abs(cells - wantCells) * 10;
      if (d.mask.Symmetric() && (w_ - d.mask.Width()) % 2 != 0) score += 30 + wantCells * 2;
      if (cells < 4) score += 100000;
      if (score < bestScore) {
        bestScore = score;
        best = d;
      }
    }
    if (best.mask.Empty()) {
      // Too little room for this family (a boss takes the top): fill what there is.
      for (const char* fallback : {"tiling", "wave"}) {
        Rng draw =
            Rng::For(plan_.seed, {static_cast<uint64_t>(r_.stage), static_cast<uint64_t>(r_.variant), 4});
        best = shapes_.Draw(fallback, theme_, draw, w_, h_);
        if (!best.mask.Empty()) break;
      }
    }
    if (best.mask.Empty()) {
      *error = "family '" + r_.family + "' has nothing that fits " + std::to_string(w_) + " x " +
               std::to_string(h_);
      return std::nullopt;
    }
    *label = best.label;
    ox_ = x0_ + (w_ - best.mask.Width()) / 2;
    oy_ = y0_ + (h_ - best.mask.Height()) / 3;
    mask_ = best.mask;
    LayBlocks();
    PlaceMoving();
    PlaceRelics();
    PlaceLamps();
    PlaceSpawners();
    PlaceBarricades();
    OpenSealed(board_);
    FitHitPoints(figureWork);
    return board_;
  }

 private:
  int FreeCellsUnder(const Mask& m) const {
    const int ox = x0_ + (w_ - m.Width()) / 2, oy = y0_ + (h_ - m.Height()) / 3;
    int n = 0;
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 0; x < m.Width(); ++x)
        if (m.At(x, y) && board_.Free(ox + x, oy + y)) ++n;
    return n;
  }

  int ColorOf(int x, int y, int layer) {
    if (layer >= 2) return palette_[layer - 1];
    // Plain layer-1 figures take bands of the palette's first two colours.
    switch (colorScheme_) {
      case 0:
        return palette_[0];
      case 1:
        return palette_[(y / std::max(1, mask_.Height() / 3)) % 2];
      case 2:
        return palette_[(std::min(x, mask_.Width() - 1 - x) / 2) % 2];
      default:
        return palette_[(x + y) % 2];
    }
  }

  void LayBlocks() {
    colorScheme_ = rng_.Range(0, 3);
    hpScheme_ = rng_.Range(0, 5);
    for (int y = 0; y < mask_.Height(); ++y)
      for (int x = 0; x < mask_.Width(); ++x)
        if (int layer = mask_.At(x, y)) board_.AddBlock(ox_ + x, oy_ + y, 1, ColorOf(x, y, layer));
  }

  // Rank 0..1000 of a figure cell: higher ranks get more hit points.
  int Rank(int c, int r) const {
    const int x = c - ox_, y = r - oy_, w = mask_.Width(), h = mask_.Height();
    int rank = 500;
    switch (hpScheme_) {
      case 0:  // even
        break;
      case 1:  // the top is the hardest
        rank = h > 1 ? 1000 * (h - 1 - y) / (h - 1) : 500;
        break;
      case 2:  // the bottom row guards the rest
        rank = h > 1 ? 1000 * y / (h - 1) : 500;
        break;
      case 3: {  // a hard core
        int d = std::abs(2 * x + 1 - w) + std::abs(2 * y + 1 - h), most = w + h;
        rank = 1000 - 1000 * d / std::max(1, most);
        break;
      }
      case 4:  // a hard shell
        rank = (mask_.At(x, y) &&
                (!mask_.At(x + 1, y) || !mask_.At(x - 1, y) || !mask_.At(x, y + 1) || !mask_.At(x, y - 1)))
                   ? 1000
                   : 300;
        break;
      default:  // the second layer is the hardest
        rank = mask_.At(x, y) >= 2 ? 1000 : 350;
        break;
    }
    // A little mirror-symmetric grain, so levels mix instead of banding.
    const int fold = std::min(c, board_.Columns() - 1 - c);
    Rng grain = Rng::For(plan_.seed, {static_cast<uint64_t>(r_.stage), 5, static_cast<uint64_t>(fold),
                                      static_cast<uint64_t>(r)});
    return rank * 8 / 10 + grain.Range(0, 200);
  }

  void FitHitPoints(int target) {
    std::vector<Placement*> figure;
    std::vector<int> ranks;
    for (Placement& p : board_.MutableObjects())
      if (p.kind == EID::NORMAL && p.color != kBarricade) {
        figure.push_back(&p);
        ranks.push_back(Rank(p.column, p.row));
      }
    const int hpMax = r_.hpMax;
    auto sumAt = [&](long long t) {
      long long sum = 0;
      for (int rank : ranks) sum += std::clamp<long long>(1 + rank * t / 100000, 1, hpMax);
      return sum;
    };
    long long lo = 0, hi = 4000000;
    while (lo < hi) {
      long long mid = (lo + hi) / 2;
      if (sumAt(mid) >= target)
        hi = mid;
      else
        lo = mid + 1;
    }
    long long t = lo;
    if (t > 0 && std::llabs(sumAt(t - 1) - target) <= std::llabs(sumAt(t) - target)) t = t - 1;
    for (size_t i = 0; i < figure.size(); ++i)
      figure[i]->hp = static_cast<int>(std::clamp<long long>(1 + ranks[i] * t / 100000, 1, hpMax));
  }

  int FigureBottom() const { return oy_ + mask_.Height() - 1; }
  // The lowest row anything may sit on: the paddle needs room to work.
  int LowestRow() const { return std::min(board_.Rows() - 6, FigureBottom() + 2); }
  // Cells that extras (moving blocks, obstacles, barricades) may use: not
  // the free outer columns, not the rows the boss patrols.
  bool Allowed(int c, int r) const {
    if (r_.channels && (c == 0 || c == board_.Columns() - 1)) return false;
    return r > bossBottom_ && board_.Free(c, r);
  }
  bool AllowedArea(int c, int r, int wide, int tall) const {
    for (int x = c; x < c + wide; ++x)
      for (int y = r; y < r + tall; ++y)
        if (!Allowed(x, y)) return false;
    return true;
  }
  int Mirror(int c) const { return board_.Columns() - 1 - c; }

  // Moving blocks slide in the free rows around the figure, in mirrored
  // pairs that start towards each other; an odd one takes the middle.
  void PlaceMoving() {
    const int cols = board_.Columns();
    int left = r_.moving;
    for (int tries = 0; left > 0 && tries < 40; ++tries) {
      const int row = rng_.Range(std::max(bossBottom_ + 1, oy_ - 1), LowestRow());
      const bool pair = left >= 2;
      // Runs of allowed cells: on the left half for a pair, across the middle for one.
      std::vector<std::pair<int, int>> runs;
      for (int c = 0; c < cols;) {
        if (!Allowed(c, row)) {
          ++c;
          continue;
        }
        int e = c;
        while (e < cols && Allowed(e, row) && (!pair || e < cols / 2)) ++e;
        if (e - c >= 3 && (pair || (c <= Mirror(e - 1) && Mirror(c) >= e - 1 && c + e - 1 == cols - 1)))
          runs.push_back({c, e - c});
        c = e + 1;
      }
      if (runs.empty()) continue;
      auto [c, n] = runs[static_cast<size_t>(rng_.Range(0, static_cast<int>(runs.size()) - 1))];
      const int length = std::min(n, rng_.Range(3, 5));
      const int first = pair ? c + rng_.Range(0, n - length) : c + (n - length) / 2;
      const int start = pair ? rng_.Range(1, length) : (length + 1) / 2;
      const bool back = rng_.Chance(50);
      const int hp = rng_.Range(1, r_.hpMax);
      const int color = palette_[2];
      if (!board_.AddMoving(first + start - 1, row, Axis::X, length, start, back, hp, color)) continue;
      --left;
      if (pair) {
        const int mirrorStart = length - start + 1, mirrorFirst = cols - first - length;
        if (board_.AddMoving(mirrorFirst + mirrorStart - 1, row, Axis::X, length, mirrorStart, !back, hp,
                             color))
          --left;
      }
    }
  }

  // Places a 1 x 2 obstacle and its mirror image; a single one when only
  // one is wanted (in the middle column when the board has one).
  bool AddPair(EID kind, int c, int r, int hp, int* left) {
    const int mc = Mirror(c);
    if (c == mc || *left == 1) {
      if (!AllowedArea(c, r, 1, 2)) return false;
      board_.AddBig(kind, c, r, hp, kObstacleColor);
      --*left;
      return true;
    }
    if (!AllowedArea(c, r, 1, 2) || !AllowedArea(mc, r, 1, 2)) return false;
    board_.AddBig(kind, c, r, hp, kObstacleColor);
    board_.AddBig(kind, mc, r, hp, kObstacleColor);
    *left -= 2;
    return true;
  }

  // Relics sit inside the figure: two blocks make way for each.
  void PlaceRelics() {
    const int cols = board_.Columns();
    int left = r_.relics;
    auto blocksAt = [&](int c, int r) {
      const Placement* a = board_.At(c, r);
      const Placement* b = board_.At(c, r + 1);
      return a && b && a != b && a->kind == EID::NORMAL && b->kind == EID::NORMAL && a->Breakable() &&
             b->Breakable() && r > bossBottom_ && !(r_.channels && (c == 0 || c == cols - 1));
    };
    std::vector<std::pair<int, int>> spots;
    for (int r = oy_; r < FigureBottom(); ++r)
      for (int c = 0; c <= (cols - 1) / 2; ++c)
        if (blocksAt(c, r) && blocksAt(Mirror(c), r)) spots.push_back({c, r});
    // A lone relic (or the odd one) goes in the middle column if there is
    // one, the rest in mirrored pairs.
    const bool hasMiddle = cols % 2 == 1;
    for (int tries = 0; left > 0 && tries < 40 && !spots.empty(); ++tries) {
      auto [c, r] = spots[static_cast<size_t>(rng_.Range(0, static_cast<int>(spots.size()) - 1))];
      const bool middle = c == Mirror(c);
      if (hasMiddle && middle != (left % 2 == 1) && tries < 30) continue;
      if (!blocksAt(c, r) || (left > 1 && !blocksAt(Mirror(c), r))) continue;
      if (Mirror(c) == c + 1 || KindBeside(EID::RELIC, c, r) || KindBeside(EID::RELIC, Mirror(c), r))
        continue;
      const StageBoard before = board_;
      board_.RemoveAt(c, r);
      board_.RemoveAt(c, r + 1);
      if (!middle && left > 1) {
        board_.RemoveAt(Mirror(c), r);
        board_.RemoveAt(Mirror(c), r + 1);
      }
      if (!AddPair(EID::RELIC, c, r, 1, &left)) board_ = before;
    }
    // No room inside the figure: beside it will do.
    for (int r = oy_; left > 0 && r < LowestRow(); ++r)
      for (int c = (cols - 1) / 2; left > 0 && c >= 0; --c)
        if (!hasMiddle || (c == Mirror(c)) == (left % 2 == 1)) AddPair(EID::RELIC, c, r, 1, &left);
  }

  // Another obstacle of the kind just left or right of the 1 x 2 area at (c, r).
  bool KindBeside(EID kind, int c, int r) const {
    for (int dc : {-1, 1})
      for (int dr : {-1, 0, 1}) {
        const Placement* p = board_.At(c + dc, r + dr);
        if (p && p->kind == kind) return true;
      }
    return false;
  }

  // Lamps hang under the figure (or beside it when there is no room),
  // mirrored, with a cell between neighbours.
  void PlaceLamps() {
    const int cols = board_.Columns();
    int left = r_.lamps;
    auto place = [&](int row) {
      for (int c = (cols - 1) / 2; left > 0 && c >= 0; --c) {
        if (c == Mirror(c) && left % 2 == 0) continue;
        if (Mirror(c) == c + 1 && left >= 2) continue;  // a pair side by side reads as one lamp
        if (KindBeside(EID::LIGHT, c, row) || KindBeside(EID::LIGHT, Mirror(c), row)) continue;
        AddPair(EID::LIGHT, c, row, 2, &left);
      }
    };
    for (int row = FigureBottom() + 1; left > 0 && row <= LowestRow() - 1; ++row) place(row);
    for (int row = oy_; left > 0 && row <= LowestRow() - 1; ++row) place(row);
  }

  // Spawners keep to the top corners, where their mobs have the board before them.
  void PlaceSpawners() {
    const int cols = board_.Columns();
    int left = r_.spawners;
    for (int r = bossBottom_ + 1; left > 0 && r <= LowestRow() - 1; ++r)
      for (int c = 0; left > 0 && c < (cols + 1) / 2; ++c) {
        if (c == Mirror(c) && left % 2 == 0) continue;
        AddPair(EID::SPAWNER, c, r, 1, &left);
      }
  }

  // Barricades keep off the obstacles: a lamp or relic walled in steel is
  // a chore to hit, not a puzzle.
  bool BesideObstacle(int c, int r) const {
    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const Placement* p = board_.At(c + dc, r + dr);
      if (p && p->kind != EID::NORMAL && p->kind != EID::MOVE) return true;
    }
    return false;
  }

  void AddMirroredBarricade(int c, int r, int* left) {
    const int mc = Mirror(c);
    if (BesideObstacle(c, r) || BesideObstacle(mc, r)) return;
    if (c == mc) {
      if (Allowed(c, r) && board_.AddBarricade(c, r)) --*left;
      return;
    }
    if (*left >= 2 && Allowed(c, r) && Allowed(mc, r)) {
      board_.AddBarricade(c, r);
      board_.AddBarricade(mc, r);
      *left -= 2;
    }
  }

  void PlaceBarricades() {
    int left = r_.barricades;
    if (left <= 0) return;
    const int cols = board_.Columns();
    const int scheme = rng_.Range(0, 3);
    if (scheme == 0) {  // shelves under the figure, with gaps for the ball
      for (int row = FigureBottom() + 1; left > 0 && row <= LowestRow(); row += 2)
        for (int c = 0; left > 0 && c < (cols + 1) / 2; ++c)
          if ((c + row) % 4 < 2) AddMirroredBarricade(c, row, &left);
    } else if (scheme == 1) {  // posts beside the figure
      for (int tries = 0; left > 0 && tries < 200; ++tries) {
        int c = rng_.Range(0, (cols - 1) / 2), r = rng_.Range(oy_, LowestRow());
        const Placement* near = board_.At(c + 1, r);
        const Placement* below = board_.At(c, r - 1);
        if ((near && near->Breakable()) || (below && below->Breakable())) AddMirroredBarricade(c, r, &left);
      }
    } else if (scheme == 2) {  // a roof over the figure: the ball must come round it
      for (int row = std::max(0, oy_ - 1); left > 0 && row >= std::max(0, bossBottom_ + 1); --row)
        for (int c = 1; left > 0 && c < (cols + 1) / 2; c += 2) AddMirroredBarricade(c, row, &left);
    } else {  // the figure's lower edge turns to steel in places
      for (int c = 0; left > 0 && c < (cols + 1) / 2; c += 2)
        for (int r = FigureBottom(); r >= oy_; --r) {
          const Placement* p = board_.At(c, r);
          const Placement* mp = board_.At(Mirror(c), r);
          if (!p || !mp || p->kind != EID::NORMAL || !p->Breakable() || mp->kind != EID::NORMAL ||
              !mp->Breakable())
            continue;
          if (r_.channels && (c == 0 || c == cols - 1)) break;
          if ((Mirror(c) != c && left < 2) || BesideObstacle(c, r) || BesideObstacle(Mirror(c), r)) break;
          board_.RemoveAt(c, r);
          if (Mirror(c) != c) board_.RemoveAt(Mirror(c), r);
          AddMirroredBarricade(c, r, &left);
          break;
        }
    }
    // Whatever is left goes to posts anywhere free in the figure's rows.
    for (int tries = 0; left > 0 && tries < 100; ++tries) {
      // The row first, as the files were made (arguments have no fixed order).
      const int r = rng_.Range(oy_, LowestRow());
      const int c = rng_.Range(0, (cols - 1) / 2);
      AddMirroredBarricade(c, r, &left);
    }
  }

  const StagePlan& plan_;
  const ShapeLibrary& shapes_;
  const StageRecipe& r_;
  Rng rng_;
  StageBoard board_;
  int palette_[3] = {1, 2, 3};
  int theme_ = 0, colorScheme_ = 0, hpScheme_ = 0;
  int bossBottom_ = -1;  // the boss's lowest row, -1 without a boss
  Mask mask_;
  int x0_ = 0, w_ = 0, y0_ = 0, h_ = 0, ox_ = 0, oy_ = 0;
};

}  // namespace

StageGenerator::StageGenerator(StagePlan plan, ShapeLibrary shapes, std::map<std::string, SetPiece> pieces)
    : plan_(std::move(plan)), shapes_(std::move(shapes)), pieces_(std::move(pieces)) {
  // One family per stage, never the same twice running: the player sees
  // letters, then a ring, then a wave ...
  std::string previous;
  for (int s = 1; s <= plan_.stages; ++s) {
    std::string family;
    auto tuned = plan_.tuning.find(s);
    if (plan_.pieces.count(s)) {
      family = "piece";
    } else if (tuned != plan_.tuning.end() && tuned->second.family) {
      family = *tuned->second.family;
    } else {
      std::vector<const FamilyPlan*> open;
      int total = 0;
      for (const FamilyPlan& f : plan_.families)
        if (f.first <= s) {
          open.push_back(&f);
          total += f.weight;
        }
      Rng rng = Rng::For(plan_.seed, {static_cast<uint64_t>(s), 7});
      for (int tries = 0; tries < 8; ++tries) {
        int roll = rng.Range(0, total - 1);
        for (const FamilyPlan* f : open) {
          if (roll < f->weight) {
            family = f->name;
            break;
          }
          roll -= f->weight;
        }
        if (family != previous || open.size() < 2) break;
      }
    }
    families_.push_back(family);
    previous = family;
  }
}

std::string StageGenerator::CheckPlan() const {
  for (const FamilyPlan& f : plan_.families)
    if (!ShapeLibrary::KnownFamily(f.name))
      return "the plan names an unknown family '" + f.name +
             "' (letters, figure, ring, wave, tiling, picture, creature)";
  auto introOf = [&](const std::string& kind) {
    auto it = plan_.intro.find(kind);
    return it == plan_.intro.end() ? plan_.stages + 1 : it->second;
  };
  for (const auto& [stage, p] : plan_.pieces) {
    auto it = pieces_.find(p.name);
    if (it == pieces_.end()) return "stage " + std::to_string(stage) + ": there is no piece '" + p.name + "'";
    const StageBoard& b = it->second.board;
    const std::pair<const char*, EID> kinds[] = {
        {"moving", EID::MOVE}, {"relic", EID::RELIC}, {"spawner", EID::SPAWNER}, {"lamp", EID::LIGHT}};
    for (auto [name, kind] : kinds) {
      if (b.Count(kind) > 0 && stage < introOf(name))
        return "stage " + std::to_string(stage) + ": piece '" + p.name + "' shows a " + name +
               " before stage " + std::to_string(introOf(name)) + " introduces it";
      if (stage == introOf(name) && b.Count(kind) == 0)
        return "stage " + std::to_string(stage) + " introduces the " + name + " but piece '" + p.name +
               "' has none";
    }
    const bool bossStage = plan_.bosses.count(stage) > 0;
    if (bossStage != (b.Count(EID::BOSS) > 0))
      return "stage " + std::to_string(stage) + ": piece '" + p.name + "' " +
             (bossStage ? "has no boss, but the plan puts one there"
                        : "has a boss, but the plan has none there");
  }
  return "";
}

StageRecipe StageGenerator::Recipe(int s) const {
  StageRecipe r;
  r.stage = s;
  StageTuning none;
  auto tuned = plan_.tuning.find(s);
  const StageTuning& t = tuned == plan_.tuning.end() ? none : tuned->second;
  r.variant = t.variant.value_or(0);
  Rng rng = Rng::For(plan_.seed, {static_cast<uint64_t>(s), static_cast<uint64_t>(r.variant), 1});

  r.size = StagePlan::At(plan_.size, s);
  const bool bossStage = plan_.bosses.count(s) > 0;
  if (t.size)
    r.size = *t.size;
  else if (r.size > 1 && !bossStage && rng.Chance(StagePlan::At(plan_.smaller, s)))
    r.size -= 1;
  r.work = std::max(4, StagePlan::At(plan_.work, s) * t.workPercent.value_or(100) / 100);
  r.hpTenths = StagePlan::At(plan_.hpTenths, s);
  r.hpMax = HpMaxOf(r.hpTenths);
  const int barricades = StagePlan::At(plan_.barricades, s);
  r.barricades = t.barricades ? *t.barricades : rng.Range(barricades * 6 / 10, barricades * 14 / 10);
  auto introOf = [&](const char* kind) {
    auto it = plan_.intro.find(kind);
    return it == plan_.intro.end() ? plan_.stages + 1 : it->second;
  };
  const int moving = StagePlan::At(plan_.moving, s);
  r.moving = s < introOf("moving") ? 0 : t.moving ? *t.moving : rng.Range(moving / 2, moving);
  if (s == introOf("moving") && !t.moving) r.moving = std::max(r.moving, 2);

  // Obstacles: none before their introduction, only the new one on its own
  // stage, then a share of the stages.
  int* counts[] = {&r.relics, &r.spawners, &r.lamps};
  const char* kinds[] = {"relic", "spawner", "lamp"};
  const int introCounts[] = {1, 1, 2};
  bool introStage = false;
  for (int k = 0; k < 3; ++k)
    if (s == introOf(kinds[k])) {
      *counts[k] = introCounts[k];
      introStage = true;
    }
  for (int k = 0; k < 3 && !introStage; ++k) {
    if (s < introOf(kinds[k])) continue;
    auto mix = plan_.mix.find(kinds[k]);
    const MixPoint* point = mix == plan_.mix.end() ? nullptr : StagePlan::MixAt(mix->second, s);
    if (point && rng.Chance(point->share)) *counts[k] = rng.Range(point->low, point->high);
  }
  auto boss = plan_.bosses.find(s);
  r.bossHp = boss == plan_.bosses.end() ? 0 : boss->second;
  // Three mission slots: blocks and at most two other kinds.
  for (;;) {
    int kindsOn = (r.bossHp > 0) + (r.relics > 0) + (r.spawners > 0) + (r.lamps > 0);
    if (kindsOn <= 2) break;
    int drop = rng.Range(0, 2);
    for (int k = 0; k < 3; ++k, drop = (drop + 1) % 3)
      if (*counts[drop] > 0) {
        *counts[drop] = 0;
        break;
      }
  }
  // Lamps are a puzzle of their own: beside another obstacle, two are enough.
  if (r.lamps > 2 && (r.relics > 0 || r.spawners > 0 || r.bossHp > 0)) r.lamps = 2;
  r.channels = t.channels ? *t.channels : rng.Chance(StagePlan::At(plan_.channels, s));
  r.topGap = rng.Chance(StagePlan::At(plan_.topGap, s)) ? rng.Range(1, 2) : 0;
  const MixPoint* quota = StagePlan::MixAt(plan_.quota, s);
  r.quota = t.quota ? *t.quota : (quota && rng.Chance(quota->share)) ? rng.Range(quota->low, quota->high) : 0;
  r.family = families_[static_cast<size_t>(s - 1)];
  auto piece = plan_.pieces.find(s);
  r.source = piece != plan_.pieces.end() ? "piece " + piece->second.name : r.bossHp > 0 ? "boss" : "curve";
  return r;
}

std::vector<int> StageGenerator::Missions(const StageBoard& board, const StageRecipe& recipe) const {
  std::vector<int> missions = SuggestedMissions(board.ToMapData(recipe.stage, {}));
  for (int& entry : missions) {
    const int kind = entry / 1000, count = entry % 1000;
    int wanted = count;
    if (kind == static_cast<int>(EID::RELIC))
      wanted = std::max(1, StagePlan::At(plan_.relicHits, recipe.stage));
    if (kind == static_cast<int>(EID::MOB)) wanted = std::max(1, StagePlan::At(plan_.mobs, recipe.stage));
    if (kind == static_cast<int>(EID::NORMAL) && recipe.quota > 0 && recipe.quota < 100)
      wanted = std::max(1, (count * recipe.quota + 99) / 100);
    entry = kind * 1000 + std::min(kMaxCount, wanted);
  }
  return missions;
}

std::optional<GeneratedStage> StageGenerator::Finish(const StageRecipe& recipe, const StageBoard& board,
                                                     std::string label, std::string* error) const {
  GeneratedStage out;
  out.recipe = recipe;
  out.label = std::move(label);
  out.data = board.ToMapData(recipe.stage, Missions(board, recipe));
  std::vector<std::string> faults = CheckMapData(out.data);
  if (!faults.empty()) {
    if (error)
      *error = "stage " + std::to_string(recipe.stage) + " (" + out.label + ") came out faulty: " + faults[0];
    return std::nullopt;
  }
  return out;
}

std::optional<GeneratedStage> StageGenerator::BuildPiece(const StageRecipe& recipe, const PiecePlan& piece,
                                                         std::string* error) const {
  auto it = pieces_.find(piece.name);
  if (it == pieces_.end()) {
    if (error) *error = "stage " + std::to_string(recipe.stage) + ": there is no piece '" + piece.name + "'";
    return std::nullopt;
  }
  StageBoard board = it->second.board;
  if (piece.mirror) board = Mirrored(board);
  if (piece.hpAdd > 0) board = Hardened(board, piece.hpAdd);
  StageRecipe r = recipe;
  r.size = board.MapSize();
  r.family = "piece";
  // A piece asks for what its plan line says; a tuning line still has the last word.
  auto tuned = plan_.tuning.find(recipe.stage);
  r.quota = tuned != plan_.tuning.end() && tuned->second.quota ? *tuned->second.quota : piece.quota;
  std::string label = it->second.title.empty() ? piece.name : it->second.title;
  return Finish(r, board, label, error);
}

std::optional<GeneratedStage> StageGenerator::BuildDrawn(const StageRecipe& recipe,
                                                         std::string* error) const {
  Drawer drawer(plan_, shapes_, recipe);
  std::string label, why;
  std::optional<StageBoard> board = drawer.Run(&label, &why);
  if (!board) {
    if (error) *error = "stage " + std::to_string(recipe.stage) + ": " + why;
    return std::nullopt;
  }
  return Finish(recipe, *board, label, error);
}

std::optional<GeneratedStage> StageGenerator::Build(int stage, std::string* error) const {
  if (stage < 1 || stage > plan_.stages) {
    if (error)
      *error =
          "stage " + std::to_string(stage) + " is not in the plan (1.." + std::to_string(plan_.stages) + ")";
    return std::nullopt;
  }
  StageRecipe recipe = Recipe(stage);
  auto piece = plan_.pieces.find(stage);
  if (piece != plan_.pieces.end()) return BuildPiece(recipe, piece->second, error);
  return BuildDrawn(recipe, error);
}

std::optional<StageGenerator> LoadGenerator(const std::string& folder, const std::string& planPath,
                                            std::string* error) {
  std::optional<StagePlan> plan = StagePlan::Load(planPath.empty() ? folder + "/plan.txt" : planPath, error);
  if (!plan) return std::nullopt;
  bool ok = false;
  const std::string shapesPath = folder + "/shapes.txt";
  std::string text = ReadFile(shapesPath, &ok);
  if (!ok) {
    if (error) *error = shapesPath + ": cannot be read";
    return std::nullopt;
  }
  std::optional<std::vector<Sprite>> sprites = ParseSprites(text, shapesPath, error);
  if (!sprites) return std::nullopt;
  std::map<std::string, SetPiece> pieces;
  std::set<std::string> names;
  for (const auto& [stage, p] : plan->pieces) names.insert(p.name);
  for (const std::string& name : names) {
    const std::string path = folder + "/pieces/" + name + ".txt";
    text = ReadFile(path, &ok);
    if (!ok) {
      if (error) *error = path + ": cannot be read (the plan names piece '" + name + "')";
      return std::nullopt;
    }
    std::optional<SetPiece> piece = ParseSetPiece(text, path, error);
    if (!piece) return std::nullopt;
    piece->name = name;
    pieces[name] = std::move(*piece);
  }
  std::vector<std::string> words = plan->words;
  StageGenerator generator(std::move(*plan), ShapeLibrary(std::move(*sprites), std::move(words)),
                           std::move(pieces));
  std::string fault = generator.CheckPlan();
  if (!fault.empty()) {
    if (error) *error = fault;
    return std::nullopt;
  }
  return generator;
}

}  // namespace stagetools
