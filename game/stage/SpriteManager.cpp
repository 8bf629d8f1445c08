/*
 * Looks up picture paths in tables that FillStandardSprites fills. Every block lookup goes through
 * FirstOf to find the kind, then indexes by colour and hit points, so the order of the entries
 * carries meaning. Lookups of a single picture return pointers into the tables, which refilling or
 * changing those tables can leave dangling.
 */
#include "game/stage/SpriteManager.h"

#include <algorithm>

namespace game {

const GameBlockSprite* SpriteManager::FirstOf(EID eID) const {
  for (const GameBlockSprite& sprite : blockSprites)
    if (sprite.eID == eID) return &sprite;
  return nullptr;
}

const std::string* SpriteManager::GetSpriteOrNull(EID eID, int HP, int color) const {
  // Keeps the subtractions below from going negative, which the cast to size_t would turn into a
  // huge index.
  if (HP < 1 || color < 1) return nullptr;
  const GameBlockSprite* sprite = FirstOf(eID);
  // The colour is used as an index; the entry's own color field is not compared. HP 3 with colour
  // 2 reads colors[1].hp[2].
  if (!sprite || static_cast<size_t>(color - 1) >= sprite->colors.size()) return nullptr;
  const std::vector<std::string>& pictures = sprite->colors[color - 1].hp;
  if (static_cast<size_t>(HP - 1) >= pictures.size()) return nullptr;
  const std::string& picture = pictures[HP - 1];
  return picture.empty() ? nullptr : &picture;
}

const std::string* SpriteManager::GetMissionSpriteOrNull(EID eID) const {
  const GameBlockSprite* sprite = FirstOf(eID);
  return sprite && !sprite->MissionSprite.empty() ? &sprite->MissionSprite : nullptr;
}

int SpriteManager::GetColorsCount(EID eID) const {
  const GameBlockSprite* sprite = FirstOf(eID);
  return sprite ? static_cast<int>(sprite->colors.size()) : 0;
}

int SpriteManager::GetHpCount(EID eID) const {
  const GameBlockSprite* sprite = FirstOf(eID);
  if (!sprite) return 0;
  int most = 0;
  for (const HpColorMatrix& entry : sprite->colors) {
    // A barricade entry may hold a single picture and still raises the result to 14, so the count
    // can exceed the pictures that GetSpriteOrNull finds.
    if (entry.color == EColor::BARRICADE) most = std::max(most, 14);
    most = std::max(most, static_cast<int>(entry.hp.size()));
  }
  return most;
}

const std::string* SpriteManager::GetDropItemSprite(EDropItem eitem) const {
  for (const DropItemSprite& sprite : dropItemSprites)
    if (sprite.eItem == eitem) return sprite.itemSprite.empty() ? nullptr : &sprite.itemSprite;
  return nullptr;
}

const char* ColorArtName(EColor color) {
  // The words follow the art's file names, not the enum's spelling: YELLO gives "yellow" and
  // PUBBLE gives "purple".
  switch (color) {
    case EColor::RED:
      return "red";
    case EColor::ORANGE:
      return "orange";
    case EColor::YELLO:
      return "yellow";
    case EColor::LIGHTGREEN:
      return "lightgreen";
    case EColor::GREEN:
      return "green";
    case EColor::LIGHTBLUE:
      return "lightblue";
    case EColor::BLUE:
      return "blue";
    case EColor::PUBBLE:
      return "purple";
    case EColor::SKIN:
      return "skin";
    case EColor::LIGHTBROWN:
      return "lightbrown";
    case EColor::BROWN:
      return "brown";
    case EColor::GREY:
      return "grey";
    case EColor::BLACK:
      return "black";
    default:
      return "";
  }
}

namespace {

GameBlockSprite BlockPictures(EID eID, const std::string& prefix) {
  GameBlockSprite sprite;
  sprite.eID = eID;
  // Entries must be added in enum order without gaps, because GetSpriteOrNull finds a colour by
  // its position in the list.
  for (int c = static_cast<int>(EColor::RED); c <= static_cast<int>(EColor::BLACK); ++c) {
    HpColorMatrix entry;
    entry.color = static_cast<EColor>(c);
    for (int hp = 1; hp <= 4; ++hp)
      entry.hp.push_back("art/blocks/" + prefix + "_" + ColorArtName(entry.color) + "_" + std::to_string(hp) +
                         ".svg");
    sprite.colors.push_back(entry);
  }
  // Appended after the coloured entries and holding one picture only, so a lookup in this entry
  // with HP 2 or more returns null.
  sprite.colors.push_back({EColor::BARRICADE, {"art/blocks/barricade.svg"}});
  return sprite;
}

}  // namespace

void FillStandardSprites(SpriteManager& sprites) {
  // Makes a repeated call replace the block entries; otherwise FirstOf would keep finding the old
  // ones. The drop item table is left as it is.
  sprites.blockSprites.clear();
  sprites.blockSprites.push_back(BlockPictures(EID::NORMAL, "normal"));
  sprites.blockSprites.push_back(BlockPictures(EID::MOVE, "move"));
  // These kinds get no colour entries, only a mission icon: GetSpriteOrNull returns null for them
  // and GetColorsCount returns 0.
  for (int kind = static_cast<int>(EID::RELIC); kind <= static_cast<int>(EID::MOB); ++kind) {
    GameBlockSprite sprite;
    sprite.eID = static_cast<EID>(kind);
    sprites.blockSprites.push_back(sprite);
  }
  // Runs once all the kinds are in the list, so the coloured ones get their icon here as well. The
  // number in the path is the kind's enum value.
  for (GameBlockSprite& sprite : sprites.blockSprites)
    sprite.MissionSprite = "art/missions/mission_" + std::to_string(static_cast<int>(sprite.eID)) + ".svg";
  sprites.lifeSprite = "art/life.svg";
}

}  // namespace game
