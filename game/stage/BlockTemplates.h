#pragma once

#include <string>

#include "engine/core/Template.h"

namespace game {

class BlockContainer;

// Cell size of the board in canvas units.
constexpr float kCellWidth = 84.0f;
constexpr float kCellHeight = 42.0f;

// A plain block: an 84 x 42 object whose reference point is its top-left
// corner, with its picture, an 84 x 42 box collider, the child
// "ImageCenter" at its middle and a GameBlock.
engine::Template MakeBlockTemplate(const std::string& name);

// One board column: an object with a BlockCreater, reference point at its
// top-left corner.
engine::Template MakeColumnTemplate();

// Registers the templates of every board object kind (plain and moving
// blocks, relic, lamp, spawner, boss, mob) and of the picture that flies
// to the stage header.
void FillStandardBlocks(BlockContainer& container);

}  // namespace game
