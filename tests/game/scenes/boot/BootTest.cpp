// The boot: start scene, loading scene with its gauge and service steps,
// and the title overlay of the main scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Resources.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/boot/BootScenes.h"
#include "game/scenes/boot/IntroController.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/scenes/boot/LoadingPopup.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// Gives each test a new world with a fixed clock. The start flag and the scene names are static
// and outlive a world, so they are reset here; otherwise one test's boot would decide how the next
// one's title behaves.
class BootTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    world = std::make_unique<engine::World>();
    world->GetTime().SetClock([this] { return now; });
    LoadingImageManager::_isGameStart = false;
    SceneStates::NowSceneName.clear();
    SceneStates::BeforeSceneName.clear();
  }
  void TearDown() override {
    // The world goes first, while the fixture its clock reads from is still whole. Network
    // reachability is global and some tests switch it off, so it is put back afterwards.
    world.reset();
    engine::Device::SetNetworkReachable(true);
    LoadingImageManager::_isGameStart = false;
    ProgressFixture::TearDown();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->Tick(kFrame);
  }

  // Read through the clock on each query. No test here changes it, so the date stays the same
  // however many frames run.
  engine::LocalDateTime now{2026, 3, 10, 12, 0, 0};
  std::unique_ptr<engine::World> world;
};

// A gauge with its picture and no loader, so the tests set the targets themselves and count the
// frames.
class GaugeTest : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    engine::Object* o = world->CreateObject("Gauge");
    image = o->AddComponent<engine::Image>();
    gauge = o->AddComponent<LoadingBarController>();
    gauge->_mImage = image;
  }
  // Frames until the gauge reports the target reached.
  int FramesTo(int target) {
    // The reached flag is cleared before the new target is set, or a flag left from the previous
    // target would end the count too early. The fill is not reset, so calls in one test build on
    // each other. The result is -1 if 100 frames pass without reaching the target.
    gauge->Set_Checking(false);
    gauge->Set_Persent(target);
    for (int frames = 1; frames <= 100; ++frames) {
      world->Tick(kFrame);
      if (gauge->_Checking()) return frames;
    }
    return -1;
  }
  engine::Image* image = nullptr;
  LoadingBarController* gauge = nullptr;
};

// Twenty frames for the whole gauge means 0.05, or 5 percent, a frame.
TEST_F(GaugeTest, FillsFromEmptyToFullInTwentyFrames) {
  EXPECT_EQ(FramesTo(100), 20);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  Run(5);
  EXPECT_FLOAT_EQ(gauge->Fill(), 1.0f) << "and no further";
}

// The targets run on from one another, and at 5 percent a frame the count is the gap divided by 5:
// from 10 to 30 takes 4 frames, from 60 to 85 takes 5. Changing one target therefore changes the
// count of the next one as well.
TEST_F(GaugeTest, ReachesEachBootTargetInTheFirstFrameAtOrAboveIt) {
  struct Step {
    int target, frames;
  };
  for (Step s : {Step{10, 2}, Step{30, 4}, Step{45, 3}, Step{60, 3}, Step{85, 5}, Step{90, 1}}) {
    EXPECT_EQ(FramesTo(s.target), s.frames) << s.target;
  }
  EXPECT_NEAR(gauge->Fill(), 0.9f, 1e-4f);
}

// With the fill at 0.6, a target of 20 is already passed, so the next frame reports it reached and
// the fill stays at 0.6.
TEST_F(GaugeTest, ATargetBelowTheFillIsReachedAtOnceAndTheGaugeNeverFalls) {
  FramesTo(60);
  EXPECT_EQ(FramesTo(20), 1);
  EXPECT_NEAR(gauge->Fill(), 0.6f, 1e-4f);
}

TEST_F(BootTest, TheStartSceneOpensTheLoadSceneAfterATenthOfASecond) {
  world->Scenes().Register(kStartSceneName, BuildStartScene);
  world->Scenes().Register(kLoadSceneName, [](engine::World&) {});
  world->Scenes().LoadSceneNow(kStartSceneName);
  // Five frames are about 0.083 s, just short of the delay; the three after them bring the total
  // to about 0.133 s, just past it.
  Run(5);
  EXPECT_EQ(world->Scenes().ActiveSceneName(), kStartSceneName);
  Run(3);
  EXPECT_EQ(world->Scenes().ActiveSceneName(), kLoadSceneName);
}

// Sets up a loader with recording services. SetUp only prepares the services; a test must assign
// them to the loader before its first frame, or leave them out to see the steps skipped.
class LoaderTest : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    world->Scenes().Register(kMainSceneName, [](engine::World&) {});
    PlayerData::Create(*world);
    engine::Object* o = world->CreateObject("Loader");
    o->SetDontDestroyOnLoad(true);  // kept past the switch to read its log
    gauge = o->AddComponent<LoadingBarController>();
    loader = o->AddComponent<LoadManager>();
    loader->LoadingGauge = gauge;
    // Makes a callback that appends its name to calls. It keeps the bare pointer, which is fine
    // for string literals since they live as long as the program.
    auto note = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    services.PurchaserInit = note("Purchaser.Init");
    services.InitAds = note("AdsManager.InitAds");
    services.FirebaseInit = note("FirebaseManager.Init");
    services.LanguageInit = note("LanguageManager.Init");
    services.InitGPGS = note("GpgsManager.InitGPGS");
    // The store answers for items 0 to 6 and packages 0 to 2 once catalogueReady is set. The flag
    // is read at the time of the call, so a test can make the store answer in the middle of a
    // boot.
    services.GetItems = [this](int i) { return catalogueReady && i < 7; };
    services.GetPackageItems = [this](int j) { return catalogueReady && j < 3; };
  }
  // Frames until MainScene is active, at most `limit`.
  int BootFrames(int limit) {
    // Counts from 1, so a boot that finishes gives a positive number and one that runs past the
    // limit gives -1; callers check for a result above 0.
    for (int f = 1; f <= limit; ++f) {
      world->Tick(kFrame);
      if (world->Scenes().ActiveSceneName() == kMainSceneName) return f;
    }
    return -1;
  }
  LoadingBarController* gauge = nullptr;
  LoadManager* loader = nullptr;
  BootServices services;
  std::vector<std::string> calls;
  bool catalogueReady = false;
};

TEST_F(LoaderTest, CallsTheServicesInTheirOrderOneGaugeStepApart) {
  loader->services = services;
  catalogueReady = true;
  engine::Device::SetNetworkReachable(true);
  std::vector<int> targets;
  for (int f = 0; f < 200 && world->Scenes().ActiveSceneName() != kMainSceneName; ++f) {
    world->Tick(kFrame);
    if (world->Scenes().ActiveSceneName() == kMainSceneName) break;
    // Notes a target only when it differs from the last one, which reduces many frames to the
    // sequence of steps. The leading 0 is the gauge's target before the first step sets one.
    if (targets.empty() || targets.back() != gauge->_Persent()) targets.push_back(gauge->_Persent());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"Purchaser.Init", "AdsManager.InitAds", "FirebaseManager.Init",
                                             "LanguageManager.Init", "GpgsManager.InitGPGS"}));
  // The boot log holds more than the service calls: it also names skipped steps, the loading of
  // the player data and the final scene, so it shows where those fall between the services.
  EXPECT_EQ(loader->BootLog(),
            (std::vector<std::string>{"Purchaser.Init", "AdsManager.InitAds", "skip DataContainer.InitData",
                                      "PlayerData.LoadData", "FirebaseManager.Init", "LanguageManager.Init",
                                      "GpgsManager.InitGPGS", "store catalogue", "MainScene"}))
      << "no stage data holder here: skipped";
  EXPECT_EQ(targets, (std::vector<int>{0, 10, 30, 45, 60, 85, 90}));
  EXPECT_EQ(world->Scenes().ActiveSceneName(), kMainSceneName);
  EXPECT_TRUE(LoadingImageManager::_isGameStart);
  EXPECT_EQ(LoadingImageManager::LoadingImageNumber, 100) << "no picture yet: the first cover is the black one";
  EXPECT_EQ(engine::Device::TargetFrameRate(), 60);
  EXPECT_FALSE(engine::Device::VSync());
}

// With no callbacks at all the boot must still reach the main scene, leaving a skip entry in the
// log for what it could not call.
TEST_F(LoaderTest, MissingServicesAreSkipped) {
  loader->services = BootServices{};
  EXPECT_GT(BootFrames(200), 0);
  const auto& log = loader->BootLog();
  EXPECT_EQ(log.front(), "skip Purchaser.Init");
  EXPECT_NE(std::find(log.begin(), log.end(), "skip GpgsManager.InitGPGS"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "skip store catalogue: no store"), log.end());
}

// The catalogue is never ready here, so a boot that waited for it would run into the ten second
// limit; finishing within 200 frames, about 3.3 s, shows that it did not wait.
TEST_F(LoaderTest, WithoutNetworkTheStoreIsNotAwaited) {
  loader->services = services;
  engine::Device::SetNetworkReachable(false);
  EXPECT_GT(BootFrames(200), 0);
  EXPECT_NE(std::find(loader->BootLog().begin(), loader->BootLog().end(), "skip store catalogue: no network"),
            loader->BootLog().end());
}

TEST_F(LoaderTest, WithNetworkTheBootWaitsForTheWholeCatalogueWithinItsTimeLimit) {
  loader->services = services;
  engine::Device::SetNetworkReachable(true);
  // Two seconds go by with the store silent, long enough for the earlier steps to finish and well
  // inside the time limit. The gauge target rests at 85 until the catalogue is there.
  Run(120);
  EXPECT_NE(world->Scenes().ActiveSceneName(), kMainSceneName) << "still waiting for the store";
  EXPECT_EQ(gauge->_Persent(), 85);
  catalogueReady = true;
  EXPECT_GT(BootFrames(60), 0);
}

TEST_F(LoaderTest, AStoreThatNeverAnswersHoldsTheBootOnlyUntilTheTimeLimit) {
  loader->services = services;
  engine::Device::SetNetworkReachable(true);
  int frames = BootFrames(2000);
  ASSERT_GT(frames, 0);
  // At 60 frames a second the boot must take from 600 to fewer than 720 frames: the ten second
  // wait plus less than two seconds for the other steps. The limit of 2000 frames only keeps a
  // hanging boot from looping forever.
  EXPECT_GE(frames * kFrame, 10.0f);
  EXPECT_LT(frames * kFrame, 10.0f + 2);
  EXPECT_NE(std::find(loader->BootLog().begin(), loader->BootLog().end(), "store catalogue: time limit"),
            loader->BootLog().end());
}

// A device language without a number of its own, or an empty one, gives 0.
TEST(TitleLanguage, DeviceLanguagesMapToTheGameNumbers) {
  struct Case {
    const char* device;
    int number;
  };
  for (Case c : {Case{"en", 1}, Case{"fr", 2}, Case{"de", 3}, Case{"es", 4}, Case{"it", 5}, Case{"ru", 6},
                 Case{"pt", 7}, Case{"tr", 8}, Case{"ja", 10}, Case{"zh-Hans", 11}, Case{"zh-Hant", 12},
                 Case{"id", 13}, Case{"th", 15}, Case{"ms", 0}, Case{"nl", 0}, Case{"", 0}})
    EXPECT_EQ(LanguageNumberOfDevice(c.device), c.number) << c.device;
  // The way back is not an exact inverse: 0 stands for no match going in, yet it comes out as
  // "en", whose own number is 1.
  EXPECT_EQ(LanguageCodeOf(9), "ko");
  EXPECT_EQ(LanguageCodeOf(11), "zh-Hans");
  EXPECT_EQ(LanguageCodeOf(0), "en");
}

// Builds the real main scene with its title overlay. The player data is created first, so a test
// can store a language or the accepted terms before calling Enter.
class TitleTest : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    data = PlayerData::Create(*world);
  }
  // The main scene as the boot leaves it.
  IntroController* Enter(const std::string& device) {
    // The flag must be set before the scene is built, since without it the title is skipped. The
    // device language is then replaced before the first frame, because the two frames run here are
    // the ones that choose the player's language from it.
    LoadingImageManager::_isGameStart = true;
    BuildMainScene(*world);
    intro = world->FindObjectOfType<IntroController>(true);
    intro->deviceLanguage = device;
    Run(2);
    return intro;
  }
  std::string TopPopup() const {
    // Gives an empty name when no popup is open, so tests can compare names without a null check.
    engine::Object* top = PopupManager::GetInstance()->TopPopup();
    return top ? top->Name() : "";
  }
  PlayerData* data = nullptr;
  IntroController* intro = nullptr;
};

TEST_F(TitleTest, ANewPlayerGetsTheDeviceLanguageAndTheTitleOpens) {
  Enter("de");
  EXPECT_EQ(data->NumLanguage(), 3);
  EXPECT_TRUE(intro->IsOpenStart());
  EXPECT_FALSE(intro->IsFirst());
  EXPECT_TRUE(intro->animator->IsInState("Open"));
  EXPECT_EQ(TopPopup(), "");
}

// "nl" maps to 0, which is stored as it is and does not keep the title from opening.
TEST_F(TitleTest, AnUnlistedDeviceLanguageLeavesTheChoiceOpen) {
  Enter("nl");
  EXPECT_EQ(data->NumLanguage(), 0);
  EXPECT_TRUE(intro->IsOpenStart());
}

// Follows the terms popup from opening to acceptance. One ticked box is not enough and the back
// key does not close it; with both boxes ticked the check stores the acceptance, the popup goes
// and the title opens in its "First" state.
TEST_F(TitleTest, AKoreanDeviceWaitsForTheTermsAndThenOpensWithFirst) {
  Enter("ko");
  EXPECT_EQ(data->NumLanguage(), 9);
  EXPECT_TRUE(intro->IsFirst());
  ASSERT_EQ(TopPopup(), "Popup_PrivacyPolicy_KR");
  auto* terms = PopupManager::GetInstance()->TopPopup()->GetComponent<PrivacyPolicyPopup>();
  // The popup has a device language of its own, so setting the one on the title is not enough.
  terms->deviceLanguage = "ko";
  Run(30);
  EXPECT_FALSE(intro->IsOpenStart()) << "the title waits";
  terms->_toggleList[0]->SetIsOn(true);
  terms->PrivacyCheck();
  EXPECT_FALSE(data->IsTermsOfUse_KR()) << "one box unticked: stays";
  terms->PressedBackKey();
  EXPECT_EQ(TopPopup(), "Popup_PrivacyPolicy_KR");
  terms->_toggleList[1]->SetIsOn(true);
  terms->PrivacyCheck();
  EXPECT_TRUE(data->IsTermsOfUse_KR());
  Run(2);
  EXPECT_TRUE(intro->IsOpenStart());
  EXPECT_TRUE(intro->animator->IsInState("First"));
  EXPECT_EQ(TopPopup(), "");
}

// Language and acceptance are both stored before the scene is built, so no popup holds the title
// back.
TEST_F(TitleTest, AKoreanPlayerWhoAcceptedSeesTheTitleAtOnce) {
  data->SetNumLanguage(9);
  data->SetIsTermsOfUse_KR(true);
  Enter("ko");
  EXPECT_FALSE(intro->IsFirst());
  EXPECT_TRUE(intro->IsOpenStart());
}

TEST_F(TitleTest, PlayActsOnceClosesTheTitleAndOffersTheWeeklyBonusWhenDue) {
  Enter("en");
  // An empty popup takes the place of the weekly bonus under the same name, so the test sees that
  // it was opened without building its contents.
  PopupList::GetInstance()->Set(EPopup::Popup_WeeklyBonus, {"Popup_WeeklyBonus", [](engine::Object&) {}});
  Run(60);
  intro->OnClickPlay();
  intro->OnClickPlay();
  // Three frames after the press are 0.05 s, before the tenth of a second is over; five more make
  // about 0.133 s, after it. By then the start flag is down and the bonus popup is open.
  Run(3);
  EXPECT_TRUE(LoadingImageManager::_isGameStart) << "a tenth of a second first";
  Run(5);
  EXPECT_FALSE(LoadingImageManager::_isGameStart);
  EXPECT_EQ(TopPopup(), "Popup_WeeklyBonus");
  EXPECT_EQ(PopupManager::GetInstance()->Popups().size(), 1u) << "the second press did nothing";
  Run(40);
  EXPECT_FALSE(world->FindObject("TitleOverlay")) << "hidden once its closing ends";
}

// The start flag is down and a scene came before this one, as after a game. The title object is
// still built but inactive, so the search asks for inactive objects too.
TEST_F(TitleTest, ReturningFromAnotherSceneSkipsTheTitle) {
  LoadingImageManager::_isGameStart = false;
  SceneStates::BeforeSceneName = "GameScene";
  BuildMainScene(*world);
  Run(2);
  IntroController* title = world->FindObjectOfType<IntroController>(true);
  EXPECT_FALSE(title->GetObject().ActiveSelf());
  EXPECT_FALSE(title->IsOpenStart());
}

TEST_F(BootTest, TheBusySpinnerTurnsAndRemovesItselfAfterEightSeconds) {
  engine::Object* layer = world->CreateObject("PopupManager");
  layer->AddComponent<PopupManager>();
  engine::Object* o = world->CreateObject("Popup_Loading", layer);
  engine::Object* spinner = world->CreateObject("Spinner", o);
  auto* popup = o->AddComponent<LoadingPopup>();
  popup->LoadingImage = spinner;
  Run(2);
  EXPECT_FLOAT_EQ(spinner->LocalRotation(), -45.0f);
  // The back key must not remove the spinner; the wait below shows that it is still there long
  // after.
  popup->PressedBackKey();
  engine::Ref<engine::Object> watched(o);  // freed once destroyed
  // With the two frames above, this makes about 7 s, short of the eight; the next 120 frames bring
  // it to about 9 s, past them. The reference is watched because the bare pointer can't be used
  // once the object is freed.
  Run(60 * 7);
  EXPECT_TRUE(watched);
  Run(60 * 2);
  EXPECT_FALSE(watched);
}

TEST_F(BootTest, TheCloudLoadQuestionWithoutNetworkSaysSo) {
  engine::Object* layer = world->CreateObject("PopupManager");
  // The log popup is registered with a builder that adds just its component, enough for the
  // manager to open it by its number.
  layer->AddComponent<PopupList>()->Set(EPopup::Popup_TextLog, {"Popup_TextLog", [](engine::Object& root) {
                                                                  root.AddComponent<TextLogPopup>();
                                                                }});
  auto* manager = layer->AddComponent<PopupManager>();
  engine::Object* q = world->CreateObject("Popup_LoadQuestion", layer);
  auto* question = q->AddComponent<LoadQuestionPopup>();
  engine::Device::SetNetworkReachable(false);
  // No frame is run after the click: the question must be marked destroyed and the message must be
  // on top as soon as the call returns.
  question->OnClickLoadButton();
  EXPECT_TRUE(q->IsDestroyed());
  ASSERT_NE(manager->TopPopup(), nullptr);
  EXPECT_EQ(manager->TopPopup()->Name(), "Popup_TextLog");
}

}  // namespace
}  // namespace game
