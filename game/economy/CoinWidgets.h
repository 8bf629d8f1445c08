#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class FaceBookCoin;
class MoreGameCoin;
class PopupList;
class PopupManager;
class UserGold;

// Coins as the player sees them: the counter plate, the coin-gain popup and
// its burst, and the lobby's strip with the counter and the two link gifts.
namespace coin_widgets {

inline constexpr const char* kCoin = "art/coin.svg";
// The gift of each link button, in coins.
inline constexpr int kVideoChannelGift = 100;
inline constexpr int kMoreGamesGift = 100;
// Height of the lobby's strip at the top of the screen.
inline constexpr float kStripHeight = 120;

// A plate with a coin and the number of coins, `width` wide.
UserGold* AddCoinCounter(engine::Object& parent, const std::string& name, engine::Vec2 position,
                         float width = 230);

// The coin-gain popup (slot "GetCoin") and the burst it starts beside it.
engine::Template GetCoinTemplate();
engine::Template CoinBurstTemplate();
void FillCoinPopups(PopupList& list);

struct CoinStrip {
  engine::Object* strip = nullptr;
  UserGold* counter = nullptr;
  FaceBookCoin* videoChannel = nullptr;
  MoreGameCoin* moreGames = nullptr;
};
// The lobby's top strip over `canvas`; the counter becomes the scene's own
// (the manager's `gold`) when `manager` is given.
CoinStrip BuildCoinStrip(engine::Object& canvas, PopupManager* manager);

}  // namespace coin_widgets
}  // namespace game
