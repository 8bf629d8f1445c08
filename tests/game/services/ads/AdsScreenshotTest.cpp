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
#include "game/popups/result/ItemPopups.h"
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
#include "tests/support/Screenshot.h"
#include "tests/support/FrameTime.h"

namespace game {
namespace {

using test_support::kFrame;

// Takes only the player-data set-up from its base. It has no world of its own, because each
// picture is taken from a whole application built inside the test.
class AdsScreenshotTest : public progress_test::ProgressFixture {};

// Opens the continue offer and returns the video button on it. When the offer is not on top or has
// no such button the result is null; the callers then do nothing, and the picture's own check
// fails.
RewardAdsButton* OfferVideoButton(PopupManager& popups) {
  popups.OnBuyToRemainMove();
  engine::Object* top = popups.TopPopup();
  auto* offer = top ? top->GetComponent<BuyToRemainMovePopup>() : nullptr;
  return offer && offer->rewardContinueButton ? offer->rewardContinueButton->GetComponent<RewardAdsButton>()
                                              : nullptr;
}

using test_support::Pixel;
using test_support::Screenshot;

// Where the 450 x 800 picture shows what: the cream card of a full-screen
// advertisement in the middle, the game dimmed beside it.
constexpr engine::PixelPoint kCardMiddle{225, 420}, kBesideCard{440, 420};

// One picture and how to get it: open puts the scene up, seconds pass undrawn, one frame is drawn,
// check confirms the state and shows looks at the pixels. Since shows runs only after check has
// held, it may follow pointers that check has tested.
struct Shot {
  const char* name;
  std::function<void(AdsManager&, PopupManager&)> open;
  float seconds;  // shown this long before the picture is taken
  std::function<bool(AdsManager&, PopupManager&)> check;
  std::function<void(const Screenshot&, PopupManager&)> shows;
};

TEST_F(AdsScreenshotTest, TheAdvertisementsDrawAboveTheStage) {
  // Has to be in the environment before the first application opens its window; the last argument
  // replaces a value that is already there.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  // The stage number is static, and the loop below overwrites it for each picture.
  const int savedStage = StageStatus::StageNumber;
  using platform::ads::AdScreen;
  const Shot shots[] = {
      {"banner", [](AdsManager& a, PopupManager&) { a.ShowBanner(); }, 0.3f,
       [](AdsManager& a, PopupManager&) { return a._admobBanner->IsVisible(); },
       [](const Screenshot& shot, PopupManager&) {
         EXPECT_GT(shot.MeanAround(engine::PixelPoint{225, 12}, 3).Brightness(), 200) << "the banner on top";
         EXPECT_LT(shot.MeanAround(engine::PixelPoint{225, 450}, 3).Brightness(), 90) << "the board below";
       }},
      {"interstitial",
       [](AdsManager& a, PopupManager&) {
         a.ShowBanner();
         a.ShowInterstitialAds(a._adMobStageInterstitial);
       },
       2.2f,  // past the interstitial's 2 s before it can be closed
       [](AdsManager&, PopupManager&) { return AdScreen::InFront() && AdScreen::InFront()->CanClose(); },
       [](const Screenshot& shot, PopupManager&) {
         EXPECT_GT(shot.MeanAround(kCardMiddle, 3).Brightness(), 200) << "the advertisement's card";
         EXPECT_LT(shot.MeanAround(kBesideCard, 3).Brightness(), 60) << "the game dimmed";
         EXPECT_GT(shot.MeanAround(engine::PixelPoint{404, 39}, 1).Brightness(), 200) << "the cross of its close button";
       }},
      {"video",
       [](AdsManager&, PopupManager& p) {
         // Goes through the button instead of the manager. The videos are loaded by then, so the
         // press shows one without the waiting popup.
         if (RewardAdsButton* b = OfferVideoButton(p)) b->ShowAds();
       },
       2.5f,
       [](AdsManager&, PopupManager&) {
         return dynamic_cast<platform::ads::RewardedVideo*>(AdScreen::InFront()) != nullptr;
       },
       [](const Screenshot& shot, PopupManager&) {
         EXPECT_GT(shot.MeanAround(kCardMiddle, 3).Brightness(), 200) << "the video's card";
         EXPECT_LT(shot.MeanAround(kBesideCard, 3).Brightness(), 60) << "the game dimmed";
         // Half of the time to the reward has run: the bar is orange on its left.
         Pixel done = shot.MeanAround(engine::PixelPoint{100, 608}, 2);
         EXPECT_GT(done.r, done.b + 100) << "the reward bar";
         // The bar runs from left to right. At half time, 2.5 s of 5 s, the point at x 100 is
         // filled and the one at x 350 is not yet, so a bar that is full or does not move fails
         // one of the two checks.
         EXPECT_GT(shot.MeanAround(engine::PixelPoint{350, 608}, 2).b, 150) << "the rest of the bar";
       }},
      {"notavailable",
       [](AdsManager&, PopupManager& p) {
         if (RewardAdsButton* b = OfferVideoButton(p)) {
           // No video is ever ready for this type, so the press leads to the waiting popup
           // although the kit has loaded videos for other types.
           b->RewardType = ERewardType::MOVE;
           b->ShowAds();
         }
       },
       5.3f,  // past the 5 s the button waits for a video
       [](AdsManager&, PopupManager& p) {
         engine::Object* top = p.TopPopup();
         auto* popup = top ? top->GetComponent<NotRewardedAdsPopup>() : nullptr;
         // The popup is on top during the wait as well; isLoaded tells that the wait is over and
         // the notice with its Close button is up.
         return popup && popup->isLoaded;
       },
       [](const Screenshot& shot, PopupManager&) {
         // The blue Close button of the notice, left of its label.
         Pixel close = shot.MeanAround(engine::PixelPoint{172, 452}, 2);
         EXPECT_GT(close.b, close.r + 80) << "the Close button";
         EXPECT_GT(shot.GoldPixelsAround(engine::PixelPoint{225, 321}, 6), 10) << "the gold notice";
       }},
      {"buyitem", [](AdsManager&, PopupManager& p) { p.OnClickBuyItem(1); }, 1.0f,
       [](AdsManager&, PopupManager& p) {
         engine::Object* top = p.TopPopup();
         return top && top->GetComponent<BuyItemPopup>();
       },
       [](const Screenshot& shot, PopupManager& p) {
         // Needs no null test, since the check before the picture has found this popup on top.
         auto* buy = p.TopPopup()->GetComponent<BuyItemPopup>();
         // The point comes from the item's own place on the screen, so this check follows the
         // popup when its layout moves, unlike the fixed points elsewhere.
         Pixel fire = shot.MeanAround(Screenshot::CentreOf(*buy->_itemList[1]), 3);
         EXPECT_GT(fire.r, fire.b + 80) << "the fire ball's picture";
         // Nobody asked for a banner in this picture. The wish made for the first one must not
         // reach this new manager.
         EXPECT_LT(shot.MeanAround(engine::PixelPoint{225, 12}, 3).Brightness(), 200) << "no banner";
       }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // Seed, stage number, loading flag and kit are all shared by the process, so they are set
    // before each application is built. Otherwise a picture would depend on the ones taken before
    // it.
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
    // Lets the fetch started by InitAds and the start of the scene finish together. The last
    // argument is false, so none of these frames is drawn.
    for (float t = 0; t < platform::ads::AdKit::LoadDelay() + 0.2f; t += kFrame) app.Frame(kFrame, false);
    PopupManager* popups = PopupManager::GetInstance();
    ASSERT_TRUE(popups && StageManager::GetInstance());
    // Popups that the stage opened at its start would lie over the picture and be found by
    // TopPopup. The frame after the loop lets their removal take effect before open runs.
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    app.Frame(kFrame, false);
    shot.open(*ads, *popups);
    // Drawn only at the end: the picture is all that is looked at.
    for (float t = 0; t < shot.seconds; t += kFrame) app.Frame(kFrame, false);
    app.Frame(kFrame, true);
    // Comes before the picture is judged, so a popup or video that did not appear is reported as
    // such and not as a wrong colour.
    ASSERT_TRUE(shot.check(*ads, *popups));
    std::string path =
        (std::filesystem::temp_directory_path() / ("paddlenova-ads-" + std::string(shot.name) + ".png"))
            .string();
    // The file name depends only on the picture's name, so each run replaces the pictures of the
    // run before.
    auto picture = Screenshot::Take(app, path);
    ASSERT_TRUE(picture->Ok());
    shot.shows(*picture, *popups);
  }
  platform::ads::AdKit::Reset();
  StageStatus::StageNumber = savedStage;
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
