/*
 * Picks one entry of the list at random when the component starts and keeps it, so the picture
 * shown and the store page opened by a press belong to the same game.
 */
#include "game/services/ads/BannerManager.h"

#include "engine/device/Device.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace game {

void BannerManager::Start() {
  if (otherGames.empty()) return;
  otherGame = otherGames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(otherGames.size())))];
  if (bannerImage) bannerImage->SetPicture(otherGame.sprite);
}

void BannerManager::OnClickBanner() {
  if (otherGame.address_aos.empty()) {
    engine::LogDebug("cross-promotion banner: no store address to open");
    return;
  }
  engine::Device::OpenURL(otherGame.address_aos);
}

}  // namespace game
