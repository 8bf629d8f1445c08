#pragma once

#include <string>
#include <vector>

namespace game {

// The maker's other games, shown by the cross-promotion banner.
enum class EOtherGames {
  NONE = 0,
  LANTERN = 1,
  PEBBLE = 2,
  ORCHID = 3,
  TUNDRA = 4,
  MEADOW = 5,
  COMET = 6,
  HARBOR = 7,
  CASCADE = 8,
  SAFFRON = 9,
  LAST = 10
};

// One of those games: its picture and its two store addresses.
struct OtherGame {
  std::string sprite;
  EOtherGames gameID = EOtherGames::NONE;
  std::string address_aos;
  std::string address_ios;

  // The address for the store of the platform in use.
  const std::string& Address(bool android) const { return android ? address_aos : address_ios; }
};

// The store addresses are settings: one row per game, replaceable as a whole.
struct OtherGameAddress {
  EOtherGames gameID;
  std::string address_aos;
  std::string address_ios;
};
struct OtherGameSettings {
  static std::vector<OtherGameAddress> Addresses;
};

// The record of a game with its addresses from the settings; an unknown or
// out-of-range game (NONE, LAST) gives an empty record with gameID NONE.
OtherGame FindOtherGame(EOtherGames id);
// Every game of the settings, in their order.
std::vector<OtherGame> OtherGames();
// Its name in the settings and the pictures ("LANTERN", ...).
const char* OtherGameName(EOtherGames id);

}  // namespace game
