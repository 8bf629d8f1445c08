/*
 * Keeps a table with one row of store addresses per advertised game and answers lookups from it.
 * The table is filled at program start from the enum's range, each row deriving its addresses from
 * the game's name. FindOtherGame reads the table as it stands at the time of the call, so replaced
 * rows take effect at once.
 */
#include "game/economy/OtherGame.h"

#include <cctype>

namespace game {
namespace {

std::string Lower(const char* name) {
  std::string s(name);
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

OtherGameAddress DefaultRow(EOtherGames id) {
  // LANTERN gives the slug "lantern", which ends both addresses.
  std::string slug = Lower(OtherGameName(id));
  return {id, "https://play.store.paddlenova.example/apps/details?id=com.novaworks." + slug,
          "https://apps.store.paddlenova.example/app/novaworks-" + slug};
}

std::vector<OtherGameAddress> Defaults() {
  std::vector<OtherGameAddress> rows;
  // NONE and LAST only mark the ends of the range and get no row.
  for (int i = static_cast<int>(EOtherGames::NONE) + 1; i < static_cast<int>(EOtherGames::LAST); ++i)
    rows.push_back(DefaultRow(static_cast<EOtherGames>(i)));
  return rows;
}

}  // namespace

std::vector<OtherGameAddress> OtherGameSettings::Addresses = Defaults();

const char* OtherGameName(EOtherGames id) {
  switch (id) {
    case EOtherGames::LANTERN:
      return "LANTERN";
    case EOtherGames::PEBBLE:
      return "PEBBLE";
    case EOtherGames::ORCHID:
      return "ORCHID";
    case EOtherGames::TUNDRA:
      return "TUNDRA";
    case EOtherGames::MEADOW:
      return "MEADOW";
    case EOtherGames::COMET:
      return "COMET";
    case EOtherGames::HARBOR:
      return "HARBOR";
    case EOtherGames::CASCADE:
      return "CASCADE";
    case EOtherGames::SAFFRON:
      return "SAFFRON";
    default:
      return "NONE";
  }
}

OtherGame FindOtherGame(EOtherGames id) {
  for (const OtherGameAddress& row : OtherGameSettings::Addresses) {
    // The first row with the id wins; the two end markers never match, even if a row carries one.
    if (row.gameID != id || id == EOtherGames::NONE || id == EOtherGames::LAST) continue;
    // The picture belongs to whoever shows the game (the banner sets it).
    return {"", id, row.address_aos, row.address_ios};
  }
  return {};
}

std::vector<OtherGame> OtherGames() {
  std::vector<OtherGame> games;
  for (const OtherGameAddress& row : OtherGameSettings::Addresses) {
    OtherGame game = FindOtherGame(row.gameID);
    // A result with the id NONE counts as not found and is dropped.
    if (game.gameID != EOtherGames::NONE) games.push_back(game);
  }
  return games;
}

}  // namespace game
