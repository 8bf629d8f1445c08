/*
 * Checks how a picture is found from block kind, hit points and colour, and that the standard set
 * names real files. The lookup tests use a small hand-made table in which one kind appears twice,
 * to show that the first entry decides. The standard test fills the table with the game's own
 * names, samples some of them, then walks the whole table against the content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/stage/SpriteManager.h"

namespace game {
namespace {

void FillTestSprites(SpriteManager& sprites) {
  GameBlockSprite normal;
  normal.eID = EID::NORMAL;
  normal.colors = {{EColor::RED, {"red1", "red2", "red3"}}, {EColor::ORANGE, {"orange1"}}};
  normal.MissionSprite = "normalIcon";
  // A later entry of the same kind is never looked at.
  GameBlockSprite shadow;
  // The shadow entry has five red pictures where the first has three, so an answer taken from it
  // would show up at hit points 4 or in the hit point count.
  shadow.eID = EID::NORMAL;
  shadow.colors = {{EColor::RED, {"other1", "other2", "other3", "other4", "other5"}}};
  shadow.MissionSprite = "otherIcon";
  // Relic gets no mission picture, which the icon lookup must report as null.
  GameBlockSprite relic;
  relic.eID = EID::RELIC;
  relic.colors = {{EColor::RED, {"relic1", ""}}};
  sprites.blockSprites = {normal, shadow, relic};
  sprites.dropItemSprites = {{EDropItem::MAGNET, "magnet"}};
}

// Hit points and colour both count from 1: (3, 1) gives the third red picture, and (1, 2) the
// first orange one. Zero, negative and too large values give null instead of reading outside the
// lists, and so does a kind with no entry.
TEST(SpriteManagerLookup, GetSpriteOrNullEdges) {
  SpriteManager sprites;
  FillTestSprites(sprites);
  struct Case {
    EID id;
    int hp, color;
    const char* expected;  // null: no picture
  } cases[] = {
      {EID::NORMAL, 1, 1, "red1"},  {EID::NORMAL, 3, 1, "red3"},  {EID::NORMAL, 1, 2, "orange1"},
      {EID::NORMAL, 0, 1, nullptr}, {EID::NORMAL, 1, 0, nullptr}, {EID::NORMAL, -1, 1, nullptr},
      {EID::NORMAL, 4, 1, nullptr}, {EID::NORMAL, 2, 2, nullptr}, {EID::NORMAL, 1, 3, nullptr},
      {EID::MOVE, 1, 1, nullptr},   {EID::RELIC, 1, 1, "relic1"}, {EID::RELIC, 2, 1, nullptr},
  };
  for (const Case& c : cases) {
    const std::string* picture = sprites.GetSpriteOrNull(c.id, c.hp, c.color);
    if (!c.expected) {
      EXPECT_EQ(picture, nullptr) << static_cast<int>(c.id) << " hp " << c.hp << " colour " << c.color;
    } else {
      ASSERT_NE(picture, nullptr) << static_cast<int>(c.id) << " hp " << c.hp << " colour " << c.color;
      EXPECT_EQ(*picture, c.expected);
    }
  }
}

TEST(SpriteManagerLookup, CountsAndIconsComeFromTheFirstEntryOfAKind) {
  SpriteManager sprites;
  FillTestSprites(sprites);
  EXPECT_EQ(*sprites.GetMissionSpriteOrNull(EID::NORMAL), "normalIcon");
  EXPECT_EQ(sprites.GetMissionSpriteOrNull(EID::RELIC), nullptr);  // no icon set
  EXPECT_EQ(sprites.GetMissionSpriteOrNull(EID::BOSS), nullptr);
  // Two colours and three hit points are the first entry's figures. The shadow would give one and
  // five.
  EXPECT_EQ(sprites.GetColorsCount(EID::NORMAL), 2);
  EXPECT_EQ(sprites.GetColorsCount(EID::BOSS), 0);
  EXPECT_EQ(sprites.GetHpCount(EID::NORMAL), 3);
  EXPECT_EQ(sprites.GetHpCount(EID::BOSS), 0);
  EXPECT_EQ(*sprites.GetDropItemSprite(EDropItem::MAGNET), "magnet");
  EXPECT_EQ(sprites.GetDropItemSprite(EDropItem::LASER), nullptr);
}

TEST(SpriteManagerLookup, ABarricadeColourCountsAsFourteenHitPoints) {
  SpriteManager sprites;
  FillTestSprites(sprites);
  // The added colour has a single picture, yet the count jumps from 3 to 14, so it does not come
  // from the length of a picture list here.
  sprites.blockSprites[0].colors.push_back({EColor::BARRICADE, {"barricade"}});
  EXPECT_EQ(sprites.GetHpCount(EID::NORMAL), 14);
}

TEST(StandardSprites, UseTheArtFilesOfTheGame) {
  SpriteManager sprites;
  FillStandardSprites(sprites);
  // The enumerators' spelling does not carry over to the file names: YELLO leads to yellow and
  // PUBBLE to purple. Both kinds share one barricade picture.
  struct Case {
    EID id;
    EColor color;
    int hp;
    const char* expected;
  } cases[] = {
      {EID::NORMAL, EColor::RED, 3, "art/blocks/normal_red_3.svg"},
      {EID::NORMAL, EColor::YELLO, 1, "art/blocks/normal_yellow_1.svg"},
      {EID::NORMAL, EColor::PUBBLE, 4, "art/blocks/normal_purple_4.svg"},
      {EID::NORMAL, EColor::BLACK, 2, "art/blocks/normal_black_2.svg"},
      {EID::MOVE, EColor::LIGHTBROWN, 2, "art/blocks/move_lightbrown_2.svg"},
      {EID::NORMAL, EColor::BARRICADE, 1, "art/blocks/barricade.svg"},
      {EID::MOVE, EColor::BARRICADE, 1, "art/blocks/barricade.svg"},
  };
  for (const Case& c : cases) {
    const std::string* picture = sprites.GetSpriteOrNull(c.id, c.hp, static_cast<int>(c.color));
    ASSERT_NE(picture, nullptr) << c.expected;
    EXPECT_EQ(*picture, c.expected);
  }
  // Ordinary colours stop at four hit points and the barricade at one.
  EXPECT_EQ(sprites.GetSpriteOrNull(EID::NORMAL, 5, 1), nullptr);
  EXPECT_EQ(sprites.GetSpriteOrNull(EID::NORMAL, 2, static_cast<int>(EColor::BARRICADE)), nullptr);
  EXPECT_EQ(*sprites.GetMissionSpriteOrNull(EID::LIGHT), "art/missions/mission_4.svg");
  EXPECT_EQ(*sprites.GetMissionSpriteOrNull(EID::MOB), "art/missions/mission_7.svg");
  EXPECT_EQ(sprites.GetLife(), "art/life.svg");

  // Every picture named exists in the game's content folder.
  const std::filesystem::path content = PADDLENOVA_SOURCE_CONTENT_DIR;
  std::vector<std::string> pictures{sprites.lifeSprite};
  for (const GameBlockSprite& kind : sprites.blockSprites) {
    pictures.push_back(kind.MissionSprite);
    for (const HpColorMatrix& colour : kind.colors)
      pictures.insert(pictures.end(), colour.hp.begin(), colour.hp.end());
  }
  // That is the life picture, seven mission icons, and for each of two kinds 13 colours with 4
  // pictures plus one barricade: 1 + 7 + 2 * 53 = 114. Fixing the total keeps the file check from
  // passing on a table that was filled only in part.
  EXPECT_EQ(pictures.size(), 1u + 7u + 2u * (13u * 4u + 1u));
  for (const std::string& picture : pictures)
    EXPECT_TRUE(std::filesystem::exists(content / picture)) << picture;
}

}  // namespace
}  // namespace game
