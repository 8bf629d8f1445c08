#pragma once

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

// Templates of the obstacles, the boss and the pickup flight, drawn with the
// game's art under content/art. Every board object's reference point is the
// top-left corner of its first cell.

// A plain block that slides along its track (MoveBlockObstacle).
engine::Template MakeMoveBlockTemplate();
// The 1 x 2 obstacles: the object is the upper cell, its child "Lower" the
// hit area of the lower cell; the picture (child "Body") covers both.
engine::Template MakeLightTemplate();
engine::Template MakeRelicTemplate();
engine::Template MakeSpawnerTemplate();
// A 56 x 56 mob with its body animation (trigger "Summon" pops it in).
engine::Template MakeMobTemplate();
// The 3 x 6 cell boss: skeleton in the child "Spine" (idle, summon, death
// with their events), health bar above it, own animator for "Death".
engine::Template MakeBossTemplate();
// The icon that flies to the header (MissionItemRooting).
engine::Template MakeMissionRootingTemplate();
// The character of the stage screen (CharacterSpine on the root, skeleton
// in the child "Spine").
engine::Template MakeCharacterTemplate();

// Puts the character under `parent` with its feet at `feet` (parent units)
// at `scale`, cued by the stage (CharacterStageCues).
engine::Object* CreateStageCharacter(engine::World& world, engine::Object* parent, engine::Vec2 feet,
                                     float scale);

}  // namespace game
