// Draws the advertisements over a stage through the headless back end: the
// top banner, an interstitial, the rewarded video of the continue offer and
// the not-available popup. The pictures are kept for a look
// (paddlenova-ads-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "game/services/ads/RewardAdsButton.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

class AdsScreenshotTest : public progress_test::ProgressFixture {};

RewardAdsButton* OfferVideoButton(PopupManager& popups) {
  popups.OnBuyToRemainMove();
  engine::Object* top = popups.TopPopup();
  auto* offer = top ? top->GetComponent<BuyToRemainMovePopup>() : nullptr;
  return offer && offer->rewardContinueButton ? offer->rewardContinueButton->GetComponent<RewardAdsButton>()
                                              : nullptr;
}

struct Shot {
  const char* name;
  std::function<void(AdsManager&, PopupManager&)> open;
  float seconds;  // shown this long before the picture is taken
  std::function<bool(AdsManager&, PopupManager&)> check;
};

TEST_F(AdsScreenshotTest, TheAdvertisementsDrawAboveTheStage) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  const int savedStage = StageStatus::StageNumber;
  using platform::ads::AdScreen;
  const Shot shots[] = {
      {"banner", [](AdsManager& a, PopupManager&) { a.ShowBanner(); }, 0.3f,
       [](AdsManager& a, PopupManager&) { return a._admobBanner->IsVisible(); }},
      {"interstitial",
       [](AdsManager& a, PopupManager&) {
         a.ShowBanner();
         a.ShowInterstitialAds(a._adMobStageInterstitial);
       },
       platform::ads::Interstitial::kCloseDelay + 0.2f,
       [](AdsManager&, PopupManager&) { return AdScreen::InFront() && AdScreen::InFront()->CanClose(); }},
      {"video",
       [](AdsManager&, PopupManager& p) {
         if (RewardAdsButton* b = OfferVideoButton(p)) b->ShowAds();
       },
       2.5f,
       [](AdsManager&, PopupManager&) {
         return dynamic_cast<platform::ads::RewardedVideo*>(AdScreen::InFront()) != nullptr;
       }},
      {"notavailable",
       [](AdsManager&, PopupManager& p) {
         if (RewardAdsButton* b = OfferVideoButton(p)) {
           b->RewardType = ERewardType::MOVE;
           b->ShowAds();
         }
       },
       RewardAdsButton::kWaitTime + 0.3f,
       [](AdsManager&, PopupManager& p) {
         engine::Object* top = p.TopPopup();
         auto* popup = top ? top->GetComponent<NotRewardedAdsPopup>() : nullptr;
         return popup && popup->isLoaded;
       }},
      {"buyitem", [](AdsManager&, PopupManager& p) { p.OnClickBuyItem(1); }, 1.0f,
       [](AdsManager&, PopupManager&) { return true; }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    engine::Random::Seed(3);
    StageStatus::StageNumber = 5;
    LoadingImageManager::CallLoadingPopup = false;
    platform::ads::AdKit::Reset();
    engine::Application app(test_support::HeadlessPhone());
    ASSERT_TRUE(app.Open());
    engine::World& world = app.GetWorld();
    PlayerData::Create(world)->SetGold(730);
    AdsManager* ads = AdsManager::Create(world);
    ads->InitAds();
    RegisterGameScene(world.Scenes());
    ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
    for (float t = 0; t < platform::ads::AdKit::LoadDelay() + 0.2f; t += kFrame) app.Frame(kFrame, false);
    PopupManager* popups = PopupManager::GetInstance();
    ASSERT_TRUE(popups && StageManager::GetInstance());
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    app.Frame(kFrame, false);
    shot.open(*ads, *popups);
    // Drawn only at the end: the picture is all that is looked at.
    for (float t = 0; t < shot.seconds; t += kFrame) app.Frame(kFrame, false);
    app.Frame(kFrame, true);
    EXPECT_TRUE(shot.check(*ads, *popups));
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-ads-" + std::string(shot.name) + ".png"))
            .string();
    ASSERT_TRUE(app.Backend().SaveScreenshot(path));
  }
  platform::ads::AdKit::Reset();
  StageStatus::StageNumber = savedStage;
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
