/*
 * Fills the sprite manager's table with the obstacle pictures. FillObstacleSprites goes through
 * SetPictures, which finds or creates a kind's entry with EntryOf and replaces its colours, so a
 * second run adds no duplicates. A picture list is ordered by hit points, starting with 1.
 */
#include "game/stage/ObstacleSprites.h"

#include <string>
#include <vector>

#include "game/stage/SpriteManager.h"

namespace game {
namespace {

GameBlockSprite& EntryOf(SpriteManager& sprites, EID eID) {
  // Only the first entry of a kind is ever looked at.
  for (GameBlockSprite& sprite : sprites.blockSprites)
    if (sprite.eID == eID) return sprite;
  GameBlockSprite sprite;
  sprite.eID = eID;
  sprite.MissionSprite = "art/missions/mission_" + std::to_string(static_cast<int>(eID)) + ".svg";
  sprites.blockSprites.push_back(sprite);
  // Use the reference at once, since a later addition may move the entries.
  return sprites.blockSprites.back();
}

void SetPictures(SpriteManager& sprites, EID eID, std::vector<std::string> hp) {
  GameBlockSprite& entry = EntryOf(sprites, eID);
  entry.colors.clear();
  entry.colors.push_back({EColor::RED, std::move(hp)});
}

}  // namespace

void FillObstacleSprites(SpriteManager& sprites) {
  SetPictures(sprites, EID::RELIC, {"art/obstacles/relic.svg"});
  SetPictures(sprites, EID::LIGHT, {"art/obstacles/lamp_on.svg", "art/obstacles/lamp_off.svg"});
  SetPictures(sprites, EID::SPAWNER, {"art/obstacles/spawner.svg"});
  SetPictures(sprites, EID::BOSS, {"art/missions/mission_6.svg"});
  SetPictures(sprites, EID::MOB, {"art/obstacles/mob.svg"});
}

}  // namespace game
