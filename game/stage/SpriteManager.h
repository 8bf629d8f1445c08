#pragma once

#include <string>
#include <vector>

#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace game {

// Pictures are content-relative paths; an empty path is no picture.

// Pictures of one colour, entry k for k + 1 remaining hit points.
struct HpColorMatrix {
  EColor color = EColor::NONE;
  std::vector<std::string> hp;
};

// Pictures of one kind, colour entry k for colour value k + 1.
struct GameBlockSprite {
  EID eID = EID::NONE;
  std::vector<HpColorMatrix> colors;
  std::string MissionSprite;  // the kind's icon in the mission header
};

struct DropItemSprite {
  EDropItem eItem = EDropItem::NONE;
  std::string itemSprite;
};

// Supplies the pictures of blocks, mission icons, drop items and lives.
class SpriteManager : public Singleton<SpriteManager> {
 public:
  std::vector<GameBlockSprite> blockSprites;
  std::vector<DropItemSprite> dropItemSprites;
  std::string lifeSprite;

  // Null when HP or color is below 1 or the kind has no such picture. Only
  // the first entry of a kind is looked at.
  const std::string* GetSpriteOrNull(EID eID, int HP, int color) const;
  const std::string* GetMissionSpriteOrNull(EID eID) const;
  int GetColorsCount(EID eID) const;
  // The most hit-point pictures of any colour of the kind; a barricade
  // colour counts as at least 14, so the editor offers every choice.
  int GetHpCount(EID eID) const;
  const std::string* GetDropItemSprite(EDropItem eitem) const;
  const std::string& GetLife() const { return lifeSprite; }

 private:
  const GameBlockSprite* FirstOf(EID eID) const;
};

// Fills the tables with the game's standard art under content/art: block
// pictures art/blocks/normal_<colour>_<hp>.svg and move_<colour>_<hp>.svg
// for the 13 colours and 1..4 hit points, art/blocks/barricade.svg for the
// barricade colour, mission icons art/missions/mission_<kind>.svg for kinds
// 1..7 and art/life.svg.
void FillStandardSprites(SpriteManager& sprites);

// File-name word of a colour ("red" ... "black"); empty for others.
const char* ColorArtName(EColor color);

}  // namespace game
