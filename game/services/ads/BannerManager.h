#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/OtherGame.h"

namespace engine {
class Image;
}

namespace game {

// The in-game cross-promotion banner: one of the maker's other games, and
// its store page when pressed.
class BannerManager : public engine::Component {
 public:
  std::vector<OtherGame> otherGames;
  engine::Ref<engine::Image> bannerImage;
  OtherGame otherGame;

  void OnClickBanner();

 protected:
  void Start() override;
};

}  // namespace game
