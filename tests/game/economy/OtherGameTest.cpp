/*
 * Checks the table of other games kept in OtherGameSettings::Addresses and the functions that read
 * it: OtherGames for the whole list, FindOtherGame for one record and OtherGameName for the
 * picture name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/economy/OtherGame.h"

namespace game {
namespace {

TEST(OtherGameTest, TheSettingsListTheNineGamesInOrderUnderTheirPictureNames) {
  std::vector<std::string> names;
  for (const OtherGame& g : OtherGames()) names.push_back(OtherGameName(g.gameID));
  EXPECT_EQ(names, (std::vector<std::string>{"LANTERN", "PEBBLE", "ORCHID", "TUNDRA", "MEADOW", "COMET", "HARBOR",
                                             "CASCADE", "SAFFRON"}));
  // The two marker values and a number outside the enum must all give the fallback name, not a
  // null pointer or a read past the names.
  for (EOtherGames none : {EOtherGames::NONE, EOtherGames::LAST, static_cast<EOtherGames>(-1)})
    EXPECT_STREQ(OtherGameName(none), "NONE");
}

TEST(OtherGameTest, EveryGameHasTwoDistinctSecureStoreAddresses) {
  std::vector<OtherGame> games = OtherGames();
  ASSERT_EQ(games.size(), 9u);
  std::set<std::string> seen;
  for (const OtherGame& g : games) {
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the address begins with the prefix.
    EXPECT_EQ(g.address_aos.rfind("https://", 0), 0u) << g.address_aos;
    EXPECT_EQ(g.address_ios.rfind("https://", 0), 0u) << g.address_ios;
    EXPECT_NE(g.address_aos, g.address_ios);
    EXPECT_EQ(g.Address(true), g.address_aos);
    EXPECT_EQ(g.Address(false), g.address_ios);
    EXPECT_TRUE(seen.insert(g.address_aos).second) << "two games share " << g.address_aos;
  }
}

TEST(OtherGameTest, TheAddressesAreSettings) {
  // The setting is shared by the whole test program, so it is put back at the end. The checks
  // between are EXPECTs, which do not leave the test early on failure.
  const auto saved = OtherGameSettings::Addresses;
  OtherGameSettings::Addresses = {{EOtherGames::COMET, "https://a.example/comet", "https://i.example/comet"}};
  EXPECT_EQ(FindOtherGame(EOtherGames::COMET).address_aos, "https://a.example/comet");
  EXPECT_EQ(FindOtherGame(EOtherGames::LANTERN).gameID, EOtherGames::NONE) << "not in the settings";
  EXPECT_EQ(OtherGames().size(), 1u);
  OtherGameSettings::Addresses = saved;
}

TEST(OtherGameTest, NoGameGivesAnEmptyRecord) {
  for (EOtherGames id : {EOtherGames::NONE, EOtherGames::LAST, static_cast<EOtherGames>(42)}) {
    OtherGame g = FindOtherGame(id);
    EXPECT_EQ(g.gameID, EOtherGames::NONE);
    EXPECT_TRUE(g.address_aos.empty());
    EXPECT_TRUE(g.address_ios.empty());
  }
}

}  // namespace
}  // namespace game
