// The stand-in advertising kit: fetching, the three kinds of placement,
// their overlay and the earned-reward event from a worker thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"

namespace platform::ads {
namespace {

constexpr float kFrame = 1.0f / 60;

// The kit and the device keep static state, so a test starts with a reset kit, a reachable network
// and its own world. The events of watched units collect in events in the order they fire.
class AdKitTest : public testing::Test {
 protected:
  void SetUp() override {
    AdKit::Reset();
    AdKit::Start("app-test");
    engine::Device::SetNetworkReachable(true);
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    // The world goes first, so nothing in it is left running against a kit that has been reset.
    // The network is switched on again because a test may leave it off.
    world.reset();
    engine::Device::SetNetworkReachable(true);
    AdKit::Reset();
  }
  void Run(float seconds) {
    // Time passes in whole frames, so a run can end up to about a frame late. The tests therefore
    // keep a margin around the moments they check, such as 1.9 and 2.1 seconds around a limit of
    // two.
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // Counts the events of a unit.
  void Watch(AdUnit& unit) {
    // The handlers hold a pointer to the fixture, so a watched unit must be gone before the
    // fixture is. Units are locals of a test or members of the derived fixture, and both are
    // destroyed earlier than these fields.
    unit.OnLoaded = [this] { events.push_back("loaded"); };
    unit.OnFailedToLoad = [this](const std::string& m) {
      events.push_back("failed");
      message = m;
    };
    unit.OnOpening = [this] { events.push_back("opening"); };
    unit.OnClosed = [this] { events.push_back("closed"); };
  }
  void TapCanvas(engine::Vec2 at) {
    // Press and release are queued together and handled by the one tick below, so a single call
    // makes a complete click. The position is in canvas units counted from a corner, not from the
    // centre.
    world->Events().QueueCanvasPointer(engine::PointerAction::Down, at);
    world->Events().QueueCanvasPointer(engine::PointerAction::Up, at);
    world->Tick(kFrame);
  }
  std::unique_ptr<engine::World> world;
  std::vector<std::string> events;
  std::string message;
};

TEST_F(AdKitTest, AFetchAnswersAfterTheDelayOnlyWhenOnline) {
  struct Case {
    const char* name;
    bool started;
    bool online;
    std::string unit;
    bool loads;
    const char* messagePart;
  };
  const Case cases[] = {
      {"online", true, true, "unit-a", true, ""},
      {"offline", true, false, "unit-a", false, "network"},
      {"kit not started", false, true, "unit-a", false, "not started"},
      {"no unit id", true, true, "", false, "identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdKit::Reset();
    if (c.started) AdKit::Start("app-test");
    engine::Device::SetNetworkReachable(c.online);
    events.clear();
    message.clear();
    Interstitial ad(c.unit);
    Watch(ad);
    ad.Load();
    EXPECT_TRUE(ad.IsLoading());
    // Half a delay must bring no answer. The full delay that follows makes one and a half in
    // total, so the answer has to fall in between.
    Run(AdKit::LoadDelay() * 0.5f);
    EXPECT_TRUE(events.empty()) << "answered before the delay";
    Run(AdKit::LoadDelay());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], c.loads ? "loaded" : "failed");
    EXPECT_EQ(ad.IsLoaded(), c.loads);
    EXPECT_FALSE(ad.IsLoading());
    // An empty part is found at position 0 of any string, so the successful case passes here
    // without a message.
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    // A second ask: ignored while loaded, a fresh try after a failure.
    ad.Load();
    Run(AdKit::LoadDelay() * 2);
    // A loaded unit ignores the second request and stays at one event. A failed one tries again
    // under the same conditions and fails again, which makes two.
    EXPECT_EQ(events.size(), c.loads ? 1u : 2u);
  }
}

TEST_F(AdKitTest, TheOverlayIsAboveThePopupsAndSurvivesSceneLoads) {
  Banner banner("unit-b", BannerSize::Standard, BannerEdge::Top);
  banner.Load();
  AdScreen* screen = AdScreen::Of(*world, false);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->GetObject().DontDestroyOnLoad());
  auto* canvas = screen->GetObject().GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The touch test below gives the game's own canvas the order 100, so the overlay has to be
  // higher to be drawn in front of it.
  EXPECT_GT(canvas->SortingOrder(), 100);
  EXPECT_EQ(AdScreen::Of(*world), screen) << "one overlay per world";
}

// On a phone with a notch the strip hangs below the notch and the game is told
// to keep below both; on a tall phone the notch over the letterbox bar moves nothing.
TEST_F(AdKitTest, ATopBannerHangsBelowTheNotch) {
  // The canvas is 750 by 1334 units and its top edge lies at 667. At 450 by 800 the scale is 800 /
  // 1334, about 0.6, so a 40-pixel notch lowers the strip by 66.7 units to 600.3, and a strip of
  // 110 units covers 65.967 pixels, or 105.967 with the notch. At 450 by 1050 the width sets the
  // scale to 0.6: the picture is 800.4 pixels high, the bar above it 124.8, and 124.8 + 66 =
  // 190.8. The notch fits inside that bar.
  struct Case {
    const char* name;
    engine::Vec2 screen;
    float notch;        // pixels covered at the top
    float bannerTop;    // canvas units of the strip's top edge
    float coveredTop;   // pixels the game must keep clear
  } cases[] = {{"no notch", {450, 800}, 0, 667, 65.967f},
               {"a 40-pixel notch", {450, 800}, 40, 600.3f, 105.967f},
               {"a notch over the bar of a tall phone", {450, 1050}, 40, 667, 190.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The usable area starts at the bottom, so shortening its height takes the notch off the top.
    engine::Device::SetScreen(c.screen, {0, 0, c.screen.x, c.screen.y - c.notch});
    Banner top("unit-top", BannerSize::Standard, BannerEdge::Top);
    top.Load();
    Run(AdKit::LoadDelay() + 0.1f);
    ASSERT_TRUE(top.IsVisible());
    // The local position is the middle of the strip, so half its height is added to get the top
    // edge.
    const float edge = top.View()->LocalPosition().y + top.View()->Size().y * 0.5f;
    EXPECT_NEAR(edge, c.bannerTop, 0.1f);
    EXPECT_NEAR(engine::Device::CoveredTop(), c.coveredTop, 0.01f);
    top.Destroy();
  }
  // The screen size is static and TearDown does not restore it, so later tests depend on this
  // line.
  engine::Device::SetScreen({450, 800}, {0, 0, 450, 800});
}

// The kit's own words follow the player's language.
TEST_F(AdKitTest, TheAdTagSpeaksThePlayersLanguage) {
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  std::string why;
  ASSERT_TRUE(engine::Localization::LoadDefault(&why)) << why;
  struct Case {
    const char* language;
    const char* tag;
  } cases[] = {{"en", "Ad"}, {"fr", "Pub"}, {"ja", "\xe5\xba\x83\xe5\x91\x8a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(engine::Localization::SetLanguage(c.language));
    // The banner is created after the language is chosen, so its tag is built with the words of
    // that language.
    Banner top("unit-top", BannerSize::Standard, BannerEdge::Top);
    top.Load();
    Run(AdKit::LoadDelay() + 0.1f);
    ASSERT_TRUE(top.IsVisible());
    engine::Object* tag = top.View()->Find("AdTag/Text");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetComponent<engine::Text>()->GetText(), c.tag);
    top.Destroy();
  }
  // The language is static too and has to go back to English for the tests that follow.
  engine::Localization::SetLanguage("en");
}

TEST_F(AdKitTest, ABannerShowsItselfWhenLoadedAndFollowsShowAndHide) {
  Banner top("unit-top", BannerSize::Standard, BannerEdge::Top);
  Banner rect("unit-rect", BannerSize::MediumRectangle, BannerEdge::Bottom);
  top.Show();  // nothing loaded yet
  EXPECT_FALSE(top.IsVisible());
  top.Load();
  rect.Load();
  Run(AdKit::LoadDelay() + 0.1f);
  EXPECT_TRUE(top.IsVisible());
  EXPECT_TRUE(rect.IsVisible());
  EXPECT_GT(top.View()->LocalPosition().y, 0) << "top edge";
  EXPECT_LT(rect.View()->LocalPosition().y, 0) << "bottom edge";
  EXPECT_GT(rect.View()->Size().y, top.View()->Size().y);
  // The top strip covers the top of the screen while it shows; the
  // rectangle covers nothing for good.
  EXPECT_GT(engine::Device::CoveredTop(), 0);
  top.Hide();
  EXPECT_FALSE(top.IsVisible());
  // The rectangle is still showing here, so zero also proves that it adds nothing to the covered
  // top.
  EXPECT_EQ(engine::Device::CoveredTop(), 0);
  top.Show();
  EXPECT_TRUE(top.IsVisible());
  EXPECT_GT(engine::Device::CoveredTop(), 0);
  top.Destroy();
  EXPECT_EQ(engine::Device::CoveredTop(), 0);
  EXPECT_FALSE(top.IsVisible());
  EXPECT_EQ(top.View(), nullptr);
  // The view is already gone, so Show has to cope with a banner that has nothing left to display.
  top.Show();
  EXPECT_FALSE(top.IsVisible()) << "a destroyed banner shows nothing";
}

TEST_F(AdKitTest, AnInterstitialCanBeClosedAfterTwoSecondsAndIsThenUsedUp) {
  Interstitial ad("unit-i");
  ad.SetCreative({"", "Lantern", "Play now"});
  Watch(ad);
  EXPECT_FALSE(ad.Show()) << "nothing loaded";
  ad.Load();
  Run(AdKit::LoadDelay() + 0.1f);
  ASSERT_TRUE(ad.Show());
  EXPECT_TRUE(ad.IsShowing());
  EXPECT_EQ(AdScreen::InFront(), &ad);
  // Showing uses up the fetch at once, not at the close, which is why the second Show is refused
  // while the ad is still open.
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_FALSE(ad.Show()) << "one showing per fetch";
  Run(1.9f);
  EXPECT_FALSE(ad.CanClose());
  Run(0.2f);
  ASSERT_TRUE(ad.CanClose());
  // A real tap on its close button, through the screen's pointer.
  engine::Vec2 at = ad.CloseButton()->LocalPosition().xy() + engine::Vec2{375, 667};
  // The button's position counts from the canvas centre. Adding half of 750 by 1334 turns it into
  // the corner-based position the pointer expects.
  TapCanvas(at);
  EXPECT_FALSE(ad.IsShowing());
  EXPECT_EQ(AdScreen::InFront(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdKitTest, TheFullScreenAdSwallowsTouchesMeantForTheGame) {
  engine::Object* game = world->CreateObject("Game");
  engine::MakeScreenCanvas(*game, 100);
  engine::Object* under = world->CreateObject("Under", game);
  under->SetSize({750, 1334});
  under->AddComponent<engine::Image>();
  int taps = 0;
  under->AddComponent<engine::Button>()->AddOnClick([&] { ++taps; });
  world->Tick(kFrame);
  Interstitial ad("unit-i");
  ad.Load();
  Run(AdKit::LoadDelay() + 0.1f);
  // This tap proves that the button works while the ad is loaded but not shown. The same tap after
  // Show must then leave the count at 1.
  TapCanvas({375, 300});
  EXPECT_EQ(taps, 1);
  ASSERT_TRUE(ad.Show());
  TapCanvas({375, 300});
  EXPECT_EQ(taps, 1);
}

class RewardedVideoTest : public AdKitTest {
 protected:
  void Ready() {
    video.SetGrant({5, "Coin"});
    Watch(video);
    // This handler runs on a worker thread and writes plain fields without a lock. After a
    // completed video, read them only once Close has joined that worker.
    video.OnEarned = [this](const RewardGrant& g) {
      earnedOn = std::this_thread::get_id();
      ++earned;
      grant = g;
    };
    video.Load();
    Run(AdKit::LoadDelay() + 0.1f);
    ASSERT_TRUE(video.Show());
  }
  // As a member it outlives the world, which TearDown destroys first.
  RewardedVideo video{"unit-r"};
  std::thread::id earnedOn;
  int earned = 0;
  RewardGrant grant;
};

TEST_F(RewardedVideoTest, ClosedEarlyItEarnsNothing) {
  Ready();
  EXPECT_TRUE(video.CanClose()) << "closable at any time";
  Run(4.0f);  // a second before the 5 s video ends
  // Four of five seconds is a fill of about 0.8, between the two bounds.
  EXPECT_GT(video.ProgressBar()->FillAmount(), 0.6f);
  EXPECT_LT(video.ProgressBar()->FillAmount(), 1.0f);
  video.Close();
  // Two more seconds pass the point where the video would have ended, so a reward that ignored the
  // close would show up here.
  Run(2);
  EXPECT_EQ(earned, 0);
  EXPECT_FALSE(video.Earned());
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(RewardedVideoTest, WatchedToTheEndItEarnsOnceFromAnotherThreadThenCloses) {
  Ready();
  Run(5.1f);  // just past the 5 s video
  EXPECT_TRUE(video.Earned());
  EXPECT_TRUE(video.IsShowing()) << "the player closes it";
  // An extra second at the end of the video gives a repeated reward the chance to appear before
  // the count is checked.
  Run(1);
  video.Close();  // joins the worker
  EXPECT_EQ(earned, 1);
  EXPECT_NE(earnedOn, std::this_thread::get_id());
  EXPECT_EQ(grant.amount, 5);
  EXPECT_EQ(grant.type, "Coin");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  // A new fetch and showing earns anew.
  video.Load();
  Run(AdKit::LoadDelay() + 0.1f);
  ASSERT_TRUE(video.Show());
  // A new showing clears the earned state of the one before, while the fixture's own counter goes
  // on to 2.
  EXPECT_FALSE(video.Earned());
  Run(5.1f);  // just past the 5 s video
  video.Close();
  EXPECT_EQ(earned, 2);
}

TEST_F(RewardedVideoTest, DestroyedWhileShowingItRemovesItsViewQuietly) {
  Ready();
  engine::Object* view = video.View();
  ASSERT_NE(view, nullptr);
  video.Destroy();
  // The pointer was taken before the destroy, because the unit may no longer hand it out, and it
  // is asked before another frame runs.
  EXPECT_TRUE(view->IsDestroyed());
  EXPECT_FALSE(video.IsShowing());
  Run(5.5f);  // past the 5 s video
  EXPECT_EQ(earned, 0);
  EXPECT_EQ(events.back(), "opening") << "no close event after a destroy";
}

TEST_F(AdKitTest, UnitsOutliveTheirWorldSafely) {
  // Held by pointer so that the test can destroy the world first and the unit afterwards, the
  // reverse of the usual order.
  auto ad = std::make_unique<Interstitial>("unit-i");
  ad->Load();
  Run(AdKit::LoadDelay() + 0.1f);
  ASSERT_TRUE(ad->Show());
  world.reset();
  EXPECT_FALSE(ad->IsShowing());
  ad.reset();  // no crash, nothing left behind
}

}  // namespace
}  // namespace platform::ads
