/*
 * Draws patterns as small masks whose cells hold a layer number, 0 for empty and 1 to 3 for
 * filled. ShapeLibrary::Draw picks one method by family name and trims its result; the theme
 * selects a word, kind or sprite, while the Rng settles sizes and options. All draws come from the
 * one stream passed in, so adding, removing or reordering an rng call changes what follows for the
 * same seed. Shapes are tested in integer arithmetic, with fractions multiplied out. ParseSprites
 * reads text art into sprites, the form the picture family draws from.
 */
#include "tools/stages/Shapes.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace stagetools {
namespace {

// 3 x 5 glyphs, rows top to bottom.
struct SmallGlyph {
  char c;
  const char* rows[5];
};
// Unlike the large font, this one also has digits and '!'. FromRows takes the width from a glyph's
// first row, so its rows must be equally long.
const SmallGlyph kSmall[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}},
};

// 5 x 7 glyphs.
struct LargeGlyph {
  char c;
  const char* rows[7];
};
// Capital letters only; a word with a digit or '!' can therefore be drawn in the small font alone.
const LargeGlyph kLarge[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
};

// sin(2 pi k / 16) x 100.
const int kSine[16] = {0, 38, 71, 92, 100, 92, 71, 38, 0, -38, -71, -92, -100, -92, -71, -38};

// A five-pointed star, x and y times 1000, y up.
const int kStar[10][2] = {{0, 1000}, {-225, 309}, {-951, 309}, {-363, -118}, {-588, -809},
                          {0, -382}, {588, -809}, {363, -118}, {951, 309},   {225, 309}};

// Even-odd test: counts the edges crossed by a ray going right from the point, and an odd count
// means inside. Comparing with > on both ends counts a corner at exactly y once, and skips level
// edges, so yj - yi is never 0 below.
bool InPolygon(long long x, long long y, const int (*v)[2], int n) {
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    long long xi = v[i][0], yi = v[i][1], xj = v[j][0], yj = v[j][1];
    if ((yi > y) != (yj > y)) {
      // x < xi + (y - yi) * (xj - xi) / (yj - yi), without dividing.
      long long lhs = (x - xi) * (yj - yi), rhs = (y - yi) * (xj - xi);
      // Multiplying an inequality by a negative yj - yi turns it round, hence the two cases.
      if (yj - yi > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
    }
  }
  return inside;
}

// Cell centres on a w x h grid as integers: X in -(w-1)..(w-1) step 2, Y the same, y down.
struct Grid {
  // Coordinates are doubled so that centres stay whole numbers: width 5 gives -4, -2, 0, 2, 4 and
  // width 4 gives -3, -1, 1, 3. They never reach the width itself.
  int w, h;
  int X(int x) const { return 2 * x + 1 - w; }
  int Y(int y) const { return 2 * y + 1 - h; }
};

// A figure symmetric about its middle column: only the right half is asked.
template <typename Inside>
Mask Fill(int w, int h, Inside inside) {
  // The test receives the absolute X but a signed Y, negative in the upper half, so the result is
  // always left-right symmetric.
  Mask m(w, h);
  Grid g{w, h};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (inside(std::abs(g.X(x)), g.Y(y))) m.Set(x, y, 1);
  return m;
}

// The width comes from the first row, and the other rows must be at least as long, or the loop
// would read past their end.
Mask FromRows(const char* const* rows, int h) {
  int w = static_cast<int>(std::string(rows[0]).size());
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows[y][x] == '#') m.Set(x, y, 1);
  return m;
}

// Empty source cells leave the target as it is. A layerOverride of 0 keeps the source layers.
void Paste(Mask& into, const Mask& from, int ox, int oy, int layerOverride = 0) {
  for (int y = 0; y < from.Height(); ++y)
    for (int x = 0; x < from.Width(); ++x)
      if (int v = from.At(x, y)) into.Set(ox + x, oy + y, layerOverride ? layerOverride : v);
}

// Removes cells with no 4-neighbour in the mask (lone blocks look like noise).
Mask WithoutLoners(const Mask& m) {
  // Neighbours are looked up in the input while removals go to the copy, so one removal can't set
  // off another. Diagonal contact doesn't count: a checkerboard would vanish completely.
  Mask out = m;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x)
      if (m.At(x, y) && !m.At(x + 1, y) && !m.At(x - 1, y) && !m.At(x, y + 1) && !m.At(x, y - 1))
        out.Set(x, y, 0);
  return out;
}

}  // namespace

int Mask::Count() const {
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](uint8_t v) { return v != 0; }));
}

// Cuts the mask to the bounding box of its filled cells: cells (2,1) and (4,3) alone give a 3 x 3
// mask.
Mask Mask::Trimmed() const {
  int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (At(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // x1 is still -1 when no cell was filled.
  if (x1 < 0) return Mask();
  Mask m(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m.Set(x - x0, y - y0, At(x, y));
  return m;
}

Mask Mask::Mirrored() const {
  Mask m(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) m.Set(w_ - 1 - x, y, At(x, y));
  return m;
}

// Compares filled against empty and ignores which layer a cell has. The middle column of an odd
// width is its own mirror image, so half the width is enough.
bool Mask::Symmetric() const {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_ / 2; ++x)
      if ((At(x, y) != 0) != (At(w_ - 1 - x, y) != 0)) return false;
  return true;
}

// Gives the layer to filled cells with an empty neighbour above, below, left or right; the other
// cells keep theirs. It reads this mask and writes to the copy, so cells already changed don't
// affect the test.
Mask Mask::Outlined(int layer) const {
  Mask m = *this;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (At(x, y) && (!At(x + 1, y) || !At(x - 1, y) || !At(x, y + 1) || !At(x, y - 1))) m.Set(x, y, layer);
  return m;
}

// An unknown character gives an empty mask, which Letters uses to find out whether a word can be
// drawn. The match is exact, so lower-case letters have no glyph.
Mask Glyph(char c, bool large) {
  if (large) {
    for (const LargeGlyph& g : kLarge)
      if (g.c == c) return FromRows(g.rows, 7);
  } else {
    for (const SmallGlyph& g : kSmall)
      if (g.c == c) return FromRows(g.rows, 5);
  }
  return Mask();
}

// A shape is a "shape NAME" line followed by its rows, and it ends at a blank line, the next shape
// or the end of the text. The first error gives nullopt; text without shapes gives an empty list.
std::optional<std::vector<Sprite>> ParseSprites(const std::string& text, const std::string& name,
                                                std::string* error) {
  std::vector<Sprite> sprites;
  std::vector<std::string> rows;
  std::string current;
  int lineNumber = 0, startLine = 0;
  auto fail = [&](int line, const std::string& why) -> std::optional<std::vector<Sprite>> {
    if (error) *error = name + ":" + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  // Stores the open shape and clears it, so rows that follow need a new shape line. With no shape
  // open it does nothing, which makes repeated blank lines harmless. It returns false only for a
  // shape without rows, so a blank line directly after the name is an error.
  auto finish = [&]() -> bool {
    if (current.empty()) return true;
    if (rows.empty()) return false;
    Mask m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) {
        char ch = rows[y][x];
        m.Set(static_cast<int>(x), static_cast<int>(y), ch == '#' ? 1 : ch == 'o' ? 2 : ch == 'x' ? 3 : 0);
      }
    sprites.push_back({current, m});
    current.clear();
    rows.clear();
    return true;
  };
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // No valid row is lost here, because a row can't contain a space.
    if (line.rfind("# ", 0) == 0) continue;  // a comment ("#" alone is a row)
    if (line.rfind("shape ", 0) == 0) {
      // The complaint concerns the previous shape, so it points to that shape's own line.
      if (!finish()) return fail(startLine, "shape '" + current + "' has no rows");
      current = line.substr(6);
      startLine = lineNumber;
      if (current.empty() || current.find(' ') != std::string::npos)
        return fail(lineNumber, "a shape needs a one-word name");
      // The previous shape was stored just above, so a name repeated straight away is found too.
      for (const Sprite& s : sprites)
        if (s.name == current) return fail(lineNumber, "shape '" + current + "' is defined twice");
      continue;
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!finish()) return fail(startLine, "shape '" + current + "' has no rows");
      continue;
    }
    if (current.empty()) return fail(lineNumber, "rows before the first 'shape NAME' line");
    if (line.find_first_not_of(".#ox") != std::string::npos)
      return fail(lineNumber, "a row holds only '.', '#', 'o' and 'x'");
    // Equal lengths let finish size the mask from the first row.
    if (!rows.empty() && line.size() != rows[0].size())
      return fail(lineNumber, "rows of shape '" + current + "' differ in length");
    rows.push_back(line);
  }
  // The last shape may have no blank line after it to close it.
  if (!finish()) return fail(startLine, "shape '" + current + "' has no rows");
  return sprites;
}

// The list must match the names tested in Draw; a name known here but missing there would give an
// empty drawing.
bool ShapeLibrary::KnownFamily(const std::string& family) {
  static const char* const names[] = {"letters", "figure", "ring", "wave", "tiling", "picture", "creature"};
  return std::find(std::begin(names), std::end(names), family) != std::end(names);
}

Drawing ShapeLibrary::Draw(const std::string& family, int theme, Rng& rng, int maxW, int maxH) const {
  // Returns before any random number is used.
  if (maxW < 3 || maxH < 3) return {};
  Drawing d;
  if (family == "letters") d = Letters(theme, rng, maxW, maxH);
  if (family == "figure") d = Figure(theme, rng, maxW, maxH);
  if (family == "ring") d = Ring(theme, rng, maxW, maxH);
  if (family == "wave") d = Wave(theme, rng, maxW, maxH);
  if (family == "tiling") d = Tiling(theme, rng, maxW, maxH);
  if (family == "picture") d = Picture(theme, rng, maxW, maxH);
  if (family == "creature") d = Creature(theme, rng, maxW, maxH);
  // Families may leave empty margins, for instance where loners were removed; trimming makes the
  // mask's size the size of what is drawn.
  d.mask = d.mask.Trimmed();
  return d;
}

Drawing ShapeLibrary::Letters(int theme, Rng& rng, int maxW, int maxH) const {
  // Words that fit, in the large font when there is room for it.
  std::vector<std::pair<std::string, bool>> fits;
  for (const std::string& word : words_) {
    const int n = static_cast<int>(word.size());
    bool glyphs = std::all_of(word.begin(), word.end(), [](char c) { return !Glyph(c, false).Empty(); });
    if (!glyphs) continue;
    bool large = std::all_of(word.begin(), word.end(), [](char c) { return !Glyph(c, true).Empty(); });
    // Each large letter takes 5 columns plus a gap, less the last gap: two letters need 11
    // columns, or 7 in the small font. A word that fits in both fonts is listed twice, so the
    // theme can pick either.
    if (large && n * 6 - 1 <= maxW && maxH >= 7) fits.push_back({word, true});
    if (n * 4 - 1 <= maxW && maxH >= 5) fits.push_back({word, false});
  }
  if (fits.empty()) return {};
  auto [word, large] = fits[static_cast<size_t>(theme) % fits.size()];
  const int gw = large ? 5 : 3, gh = large ? 7 : 5, n = static_cast<int>(word.size());
  const int width = n * (gw + 1) - 1;
  // A bar under the word when there is room: it reads as a sign.
  const bool bar = maxH >= gh + 2 && rng.Chance(50);
  // The two extra rows are an empty one and the bar itself, at row gh + 1.
  Mask m(width, gh + (bar ? 2 : 0));
  for (int i = 0; i < n; ++i) Paste(m, Glyph(word[static_cast<size_t>(i)], large), i * (gw + 1), 0);
  if (bar)
    for (int x = 0; x < width; ++x) m.Set(x, gh + 1, 2);
  return {m, "letters " + word};
}

Drawing ShapeLibrary::Figure(int theme, Rng& rng, int maxW, int maxH) const {
  const int kind = theme % 9;
  // Keep the room's parity, so a symmetric figure sits exactly in the middle.
  const int w = std::max(std::min(maxW, 5), maxW - 2 * rng.Range(0, 2));
  // One draw after the other: the order of two draws in one expression is the compiler's.
  const int tenths = rng.Range(5, 9);
  const int extra = rng.Range(0, 2);
  // Height is 50 to 90 percent of the width plus up to 2, at least 5 unless the room is lower:
  // width 9 with tenths 7 and extra 1 gives 63 / 10 + 1 = 7.
  const int h = std::min(maxH, std::max(5, w * tenths / 10 + extra));
  // Drawn even for chevrons, which don't use it, so each figure takes the same four draws from the
  // stream.
  const bool hollow = rng.Chance(35);
  Mask m;
  std::string label;
  switch (kind) {
    case 0:
      label = "diamond";
      // This is |X| / w + |Y| / h <= 1 without the division. At 5 x 5 the rows are 1, 3, 5, 3 and
      // 1 cells wide.
      m = Fill(w, h, [&](int X, int Y) { return std::abs(X) * h + std::abs(Y) * w <= w * h; });
      break;
    case 1: {
      label = "heart";
      m = Fill(w, h, [&](int X, int Y) {
        // (u^2 + v^2 - 1)^3 <= u^2 v^3 with u, v in hundredths, v up.
        long long u = 125LL * X / w, v = -125LL * Y / h + 20;
        long long a = u * u + v * v - 10000;
        // With u and v in hundredths, the left side is scaled by 10^12 and u^2 v^3 by 10^10; the
        // factor 100 makes them equal. The values stay far below the limit of long long.
        return a * a * a <= 100LL * u * u * v * v * v;
      });
      break;
    }
    case 2: {
      label = "star";
      // The minus sign is needed because grid rows count downwards while the star's y points up.
      m = Fill(w, h,
               [&](int X, int Y) { return InPolygon(1050LL * X / w, -1050LL * Y / h - 60, kStar, 10); });
      break;
    }
    case 3: {
      label = "cross";
      // Measured in doubled coordinates: width 9 gives arm 2, which takes X = -2, 0 and 2, a bar
      // three columns wide. The crossbar takes the same share of the height.
      const int arm = std::max(1, w / 4);
      m = Fill(w, h, [&](int X, int Y) { return std::abs(X) <= arm || std::abs(Y) * w <= arm * h; });
      break;
    }
    case 4: {
      label = "hourglass";
      // The added w keeps the waist from shrinking to nothing: at 5 x 5 the rows are 5, 3, 1, 3
      // and 5 cells wide.
      m = Fill(w, h, [&](int X, int Y) { return std::abs(X) * h <= std::abs(Y) * w + w; });
      break;
    }
    case 5: {
      label = "pyramid";
      // Y + h + 1 runs from 2 in the top row to 2h in the bottom one, so the base fills the whole
      // width.
      m = Fill(w, h, [&](int X, int Y) { return std::abs(X) * 2 * h <= (Y + h + 1) * w; });
      break;
    }
    case 6: {
      label = "arrow";
      const int stem = std::max(1, w / 5);
      m = Fill(w, h, [&](int X, int Y) {
        // The head widens twice as fast as the pyramid, since it has only the upper half to reach
        // full width.
        if (Y < 0) return std::abs(X) * h <= (Y + h + 1) * w;
        return std::abs(X) <= stem;
      });
      break;
    }
    case 7: {
      label = "chevrons";
      // Bands two cells thick at least, so each holds together side by side.
      const int period = std::max(4, h / 3), thick = std::max(2, period / 2);
      m = Mask(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int t = y + std::min(x, w - 1 - x);  // constant along a '^' from the edges up to the middle
          // With period 4 and thickness 2, t = 0 and 1 are layer 1, 2 and 3 are empty, and 4 and 5
          // are layer 2.
          if (t % period < thick) m.Set(x, y, 1 + (t / period) % 2);
        }
      break;
    }
    default: {
      label = "octagon";
      // A diamond with limit 1.4 instead of 1, which only cuts the corners off the rectangle: at 9
      // x 9 each corner loses three cells.
      m = Fill(w, h, [&](int X, int Y) { return (std::abs(X) * h + std::abs(Y) * w) * 10 <= 14 * w * h; });
      break;
    }
  }
  m = WithoutLoners(m);
  if (kind == 7) return {m, label};  // the bands are their own colours
  // Small figures stay solid, as little would be left to hollow out. The border is marked as layer
  // 2 to find it, then copied alone as layer 1.
  if (hollow && m.Count() > 20) {
    Mask shell = m.Outlined(2);
    Mask hollowed(m.Width(), m.Height());
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 0; x < m.Width(); ++x)
        if (shell.At(x, y) == 2) hollowed.Set(x, y, 1);
    m = hollowed;
    label += " outline";
  } else {
    m = m.Outlined(2);
  }
  return {m, label};
}

Drawing ShapeLibrary::Ring(int theme, Rng& rng, int maxW, int maxH) const {
  const int kind = theme % 4;
  const int w = std::max(std::min(maxW, 5), maxW - 2 * rng.Range(0, 1));
  // Between 60 and 100 percent of the width: width 9 gives 5 to 9 rows, as far as the room allows.
  const int h = std::min(maxH, std::max(5, rng.Range(w * 6 / 10, w)));
  long long W = w, H = h;
  Mask m(w, h);
  Grid g{w, h};
  std::string label;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      long long X = g.X(x), Y = g.Y(y);
      // d / full in 0..1 is the squared distance from the centre, 1 on the ellipse.
      long long d = X * X * H * H + Y * Y * W * W, full = W * W * H * H;
      int layer = 0;
      switch (kind) {
        case 0:  // one thick ring
          label = "ring";
          // The hole is the inner 30 percent of the squared distance, and the layer changes at 62
          // percent.
          if (d <= full && d * 100 >= full * 30) layer = d * 100 >= full * 62 ? 1 : 2;
          break;
        case 1:  // rings inside rings
          label = "rings";
          if (d <= full) {
            long long band = d * 16 / full;  // 0..15
            // From the outside in: bands 11 and up are layer 1, 8 to 10 a gap, 5 to 7 layer 2, 1
            // to 4 a gap, and band 0 the centre.
            layer = (band >= 11) ? 1 : (band >= 5 && band < 8) ? 2 : (band < 1) ? 3 : 0;
          }
          break;
        case 2: {  // a square frame with a heart of blocks
          label = "frame";
          long long ax = std::abs(X) * h, ay = std::abs(Y) * w, edge = std::max(ax, ay);
          // At 9 x 9 the limit is 63 - 4 = 59: the outermost cells reach 8 * 9 = 72 and the next
          // only 54, so the frame is one cell thick. The core takes values up to 27, a 3 x 3
          // square.
          if (edge >= (W - 2) * H - H / 2)
            layer = 1;
          else if (edge <= W * H / 3)
            layer = 2;
          break;
        }
        default: {  // a target: ring and dot
          label = "target";
          if (d <= full && d * 100 >= full * 55)
            layer = 1;
          else if (d * 100 <= full * 12)
            layer = 3;
          break;
        }
      }
      m.Set(x, y, layer);
    }
  return {WithoutLoners(m), label};
}

Drawing ShapeLibrary::Wave(int theme, Rng& rng, int maxW, int maxH) const {
  const int w = maxW;
  const int bands = rng.Range(1, std::max(1, std::min(3, maxH / 4)));
  const int thickness = rng.Range(1, 2);
  const int amplitude = rng.Range(1, std::max(1, std::min(3, maxH / (2 * bands))));
  const int step = rng.Range(1, 3);
  const bool zigzag = theme % 5 < 2;
  // One band sweeps 2 * amplitude + thickness rows; the extra 1 keeps an empty row between
  // neighbouring bands.
  const int spacing = std::max(thickness + 2 * amplitude + 1, maxH / bands);
  const int h = std::min(maxH, spacing * (bands - 1) + 2 * amplitude + thickness);
  Mask m(w, h);
  // Keep the wave mirror-symmetric: column x and w-1-x share a phase.
  for (int x = 0; x < w; ++x) {
    int fold = std::min(x, w - 1 - x);
    int phase = (fold * step) % 16;
    // The zigzag climbs from -100 at phase 0 to 100 at phase 8 in steps of 25 and then falls
    // again, the same range as the sine table.
    int wave = zigzag ? (phase < 8 ? phase - 4 : 12 - phase) * 25 : kSine[phase];
    // Shifted by the amplitude so the offset runs from 0 to twice the amplitude: amplitude 2 with
    // wave 71 gives 2 + 142 / 100 = 3.
    int offset = amplitude + (amplitude * wave) / 100;
    for (int b = 0; b < bands; ++b)
      for (int t = 0; t < thickness; ++t) m.Set(x, b * spacing + offset + t, 1 + b % 2);
  }
  return {m, zigzag ? "zigzag" : "wave"};
}

Drawing ShapeLibrary::Tiling(int theme, Rng& rng, int maxW, int maxH) const {
  const int kind = theme % 6;
  const int w = maxW, h = std::max(3, std::min(maxH, rng.Range(maxH * 6 / 10, maxH)));
  Mask m(w, h);
  std::string label;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance to the nearer side edge. Patterns built on fold alone are mirror-symmetric; those
      // using x are laid out from the left.
      int fold = std::min(x, w - 1 - x);
      int layer = 0;
      switch (kind) {
        case 0:
          label = "checker";
          layer = (x + y) % 2 == 0 ? 1 + (y / 2) % 2 : 0;
          break;
        case 1:
          label = "bricks";
          // Bricks are three cells and a gap, and every second brick row is shifted by two: gaps
          // fall at columns 3 and 7, then at 1 and 5.
          layer = (y % 2 == 0) ? ((x + (y / 2) % 2 * 2) % 4 == 3 ? 0 : 1) : 0;
          if (y % 2 == 1 && fold % 4 == 0) layer = 2;
          break;
        case 2:
          label = "pillars";
          // Leaves out each column with fold % 3 == 1 and shortens the others by fold % 4 rows, so
          // the feet end at different heights.
          layer = (fold % 3 != 1 && y < h - fold % 4) ? 1 + fold % 2 : 0;
          break;
        case 3:
          label = "stripes";
          layer = ((fold + y) % 4 < 2) ? 1 + (y / 4) % 2 : 0;
          break;
        case 4:
          label = "lattice";
          layer = (y % 3 == 0) ? 1 : (fold % 3 == 0 ? 2 : 0);
          break;
        default:
          label = "stairs";
          // Each column holds three cells and starts one row lower than its outer neighbour, so
          // the steps go down towards the middle.
          layer = (y >= fold && y <= fold + 2) ? 1 + fold % 2 : 0;
          break;
      }
      m.Set(x, y, layer);
    }
  return {m, label};  // single blocks are the pattern here, not noise
}

Drawing ShapeLibrary::Picture(int theme, Rng& rng, int maxW, int maxH) const {
  std::vector<const Sprite*> fits;
  for (const Sprite& s : sprites_)
    if (s.mask.Width() <= maxW && s.mask.Height() <= maxH) fits.push_back(&s);
  if (fits.empty()) return {};
  // The theme indexes the sprites that fit, so the same theme can give another sprite when the
  // room changes.
  const Sprite& s = *fits[static_cast<size_t>(theme) % fits.size()];
  // Two of them, facing each other, when there is room for a pair.
  if (s.mask.Width() * 2 + 1 <= maxW && rng.Chance(60)) {
    // One empty column separates the two: a sprite 4 wide needs 9 columns.
    Mask pair(s.mask.Width() * 2 + 1, s.mask.Height());
    Paste(pair, s.mask, 0, 0);
    Paste(pair, s.mask.Mirrored(), s.mask.Width() + 1, 0);
    return {pair, s.name + " pair"};
  }
  return {s.mask, s.name};
}

Drawing ShapeLibrary::Creature(int, Rng& rng, int maxW, int maxH) const {
  // The room's parity, so it sits exactly in the middle.
  int width = std::min(maxW, rng.Range(7, 11));
  // With room for 9, a drawn width of 8 becomes 7, leaving one free column on each side.
  if ((maxW - width) % 2 != 0) width -= 1;
  const int h = std::min(maxH, rng.Range(5, 8));
  // Includes the middle column of an odd width: width 7 gives 4.
  const int half = (width + 1) / 2;
  Mask m(width, h);
  for (int tries = 0; tries < 8; ++tries) {
    m = Mask(width, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < half; ++x) {
        // Denser towards the middle, like a body.
        int chance = 30 + 45 * x / std::max(1, half - 1);
        // For a half of 4 columns the chances are 30, 45, 60 and 75 from the edge to the middle.
        if (rng.Chance(chance)) {
          m.Set(x, y, 1);
          m.Set(width - 1 - x, y, 1);
        }
      }
    m = WithoutLoners(m);
    // Counted after loners are gone, so it measures the final body: 7 x 6 needs 19 of 42 cells. If
    // no try gets there, the eighth is kept.
    if (m.Count() * 100 >= width * h * 45) break;
  }
  // Eyes: a pair of cells of their own colour in the upper half.
  const int ey = rng.Range(1, std::max(1, h / 2 - 1)), ex = rng.Range(1, std::max(1, half - 2));
  // Set after the loners are removed, so the eyes stay even where the body has no cell.
  m.Set(ex, ey, 3);
  m.Set(width - 1 - ex, ey, 3);
  return {m, "creature"};
}

}  // namespace stagetools
