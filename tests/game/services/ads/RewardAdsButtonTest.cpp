// The rewarded-ad button and its not-available popup: showing a ready
// video, waiting for one, giving up after five seconds, paying per type,
// and the offline cases.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/economy/CoinWidgets.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NotRewardedAdsPopup.h"
#include "game/services/ads/RewardAdsButton.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/FrameTime.h"

namespace game {
namespace {

using test_support::kFrame;
using platform::ads::AdKit;
using platform::ads::AdScreen;
using platform::ads::RewardedVideo;

// Puts the button, its popups and the manager into one world, with the templates the tests need
// and none of the game's scenes. A test makes a button, presses it, lets frames pass, and then
// reads the popup on top, the advertisement in front and the player's gold. The fixture does not
// call InitAds, so a test that needs a video does it itself and chooses whether to wait for the
// load.
class RewardAdsButtonTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    AdKit::Reset();
    engine::Device::SetNetworkReachable(true);
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    ads = AdsManager::Create(*world);
    world->BeginBatch();
    engine::Object* layer = popup_style::CreatePopupLayer(*world);
    auto* list = layer->AddComponent<PopupList>();
    FillStartOfStagePopups(*list);
    coin_widgets::FillCoinPopups(*list);
    list->Set(EPopup::Popup_NotRewardedAds, NotRewardedAdsTemplate());
    // Added after the list on the same layer has its templates, and inside the batch, so the
    // manager does not start with a half-filled list.
    popups = layer->AddComponent<PopupManager>();
    world->EndBatch();
    world->Tick(kFrame);
  }
  void TearDown() override {
    world.reset();
    AdKit::Reset();
    engine::Device::SetNetworkReachable(true);
    ProgressFixture::TearDown();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // Makes a button with every part it uses. The network state at this moment matters: a button
  // made offline hides itself and stays hidden.
  RewardAdsButton* MakeButton(ERewardType type, int coins = 100) {
    engine::Object* o = world->CreateObject("AdsButton");
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    auto* button = o->AddComponent<RewardAdsButton>();
    button->RewardType = type;
    button->RewardCoin = coins;
    button->animator = o->AddComponent<engine::Animator>();
    engine::Object* icon = world->CreateObject("Icon");
    button->RewardImageObj.emplace_back(icon);
    // The button starts in this frame, so its type, coins and references have to be set before it.
    world->Tick(kFrame);
    return button;
  }
  // Looks only at the top popup. Null means either that none is open or that another kind lies
  // above.
  NotRewardedAdsPopup* Waiting() const {
    engine::Object* top = popups->TopPopup();
    return top ? top->GetComponent<NotRewardedAdsPopup>() : nullptr;
  }
  void WatchToTheEnd() {
    auto* video = dynamic_cast<RewardedVideo*>(AdScreen::InFront());
    // A failed assertion here leaves only this helper; the calling test goes on and reports its
    // own failures as well.
    ASSERT_NE(video, nullptr);
    Run(5.0f + 0.5f + 0.1f);  // the video, then the 0.5 s reward check
    video->Close();
    // The button pays a short moment after the reward arrives, so the gold is not there in the
    // same frame.
    Run(0.2f);
  }

  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
  AdsManager* ads = nullptr;
  PopupManager* popups = nullptr;
};

TEST_F(RewardAdsButtonTest, AReadyVideoIsShownAtOnceAndPaysItsTypeOnce) {
  ads->InitAds();
  Run(AdKit::LoadDelay() + 0.1f);
  struct Case {
    ERewardType type;
    int coins;
  };
  // The third amount differs from the default, which shows that the button's own value is paid: 40
  // + 250 gives 290, where the others give 140.
  const Case cases[] = {{ERewardType::MAIN, 100}, {ERewardType::SHOP, 100}, {ERewardType::RESULT, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    data->SetGold(40);
    RewardAdsButton* button = MakeButton(c.type, c.coins);
    // Pressed through the button component, so its connection to ShowAds is tested too.
    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Waiting(), nullptr) << "no wait for a ready video";
    WatchToTheEnd();
    EXPECT_EQ(data->Gold(), 40 + c.coins);
    EXPECT_FALSE(button->GetObject().ActiveSelf()) << "a paid button hides itself";
    EXPECT_FALSE(button->RewardImageObj[0]->ActiveSelf());
    EXPECT_NE(popups->TopPopup(), nullptr) << "the coin feedback";
    // Without this the coin feedback would stay on top in the next round and hide a waiting popup
    // from the check there.
    for (engine::Object* o : popups->Popups()) world->Destroy(o);
    Run(AdKit::LoadDelay() + 0.1f);  // the next video
  }
}

// The videos are loaded, yet these two types never have one, so the wait always runs its full
// length.
TEST_F(RewardAdsButtonTest, PlayAndMoveAlwaysEndInTheNotAvailablePopupAfterFiveSeconds) {
  ads->InitAds();
  Run(AdKit::LoadDelay() + 0.1f);
  for (ERewardType type : {ERewardType::PLAY, ERewardType::MOVE}) {
    SCOPED_TRACE(static_cast<int>(type));
    RewardAdsButton* button = MakeButton(type);
    button->ShowAds();
    NotRewardedAdsPopup* popup = Waiting();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->requestAdsButton.get(), button);
    EXPECT_TRUE(button->animator->GetBool("AdsLoading"));
    Run(4.8f);  // within the 5 s wait for a video
    EXPECT_FALSE(popup->isLoaded);
    EXPECT_FALSE(popup->CloseButton->ActiveSelf());
    // Sent before the wait is over and must have no effect; the same key closes the popup further
    // down, once isLoaded is set.
    popup->PressedBackKey();
    Run(kFrame);
    ASSERT_EQ(Waiting(), popup) << "the back key waits for the end";
    // With the 4.8 s and the single frame before it, this brings the wait to just over 5.2 s, past
    // the limit of 5 s.
    Run(0.4f);
    EXPECT_TRUE(popup->isLoaded);
    EXPECT_TRUE(popup->CloseButton->ActiveSelf());
    EXPECT_EQ(popup->localize_0->Term(), "NoReward_0");
    EXPECT_EQ(popup->localize_1->Term(), "NoReward_1");
    EXPECT_EQ(AdScreen::InFront(), nullptr);
    popup->PressedBackKey();
    Run(kFrame);
    EXPECT_EQ(Waiting(), nullptr);
    EXPECT_FALSE(button->animator->GetBool("AdsLoading"));
    EXPECT_FALSE(button->animator->GetBool("IsRewarded"));
  }
}

TEST_F(RewardAdsButtonTest, AVideoThatArrivesDuringTheWaitClosesThePopupAndShows) {
  // No frame runs between this and the press, so the button finds no video and has to start
  // waiting.
  ads->InitAds();  // nothing loaded yet
  RewardAdsButton* button = MakeButton(ERewardType::MAIN);
  button->ShowAds();
  ASSERT_NE(Waiting(), nullptr);
  // The load delay must stay below the button's 5 s limit, or the wait would end in the notice
  // before the video arrives.
  Run(AdKit::LoadDelay() + 0.2f);
  EXPECT_EQ(Waiting(), nullptr);
  EXPECT_NE(AdScreen::InFront(), nullptr);
  EXPECT_FALSE(button->IsWaiting());
}

TEST_F(RewardAdsButtonTest, CancellingTheWaitStopsItWithoutAPopupLater) {
  RewardAdsButton* button = MakeButton(ERewardType::MOVE);
  button->ShowAds();
  NotRewardedAdsPopup* popup = Waiting();
  ASSERT_NE(popup, nullptr);
  popup->CancelShowReward();
  EXPECT_FALSE(button->IsWaiting());
  EXPECT_FALSE(button->animator->GetBool("AdsLoading"));
  // A wait that was only hidden and not stopped would reach its end in this time and could bring a
  // popup back.
  Run(5.5f);  // past the 5 s wait for a video
  EXPECT_EQ(popups->TopPopup(), nullptr);
}

TEST_F(RewardAdsButtonTest, OfflineTheButtonHidesAndAPressSaysThereIsNoNetwork) {
  // Created online, pressed after the network went.
  RewardAdsButton* online = MakeButton(ERewardType::SHOP);
  engine::Device::SetNetworkReachable(false);
  // The network is asked about again at the press, so a button that started online still refuses
  // and opens the text popup instead of waiting.
  online->ShowAds();
  engine::Object* top = popups->TopPopup();
  ASSERT_NE(top, nullptr);
  auto* text = top->GetComponent<TextLogPopup>();
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->_localization);
  EXPECT_EQ(text->_localization->Term(), "NotConnectNetwork");
  EXPECT_FALSE(online->IsWaiting());
  // Created offline: hidden, and it stays hidden once the network is back.
  RewardAdsButton* offline = MakeButton(ERewardType::SHOP);
  EXPECT_FALSE(offline->isNetworkOk);
  EXPECT_FALSE(offline->GetObject().ActiveSelf());
  engine::Device::SetNetworkReachable(true);
  // Switched on by hand to show that the button goes by what it found when it was made: it hides
  // itself again although the network is back.
  offline->GetObject().SetActive(true);
  Run(kFrame * 2);
  EXPECT_FALSE(offline->GetObject().ActiveSelf());
}

TEST_F(RewardAdsButtonTest, WithoutPlayerDataNothingIsPaid) {
  RewardAdsButton* button = MakeButton(ERewardType::MAIN);
  world->Destroy(&data->GetObject());
  // Lets the removal take effect, so that GetReward finds no player data. The data pointer must
  // not be used after this.
  Run(kFrame);
  // Called directly, without a video. With nobody to pay, the button must not hide itself, since
  // hiding marks a paid one.
  button->GetReward();
  EXPECT_TRUE(button->GetObject().ActiveSelf()) << "an unpaid button stays";
}

TEST_F(RewardAdsButtonTest, MoveMarksItsAnimationWhenRewarded) {
  RewardAdsButton* button = MakeButton(ERewardType::MOVE);
  // Starts the payment without a video, as no video exists for this type.
  button->StartGetReward();
  EXPECT_FALSE(button->animator->GetBool("IsRewarded")) << "after a short delay";
  // The delay is 0.1 s; the two extra frames allow for stepping in whole frames.
  Run(0.1f + 2 * kFrame);
  EXPECT_TRUE(button->animator->GetBool("IsRewarded"));
}

}  // namespace
}  // namespace game
