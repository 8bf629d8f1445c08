/*
 * Opens a link on each press and pays coins when the day's gift was showing. OnClick starts
 * PayGift, which waits briefly, stamps the day, credits the coins and opens the coin popup.
 */
#include "game/economy/LinkGiftCoin.h"

#include "engine/core/World.h"
#include "game/scenes/PopupManager.h"

namespace game {

game::PopupManager* LinkGiftCoin::Manager() const {
  engine::Object* holder = PopupManager ? PopupManager.get() : GetWorld().FindObject("PopupManager");
  return holder ? holder->GetComponent<game::PopupManager>() : nullptr;
}

bool LinkGiftCoin::CheckBadge() {
  PlayerData* data = PlayerData::GetInstance();
  // Without player data no gift is offered.
  shown_ = data && data->IsDayGateOpen(stamp_);
  if (CoinImage) CoinImage->SetActive(shown_);
  return shown_;
}

void LinkGiftCoin::OnClick() {
  game::PopupManager* manager = Manager();
  if (manager) OpenLink(*manager);
  // A second press while the gift is on its way pays nothing more.
  if (!shown_ || paying_) return;
  paying_ = true;
  StartSequence(PayGift());
}

engine::Sequence LinkGiftCoin::PayGift() {
  co_await engine::WaitSeconds(kPayDelay);
  paying_ = false;
  PlayerData* data = PlayerData::GetInstance();
  if (!data) {
    CheckBadge();
    co_return;
  }
  // Stamped before CheckBadge, which reads the same stamp and so hides the badge.
  data->StampToday(stamp_);
  CheckBadge();
  // Credited before GetCoin, because the popup works out the old total by subtracting the gift
  // from the new one.
  data->SetGold(data->Gold() + rewardCoin);
  if (game::PopupManager* manager = Manager()) manager->GetCoin(rewardCoin);
}

void FaceBookCoin::OpenLink(game::PopupManager& manager) { manager.ZembrafolkYoutubeCannel(); }
void MoreGameCoin::OpenLink(game::PopupManager& manager) { manager.OnClickMoreGame(); }

}  // namespace game
