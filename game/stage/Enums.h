#pragma once

namespace game {

// Kind of a board object. The values are stored in stage files.
enum class EID {
  NONE = 0,
  NORMAL = 1,
  MOVE = 2,
  RELIC = 3,
  LIGHT = 4,
  SPAWNER = 5,
  BOSS = 6,
  MOB = 7,
  LAST = 8
};

// Block colour. BARRICADE marks an unbreakable block.
enum class EColor {
  NONE = 0,
  RED = 1,
  ORANGE = 2,
  YELLO = 3,
  LIGHTGREEN = 4,
  GREEN = 5,
  LIGHTBLUE = 6,
  BLUE = 7,
  PUBBLE = 8,
  SKIN = 9,
  LIGHTBROWN = 10,
  BROWN = 11,
  GREY = 12,
  BLACK = 13,
  BARRICADE = 14,
  LAST = 15
};

// Hit-point choices of the editor; NOBREAK is the "HP X" choice.
enum class EHP { NONE = 0, ONE = 1, TWO = 2, THREE = 3, FOUR = 4, NOBREAK = 5, LAST = 6 };

// Board size, columns x rows.
enum class EMapSize {
  NONE = 0,
  NINE_THIRTEEN = 1,
  TEN_FOURTEEN = 2,
  ELEVEN_SIXTEEN = 3,
  TWELVE_SEVENTEEN = 4,
  THIRTEEN_NINETEEN = 5,
  LAST = 6
};

// Axis of a moving block's track.
enum class EMoveVector { NONE = 0, X = 1, Y = 2, LAST = 3 };

// Stored use-items and boosters; NONE means coins in reward lists.
enum class EUseItem {
  NONE = 0,
  BIGBALL = 1,
  FIREBALL = 2,
  LIGHTNINGBALL = 3,
  MISSILE = 4,
  BOOSTER_LONGBAR = 5,
  BOOSTER_LIFE = 6,
  BOOSTER_THREEBALL = 7,
  LAST = 8
};

// Falling drop items; also the reinforceable items.
enum class EDropItem {
  NONE = 0,
  BIGBALL = 1,
  FIREBALL = 2,
  LIGHTNINGBALL = 3,
  MISSILE = 4,
  THREEBALL = 5,
  LONGBAR = 6,
  SHORTBAR = 7,
  FESTBALL = 8,
  SLOWBALL = 9,
  MAGNET = 10,
  LIFE = 11,
  LASER = 12,
  SHIELD = 13,
  LAST = 14
};

// Paddle length state.
enum class ELongItem { NONE = 0, LONG = 1, SHORT = 2, LAST = 3 };

// Ball speed modifier: SLOW x0.8, FEST x1.2.
enum class ESpeedItem { NONE = 0, SLOW = 1, FEST = 2, LAST = 3 };

// States of the stage screen's character.
enum class ECharacterAnimation { IDLE = 0, DEATH = 1, CONTINUE = 2, MISSION_CLEAR = 3, MISSION_FAIL = 4 };

}  // namespace game
