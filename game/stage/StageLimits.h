#pragma once

// What a stage file may hold. The game's reader refuses a file beyond these
// before it builds anything, and the stage checker holds every packaged file
// to the same numbers (and to stricter rules of its own), so a file that the
// checker passes always loads.

#include <cstddef>

#include "game/stage/Enums.h"

namespace game::stage_limits {

// The editor's files are about a kilobyte; this leaves room for hand-made
// ones with white space, and keeps a hostile file from costing much.
constexpr std::size_t kMaxFileBytes = 256 * 1024;

// The mission slots of the stage header.
constexpr int kMissionSlots = 3;
// The count of a mission entry (kind * 1000 + count).
constexpr int kMaxMissionCount = 999;

// Hit points of a placed object: the editor's choices one to four (an
// unbreakable barricade has 1).
constexpr int kMinHp = 1;
constexpr int kMaxHp = 4;
// A boss's own hit points.
constexpr int kMinBossHp = 1;
constexpr int kMaxBossHp = 999;

// The kinds that a mission can count; moving blocks count as NORMAL and
// spawners make MOB.
constexpr bool IsMissionKind(int kind) {
  return kind == static_cast<int>(EID::NORMAL) || kind == static_cast<int>(EID::RELIC) ||
         kind == static_cast<int>(EID::LIGHT) || kind == static_cast<int>(EID::BOSS) ||
         kind == static_cast<int>(EID::MOB);
}

}  // namespace game::stage_limits
