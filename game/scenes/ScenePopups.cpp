#include "game/scenes/ScenePopups.h"

#include "engine/core/World.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/shop/ShopWidgets.h"
#include "game/economy/reinforce/ReinForceWidgets.h"
#include "game/economy/settings/SettingsWidgets.h"
#include "game/economy/starchest/StarChestWidgets.h"
#include "game/popups/notices/PlayNotices.h"
#include "game/popups/result/ResultPopups.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/map/StageMap.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "game/services/ads/RewardExceptionNotice.h"

namespace game {

PopupManager* CreateGameScenePopups(engine::World& world) {
  world.BeginBatch();
  engine::Object* layer = popup_style::CreatePopupLayer(world);
  auto* list = layer->AddComponent<PopupList>();
  FillStartOfStagePopups(*list);
  FillResultPopups(*list);
  // A replay or the next stage is chosen again in the stage-info popup.
  FillMapPopups(*list);
  FillReinForcePopups(*list);
  // The clear popup's rating request and star chest.
  FillSettingsPopups(*list);
  FillStarChestPopups(*list);
  coin_widgets::FillCoinPopups(*list);
  FillPlayNotices(*list);
  // The clear result leads to the star chest too.
  FillStarChestPopups(*list);
  list->Set(EPopup::Popup_NotRewardedAds, NotRewardedAdsTemplate());
  FillShopPopups(*list);
  list->Set(EPopup::Pop_RewardExcption, RewardExceptionTemplate());
  auto* manager = layer->AddComponent<PopupManager>();
  // The back key with nothing open pauses the stage.
  manager->BackKeyPop = list->Get(EPopup::Popup_GamePause);
  world.EndBatch();
  return manager;
}

}  // namespace game
