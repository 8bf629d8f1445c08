#pragma once

// Hand-made boards ("set pieces"), each in its own text file under pieces/:
//
//   title Rocket
//   size 1
//   legend
//   r block 1 red
//   = barricade
//   m moving x 3 2 fwd 2 blue    (axis, track length, start cell, first move, hit points, colour)
//   - track
//   L lamp off
//   T relic
//   S spawner
//   B boss 20
//   + covered
//   grid
//   ....r....
//
// '.' is an empty cell. A big object's letter marks its top-left cell and
// its other cells are drawn with the covered letter; a moving block's letter
// marks its starting cell and the rest of its track is drawn with the track
// letter. Lines starting with '#' are comments (so '#' is not a legend letter).

#include <optional>
#include <string>

#include "tools/stages/StageBoard.h"

namespace stagetools {

struct SetPiece {
  std::string name;
  std::string title;
  StageBoard board{1};
};

std::optional<SetPiece> ParseSetPiece(const std::string& text, const std::string& name, std::string* error);

// The colour of a name ("red", "lightblue", ...); 0 when unknown.
int ColorByName(const std::string& name);

// The board flipped left to right: tracks and first moves follow.
StageBoard Mirrored(const StageBoard& board);
// Every breakable block gains `hpAdd` hit points, up to the most a block shows.
StageBoard Hardened(const StageBoard& board, int hpAdd);

// A text picture of a stage file: hit points 1-4 for blocks, '=' barricade,
// 'm' a moving block ('-' and ':' its track), 'T' relic, 'L' lamp, 'S'
// spawner, 'B' boss ('+' their other cells).
std::string BoardPicture(const game::MapData& data);

}  // namespace stagetools
