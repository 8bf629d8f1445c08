#pragma once

// The figures boards are drawn from: letters, symmetric figures, rings,
// waves, tilings, small pictures read from shapes.txt and mirrored
// creatures. A figure is a mask of cells, each 0 (empty) or a layer 1..3
// that the colouring tells apart (body, outline, eyes, ...).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/stages/Rng.h"

namespace stagetools {

class Mask {
 public:
  Mask() = default;
  Mask(int w, int h) : w_(w), h_(h), cells_(static_cast<size_t>(w * h), 0) {}

  int Width() const { return w_; }
  int Height() const { return h_; }
  // 0 outside the mask.
  int At(int x, int y) const {
    return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0 : cells_[static_cast<size_t>(y * w_ + x)];
  }
  void Set(int x, int y, int layer) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_)
      cells_[static_cast<size_t>(y * w_ + x)] = static_cast<uint8_t>(layer);
  }
  int Count() const;
  bool Empty() const { return Count() == 0; }
  // Without empty rows and columns around it.
  Mask Trimmed() const;
  Mask Mirrored() const;
  bool Symmetric() const;
  // Cells of the mask with an empty neighbour (or the mask's edge) take
  // `layer`; the others keep theirs.
  Mask Outlined(int layer) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> cells_;
};

struct Drawing {
  Mask mask;
  std::string label;  // what was drawn, for the generator's listing ("heart", "letters GO")
};

struct Sprite {
  std::string name;
  Mask mask;
};

// Reads shapes.txt: "shape NAME" and then rows of '.', '#' (layer 1),
// 'o' (layer 2) and 'x' (layer 3); a blank line ends a shape, and lines
// starting with "# " are comments.
std::optional<std::vector<Sprite>> ParseSprites(const std::string& text, const std::string& name,
                                                std::string* error);

class ShapeLibrary {
 public:
  ShapeLibrary(std::vector<Sprite> sprites, std::vector<std::string> words)
      : sprites_(std::move(sprites)), words_(std::move(words)) {}

  static bool KnownFamily(const std::string& family);
  // One figure of a family that fits in maxW x maxH cells; empty when the
  // family has nothing that small. `theme` picks what is drawn (which word,
  // figure or picture), `rng` how big and how it is filled.
  Drawing Draw(const std::string& family, int theme, Rng& rng, int maxW, int maxH) const;

  const std::vector<Sprite>& Sprites() const { return sprites_; }

 private:
  Drawing Letters(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Figure(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Ring(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Wave(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Tiling(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Picture(int theme, Rng& rng, int maxW, int maxH) const;
  Drawing Creature(int theme, Rng& rng, int maxW, int maxH) const;

  std::vector<Sprite> sprites_;
  std::vector<std::string> words_;
};

// The glyph of a letter or digit in the 3 x 5 or 5 x 7 font; empty when the
// font has none.
Mask Glyph(char c, bool large);

}  // namespace stagetools
