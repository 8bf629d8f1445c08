// The settings popup's switches and buttons, the rating popup and where
// its close leads, and the exit popup of the map: the back key opens and
// closes it, quitting ends the frame loop with the store intact.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Resources.h"
#include "game/economy/settings/SettingsWidgets.h"
#include "game/economy/settings/SetupPopup.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/scenes/map/SectionMap.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/scenes/map/StageMap.h"
#include "game/services/LanguagePopup.h"
#include "game/stage/StageStatus.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

using economy_test::kFrame;

// Drives the settings, rating and exit popups as a player would and checks the stored data, the
// sound volumes, the top popup and the log. SetupPopupTest builds a small world with a sound
// manager and the popup templates; its tests open a popup, act on it, let frames run and clear the
// popups between table rows. GameExitTest at the end runs a whole application, because it needs
// the real back key and the frame loop. Stage number, scene name, network state and forced map
// style are static, so rows set the ones they depend on. Reopen comes before stored values are
// read back.
class SetupPopupTest : public economy_test::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    engine::Localization::SetLanguage("en");
    engine::Device::SetNetworkReachable(true);
    // The rating tests overwrite this static number with 12 and 20, so the value found here is
    // kept for TearDown to put back.
    savedStage = StageStatus::StageNumber;
    MakeData(0);
    sound = SoundManager::Create(*world, 2);
    MakeManager();
    FillSettingsPopups(*list);
    FillStartOfStagePopups(*list);
    FillMapPopups(*list);
    list->Set(EPopup::Popup_Language, LanguagePopupTemplate());
    Frame();
  }
  void TearDown() override {
    StageStatus::StageNumber = savedStage;
    // The cloud test switches the network off for some rows. If a row stops early, this keeps the
    // offline state from reaching the next test.
    engine::Device::SetNetworkReachable(true);
    EconomyFixture::TearDown();
  }
  // Returns null when no popup is open and also when the top one is not the settings popup, so
  // callers assert the result before using it.
  SetupPopup* OpenSetup() {
    manager->OnClickSetup();
    Frame();
    engine::Object* top = manager->TopPopup();
    return top ? top->GetComponent<SetupPopup>() : nullptr;
  }
  // An empty string stands for no open popup, which lets tests compare names without a null check
  // of their own.
  std::string Top() const {
    engine::Object* top = manager->TopPopup();
    return top ? top->Name() : "";
  }
  // Destroys the popups directly instead of calling their OffPopupSetting, so a rating popup does
  // not lead on to another popup or scene. The frame afterwards lets the next row start with
  // nothing open.
  void CloseAll() {
    for (engine::Object* o : manager->Popups()) world->Destroy(o);
    Frame();
  }

  SoundManager* sound = nullptr;
  int savedStage = 1;
};

// A toggle without an IconToggle child gives an empty string, which fails the comparison with a
// picture path instead of crashing.
std::string Icon(Toggle* toggle) {
  engine::Object* icon = toggle->GetObject().FindDescendant("IconToggle");
  return icon ? icon->GetComponent<engine::Image>()->Picture() : "";
}

// Each switch shows its stored setting when the popup opens; a tap writes
// the setting at once, swaps the icon and sets the volume (music on at 0.8).
TEST_F(SetupPopupTest, TheSwitchesShowTheStoredSettingsAndWriteThemAtOnce) {
  // The values index the toggles array in the loop below, so the order of the two must stay the
  // same: music, effects, push.
  enum Which { kMusic, kEffects, kPush };
  struct Case {
    const char* name;
    Which which;
    bool stored;
    const char* iconBefore;
    const char* iconAfter;
    float volume;  // of the switch's players after the tap; -1 for none
  };
  const Case cases[] = {
      {"music on", kMusic, false, "art/ui/setup/music_off.svg", "art/ui/setup/music_on.svg", 0.8f},
      {"music off", kMusic, true, "art/ui/setup/music_on.svg", "art/ui/setup/music_off.svg", 0.0f},
      {"effects on", kEffects, false, "art/ui/setup/sound_off.svg", "art/ui/setup/sound_on.svg", 1.0f},
      {"effects off", kEffects, true, "art/ui/setup/sound_on.svg", "art/ui/setup/sound_off.svg", 0.0f},
      {"push on", kPush, false, "art/ui/setup/push_off.svg", "art/ui/setup/push_on.svg", -1},
      {"push off", kPush, true, "art/ui/setup/push_on.svg", "art/ui/setup/push_off.svg", -1},
  };
  // Reads the player's data and not the toggle, so the checks after a tap prove that the setting
  // was written and not just drawn.
  auto stored = [this](Which w) {
    return w == kMusic ? data->IsPlayBGM() : (w == kEffects ? data->IsPlaySFX() : data->IsPush());
  };
  // In the row "music on", music starts off while effects and push start on. After the tap music
  // must read on and the other two must still read on; a tap that flipped a neighbour would show
  // up as off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other two switches hold the opposite value: a tap changes only its own.
    data->SetIsPlayBGM(c.which == kMusic ? c.stored : !c.stored);
    data->SetIsPlaySFX(c.which == kEffects ? c.stored : !c.stored);
    data->SetIsPush(c.which == kPush ? c.stored : !c.stored);
    SetupPopup* popup = OpenSetup();
    ASSERT_NE(popup, nullptr);
    Toggle* toggles[] = {popup->_soundBGM.get(), popup->_soundSFX.get(), popup->_push.get()};
    Toggle* mine = toggles[c.which];
    EXPECT_EQ(mine->IsOn(), c.stored);
    EXPECT_EQ(Icon(mine), c.iconBefore);
    for (Which other : {kMusic, kEffects, kPush}) {
      if (other != c.which) {
        EXPECT_EQ(toggles[other]->IsOn(), !c.stored);
      }
    }

    // The players are stopped and emptied first, so the button clip found after the tap can only
    // come from the tap itself.
    for (auto& source : sound->SFXSource) source->Stop(), source->SetClip("");
    mine->OnPointerClick({});
    EXPECT_EQ(stored(c.which), !c.stored);
    EXPECT_EQ(Icon(mine), c.iconAfter);
    for (Which other : {kMusic, kEffects, kPush}) {
      if (other != c.which) {
        EXPECT_EQ(stored(other), !c.stored);
      }
    }
    // The push switch has no players, so its volume of -1 is never compared.
    if (c.which == kMusic) {
      EXPECT_FLOAT_EQ(sound->BGMSource->Volume(), c.volume);
    } else if (c.which == kEffects) {
      for (auto& source : sound->SFXSource) EXPECT_FLOAT_EQ(source->Volume(), c.volume);
    }
    // The clip is expected in the row that turns the effects off as well: the sound is still
    // assigned, but its player's volume is 0 by then.
    EXPECT_EQ(sound->SFXSource[0]->Clip(), sound->ButtonPush) << "a tap sounds like a button";
    CloseAll();
  }
}

// Off stays off on later frames, and the choices are written through: the
// next run reads them.
TEST_F(SetupPopupTest, TheSwitchesLastAcrossFramesAndRuns) {
  // Music and push are set here, and both are flipped further down. The effects switch is left
  // alone, so reading it as on at the end shows that saving the others did not disturb it.
  data->SetIsPlayBGM(true);
  data->SetIsPush(false);
  SetupPopup* popup = OpenSetup();
  ASSERT_NE(popup, nullptr);
  Run(0.2f);
  EXPECT_FLOAT_EQ(sound->BGMSource->Volume(), 0.8f);
  // The toggle is set directly, without a pointer click, so the volume must follow the change of
  // value and not the tap.
  popup->_soundBGM->SetIsOn(false);
  Run(0.2f);
  EXPECT_FLOAT_EQ(sound->BGMSource->Volume(), 0.0f) << "and stays silent on later frames";
  popup->_push->SetIsOn(true);
  Reopen();
  // A new world with new player data makes LoadData fetch the values from the reopened store
  // instead of finding them in memory. The old world goes away here, so popup and sound, which
  // belong to it, must not be used after this line.
  world = std::make_unique<engine::World>();
  data = PlayerData::Create(*world);
  data->LoadData();
  EXPECT_FALSE(data->IsPlayBGM());
  EXPECT_TRUE(data->IsPlaySFX());
  EXPECT_TRUE(data->IsPush());
}

// The map button shows the stored choice and swaps it; the command line's
// choice wins over it for the run but leaves the stored one alone.
TEST_F(SetupPopupTest, TheMapButtonStoresTheChoiceAndTheCommandLineOverridesIt) {
  struct Case {
    const char* name;
    int stored;  // -1: never chosen
    int clicks;
    // Stands for the command line's choice: empty for none, false for the grid, true for the
    // sections.
    std::optional<bool> forced;
    const char* shownBefore;
    const char* shownAfter;
    int storedAfter;
    bool sections;
  };
  // The label follows the stored choice, while Sections() follows the forced one if there is one.
  // In the last row 0 is stored and the grid is forced: the tap stores 1 and the label changes to
  // sections, yet Sections() stays false. A choice never made behaves like the grid, so one tap on
  // it stores 1.
  const Case cases[] = {
      {"first run", -1, 0, std::nullopt, "Setup_MapGrid", "Setup_MapGrid", -1, false},
      {"grid to sections", -1, 1, std::nullopt, "Setup_MapGrid", "Setup_MapSections", 1, true},
      {"sections to grid", 1, 1, std::nullopt, "Setup_MapSections", "Setup_MapGrid", 0, false},
      {"two taps come back", 0, 2, std::nullopt, "Setup_MapGrid", "Setup_MapGrid", 0, false},
      {"--map grid over sections", 1, 0, false, "Setup_MapSections", "Setup_MapSections", 1, false},
      {"--map sections over grid", 0, 0, true, "Setup_MapGrid", "Setup_MapGrid", 0, true},
      {"a tap under --map grid", 0, 1, false, "Setup_MapGrid", "Setup_MapSections", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row with -1 writes nothing. That gives a true first run because the row before it deleted
    // the key.
    if (c.stored >= 0) EncryptedPlayerPrefs::SetInt("StageMapSections", c.stored);
    StageMapStyle::Forced = c.forced;
    SetupPopup* popup = OpenSetup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->mapStyleText);
    EXPECT_EQ(popup->mapStyleText->Term(), c.shownBefore);
    engine::Object* button = popup->GetObject().FindDescendant("MapStyle");
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < c.clicks; ++i) button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(popup->mapStyleText->Term(), c.shownAfter);
    EXPECT_EQ(StageMapStyle::Sections(), c.sections);
    // Kept across starts.
    CloseAll();
    Reopen();
    // The default of -1 tells a key that was never written from a stored 0, which is what the
    // first row depends on.
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("StageMapSections", -1), c.storedAfter);
    // The forced style is static and the key is in the store. Both are cleared so that the next
    // row starts without a choice.
    StageMapStyle::Forced.reset();
    EncryptedPlayerPrefs::DeleteKey("StageMapSections");
  }
}

TEST_F(SetupPopupTest, TheVersionReadsVAndTheVersionWithoutASpace) {
  SetupPopup* popup = OpenSetup();
  ASSERT_NE(popup, nullptr);
  const std::string shown = popup->versionText->GetText();
  EXPECT_EQ(shown, "v" + engine::Device::ApplicationVersion());
  EXPECT_EQ(shown.find(' '), std::string::npos);
  // A bare "v" would pass the two checks above if the version were empty; the length rules that
  // out.
  EXPECT_GT(shown.size(), 1u);
}

TEST_F(SetupPopupTest, CloudButtonsTellWhyNothingWasSavedOrLoaded) {
  struct Case {
    const char* name;
    bool online;
    bool signedIn;
    bool save;
    // 5 stands for the notice with the term NotConnectNetwork and 3 for Failed Load, as the
    // comparison at the end of the loop spells out.
    int text;  // the notice shown, -1 none
  };
  // The network is judged before the sign-in: the second row is signed in but offline and gets the
  // network notice. Online, a load fails with the same notice whether the player is signed out or
  // the service is absent. A save without game services shows no notice, just a line in the log.
  const Case cases[] = {
      {"save offline", false, false, true, 5},
      {"load offline", false, true, false, 5},
      {"load signed out", true, false, false, 3},
      {"load without a saved-game service", true, true, false, 3},
      {"save without game services", true, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Device::SetNetworkReachable(c.online);
    data->SetIsGpgsLogin(c.signedIn);
    SetupPopup* popup = OpenSetup();
    ASSERT_NE(popup, nullptr);
    // Emptied after the popup has opened, so the words looked for below must come from the click.
    log.clear();
    if (c.save)
      popup->SaveButton->GetComponent<engine::Button>()->Click();
    else
      popup->LoadButton->GetComponent<engine::Button>()->Click();
    Frame();
    if (c.text < 0) {
      EXPECT_EQ(Top(), "Popup_Setup_AOS");
      EXPECT_NE(log.find("cloud save"), std::string::npos) << log;
    } else {
      ASSERT_EQ(Top(), "Popup_TextLog");
      EXPECT_EQ(manager->TopPopup()->GetComponent<TextLogPopup>()->_localization->Term(),
                c.text == 5 ? "NotConnectNetwork" : "Failed Load");
    }
    CloseAll();
  }
}

TEST_F(SetupPopupTest, TheLanguageButtonOpensTheLanguagePopupAndTheBackKeyCloses) {
  SetupPopup* popup = OpenSetup();
  ASSERT_NE(popup, nullptr);
  popup->OnClickLanguage();
  Frame();
  EXPECT_EQ(Top(), "Popup_Language");
  CloseAll();
  popup = OpenSetup();
  manager->OnBackKey();
  // Closing takes some time, so the check waits half a second and not a single frame.
  Run(0.5f);
  EXPECT_EQ(Top(), "") << "closed by the back key";
}

// One way of asking for a rating and where closing it must lead. When a scene is given, the field
// top is not used: the loading popup is expected on top instead.
struct RateCase {
  int valueType;
  int stage;
  const char* top;     // the popup open afterwards
  int stageInfo;       // its stage, 0 for none
  const char* scene;   // the scene asked for, "" none
};

TEST_F(SetupPopupTest, ClosingTheRatingPopupLeadsWhereItWasAsked) {
  // With stage 12, value type 1 returns to the stage information of 12 and value type 2 moves on
  // to 13. Value type 0 changes to the main scene, and a number without a meaning of its own, such
  // as 7, just closes the popup.
  const RateCase cases[] = {
      {0, 12, "", 0, "MainScene"},
      {1, 12, "Popup_StageInfo", 12, ""},
      {2, 12, "Popup_StageInfo", 13, ""},
      {7, 12, "", 0, ""},
  };
  // The covering half of a scene change, standing in for the real one.
  manager->RegisterPopup("Popup_LoadingTutorial", {"Popup_LoadingTutorial", [](engine::Object&) {}});
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.valueType);
    // The first row ends with MainScene as the current scene, so the name is set again for each
    // row; otherwise the later rows could not show that no change was asked for.
    SceneStates::NowSceneName = "GameScene";
    StageStatus::StageNumber = c.stage;
    manager->OnClickRateUs(c.valueType);
    Frame();
    ASSERT_EQ(Top(), "Popup_Rate_Us");
    auto* rate = manager->TopPopup()->GetComponent<RateUsPopup>();
    EXPECT_EQ(rate->valueType(), c.valueType);
    // Closes through the popup's own method, because that is where the next step is chosen;
    // CloseAll would skip it.
    rate->OffPopupSetting();
    Run(0.5f);
    EXPECT_EQ(Top(), std::string(c.scene).empty() ? c.top : "Popup_LoadingTutorial");
    if (c.stageInfo) {
      EXPECT_EQ(manager->TopPopup()->GetComponent<StageInfoPop>()->selectStageNumber, c.stageInfo);
    }
    EXPECT_EQ(SceneStates::NowSceneName, std::string(c.scene).empty() ? "GameScene" : c.scene);
    CloseAll();
  }
}

TEST_F(SetupPopupTest, RatingStopsTheRequestsAndCloses) {
  StageStatus::StageNumber = 20;
  manager->OnClickRateUs(1);
  Frame();
  auto* rate = manager->TopPopup()->GetComponent<RateUsPopup>();
  ASSERT_NE(rate, nullptr);
  // Cleared here so that the store request found below belongs to the click on the review button.
  log.clear();
  rate->OnClickReview();
  Run(0.5f);
  EXPECT_TRUE(data->IsRateUs());
  EXPECT_NE(log.find("market://details?id=com.zembrafolk.aos.paddlenova"), std::string::npos)
      << "the store page was asked for (refused on the desktop): " << log;
  // The review closes the popup along the usual way, so value type 1 still leads to the stage
  // information.
  EXPECT_EQ(Top(), "Popup_StageInfo");
}

// The whole main scene: Escape is the back key.
class GameExitTest : public progress_test::ProgressFixture {};

TEST_F(GameExitTest, EscapeOnTheMapOpensTheExitPopupOnceAndASecondEscapeClosesIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  engine::Localization::SetLanguage("en");
  LoadingImageManager::CallLoadingPopup = false;
  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(app.Open());
  engine::World& world = app.GetWorld();
  PlayerData* data = PlayerData::Create(world);
  PopupManager* popups = economy_test::OpenLobby(app);
  ASSERT_NE(popups, nullptr);
  auto frames = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) app.Frame(1.0f / 60, false);
  };
  frames(0.6f);
  // Counts the exit popups among all open ones instead of looking at the top, so a second copy
  // hidden under the first would be noticed.
  auto exits = [&] {
    int n = 0;
    for (engine::Object* o : popups->Popups())
      if (o->GetComponent<GameExitPopup>()) ++n;
    return n;
  };
  world.Events().QueueBackKey();
  frames(0.1f);
  EXPECT_EQ(exits(), 1);
  // A held key repeats: within half a second it does nothing more.
  world.Events().QueueBackKey();
  frames(0.1f);
  EXPECT_EQ(exits(), 1);
  // Together with the 0.1 seconds above, about 0.6 seconds lie between the ignored press and the
  // next one, which is past the half second of pause.
  frames(0.5f);
  world.Events().QueueBackKey();
  frames(0.5f);
  EXPECT_EQ(exits(), 0) << "the second Escape closes it";
  // Leaving the exit popup with the back key must not count as a choice to quit.
  EXPECT_FALSE(world.QuitRequested());

  // Quitting through it ends the loop and leaves every value readable.
  data->SetGold(1234);
  // The values are written shortly before the quit, so the dump below shows that ending the loop
  // did not lose or damage them.
  data->SetPresentLevel(12);
  data->SetBigBallReinforce(3);
  frames(0.6f);
  world.Events().QueueBackKey();
  frames(0.1f);
  ASSERT_EQ(exits(), 1);
  engine::Object* top = popups->TopPopup();
  top->FindDescendant("Quit")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(world.QuitRequested());
  // Quitting has already been requested when Run is entered, so it returns instead of going on
  // with frames.
  EXPECT_TRUE(app.Run()) << "the loop ends at once";
  Reopen();
  std::ostringstream dump;
  std::string error;
  ASSERT_TRUE(PlayerData::WritePrefsDump(dump, &error)) << error;
  const std::string text = dump.str();
  EXPECT_NE(text.find("Gold 1234 ok"), std::string::npos) << text;
  EXPECT_NE(text.find("PresentLevel 12 ok"), std::string::npos) << text;
  EXPECT_NE(text.find("BigBallReinforce 3 ok"), std::string::npos) << text;
  // The search covers the whole dump, so a damaged value fails the test even if it is not one of
  // the three set above.
  EXPECT_EQ(text.find("tampered"), std::string::npos) << text;
  LoadingImageManager::CallLoadingPopup = false;
}

}  // namespace
}  // namespace game
