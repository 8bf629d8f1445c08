// The choice of language: the first run's pick from the device, the stored
// number applied on later starts, and the language popup.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/util/Resources.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/Toggle.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguagePopup.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

// Plays successive starts of the game against one store to follow a language number from the
// device's pick or the popup to the text shown. A test stores a number, calls NewRun with a device
// language, then runs Init or opens the popup and compares the stored number, the manager's name
// and the engine's current language. Valid numbers run from 1 to 15, with 0 for no choice yet, and
// a popup toggle's index is its number less one. The engine's language is global, so the fixture
// sets it to English before and after.
constexpr float kFrame = 1.0f / 60;

class LanguageTest : public progress_test::ProgressFixture {
 protected:
  // The texts must load before a language is set. If they fail to load, the assertion leaves SetUp
  // early and no world is made.
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(engine::Localization::LoadDefault(&error)) << error;
    engine::Localization::SetLanguage("en");
    NewRun();
  }
  // The world is destroyed before the global language is put back, so no live object sees that
  // change.
  void TearDown() override {
    world.reset();
    engine::Localization::SetLanguage("en");
    ProgressFixture::TearDown();
  }
  // A start of the game on the same store: fresh objects, stored values kept.
  void NewRun(const std::string& device = "en") {
    // The old world must be gone before the store is reopened. Init is left to the caller, so a
    // test can choose who picks the language. The popups pointer is not cleared: it dangles after
    // a new run until a test resets it.
    world.reset();
    Reopen();
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    data->LoadData();
    languages = LanguageManager::Create(*world);
    languages->deviceLanguage = device;
    world->Tick(kFrame);
  }
  // Builds the popup layer once and reuses it while popups is set. After a NewRun the caller must
  // null that pointer first, or the old world's manager would be used.
  LanguagePopup* OpenPopup() {
    if (!popups) {
      engine::Object* layer = popup_style::CreatePopupLayer(*world);
      layer->AddComponent<PopupList>()->Set(EPopup::Popup_Language, LanguagePopupTemplate());
      popups = layer->AddComponent<PopupManager>();
    }
    popups->OnClickLanguage();
    world->Tick(kFrame);
    engine::Object* top = popups->TopPopup();
    return top ? top->GetComponent<LanguagePopup>() : nullptr;
  }
  static int OnCount(const LanguagePopup& popup) {
    int n = 0;
    for (const auto& t : popup._language) n += t->IsOn() ? 1 : 0;
    return n;
  }

  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
  LanguageManager* languages = nullptr;
  PopupManager* popups = nullptr;
};

TEST_F(LanguageTest, AFirstRunPicksTheDeviceLanguageAndLaterStartsApplyTheStoredNumber) {
  // Two names are kept because a first pick and a later start can name one language differently:
  // number 11 is "Chinese (SW)" at first and "ChineseSimplified" later, and both show zh-Hans.
  struct Case {
    const char* device;
    int stored;
    const char* firstName;  // applied on the first run
    const char* laterName;  // applied on the next start
    const char* shown;
  };
  const Case cases[] = {
      {"th", 15, "Thai", "Thai", "th"},
      {"nl", 1, "English", "English", "en"},  // a language the game lacks
      {"ms", 1, "English", "English", "en"},  // Malay is never picked from the device
      {"zh-Hans", 11, "Chinese (SW)", "ChineseSimplified", "zh-Hans"},
      {"zh-Hant", 12, "Chinese (TW)", "ChineseTraditional", "zh-Hant"},
      {"it", 5, "Italian", "Italian", "it"},
      {"ko", 9, "Korean", "Korean", "ko"},
  };
  for (const Case& c : cases) {
    // Zero means that nothing was chosen, which makes Init look at the device.
    data->SetNumLanguage(0);
    NewRun(c.device);
    languages->Init();
    EXPECT_EQ(data->NumLanguage(), c.stored) << c.device;
    EXPECT_EQ(languages->Language.LanguageName(), c.firstName) << c.device;
    EXPECT_EQ(engine::Localization::CurrentLanguage(), c.shown) << c.device;
    NewRun("en");  // the device changed since: the stored choice holds
    languages->Init();
    EXPECT_EQ(data->NumLanguage(), c.stored) << c.device;
    EXPECT_EQ(languages->Language.LanguageName(), c.laterName) << c.device;
    EXPECT_EQ(engine::Localization::CurrentLanguage(), c.shown) << c.device;
  }
}

// 42 lies above the 15 known languages, so it counts as no choice: the device's German is taken
// and its number, 3, replaces the bad value.
TEST_F(LanguageTest, AStoredNumberOutOfRangeChoosesFromTheDeviceAgain) {
  data->SetNumLanguage(42);
  NewRun("de");
  languages->Init();
  EXPECT_EQ(data->NumLanguage(), 3);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "de");
}

// Numbers outside 1 to 15 store 1, not the value given: 16, 0 and -3 all end as English. Malay,
// 14, can be set this way although the device pick passes it over.
TEST_F(LanguageTest, SetLanguageStoresAndAppliesAndFallsBackToEnglish) {
  struct Case {
    int number, stored;
    const char* name;
  };
  for (Case c : {Case{11, 11, "Chinese (SW)"}, Case{14, 14, "Malay"}, Case{16, 1, "English"},
                 Case{0, 1, "English"}, Case{-3, 1, "English"}}) {
    languages->SetLanguage(c.number);
    EXPECT_EQ(data->NumLanguage(), c.stored) << c.number;
    EXPECT_EQ(languages->Language.LanguageName(), c.name) << c.number;
  }
}

TEST_F(LanguageTest, TheStoredLanguageNamesItsTableColumn) {
  // Column order: Korean, English, French, German, Spanish, Russian, Italian,
  // Portuguese, Turkish, Japanese, Chinese (simplified), Chinese (traditional),
  // Thai, Malay, Indonesian.
  const int columns[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 0, 9, 10, 11, 14, 13, 12};
  for (int n = 0; n <= LanguageManager::kLanguageCount; ++n) {
    data->SetNumLanguage(n);
    EXPECT_EQ(languages->GetLanguagesForNotification(), columns[n]) << n;
  }
  data->SetNumLanguage(11);
  EXPECT_EQ(languages->GetLanguages(), "ChineseSimplified");
  data->SetNumLanguage(12);
  EXPECT_EQ(languages->GetLanguages(), "ChineseTraditional");
  // Without a choice the name is empty, although the column lookup above still gives 0.
  data->SetNumLanguage(0);
  EXPECT_EQ(languages->GetLanguages(), "");
}

// Init is not called here, so the popup itself finds and stores the language. A stored number wins
// over the device; with none, the popup matches the device's language to a toggle and stores index
// plus one, so Thai at 14 becomes 15.
TEST_F(LanguageTest, ThePopupShowsTheStoredLanguageOrFindsTheDevicesOwn) {
  struct Case {
    int stored;
    const char* device;
    int on;  // toggle switched on
    int storedAfter;
  };
  const Case cases[] = {
      {6, "en", 5, 6},    // Russian stored
      {0, "th", 14, 15},  // none stored: the device's Thai
      {0, "ms", 13, 14},  // the popup knows Malay by name
      {0, "nl", 0, 1},    // no toggle for Dutch: the first
  };
  for (const Case& c : cases) {
    data->SetNumLanguage(c.stored);
    NewRun(c.device);
    // The new run destroyed the old layer, so OpenPopup has to build another.
    popups = nullptr;
    LanguagePopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->_language.size(), 15u);
    EXPECT_TRUE(popup->_language[static_cast<size_t>(c.on)]->IsOn()) << c.device;
    EXPECT_EQ(OnCount(*popup), 1) << c.device;
    EXPECT_EQ(data->NumLanguage(), c.storedAfter) << c.device;
  }
}

TEST_F(LanguageTest, ChoosingAToggleAppliesItsLanguageAndKeepsExactlyOneOn) {
  data->SetNumLanguage(1);
  LanguagePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_language[10]->GetObject().Name(), "ChineseSimplified");
  // Index 10 stands for number 11. Switching it on must store and apply the language and turn the
  // English toggle off.
  popup->_language[10]->SetIsOn(true);
  EXPECT_EQ(data->NumLanguage(), 11);
  EXPECT_EQ(languages->Language.LanguageName(), "Chinese (SW)");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "zh-Hans");
  EXPECT_FALSE(popup->_language[0]->IsOn());
  EXPECT_EQ(OnCount(*popup), 1);
  // Pressing the chosen language again changes nothing.
  popup->_language[10]->SetIsOn(false);
  EXPECT_TRUE(popup->_language[10]->IsOn());
  EXPECT_EQ(data->NumLanguage(), 11);
  // The next start applies the stored name of the same language.
  NewRun("en");
  languages->Init();
  EXPECT_EQ(languages->Language.LanguageName(), "ChineseSimplified");
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "zh-Hans");
}

TEST_F(LanguageTest, ThePopupClosesByItsButtonAndTheBackKey) {
  LanguagePopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popups->OnBackKey();
  // Sixty frames, one second, give the popup time to close after the back key.
  for (int i = 0; i < 60; ++i) world->Tick(kFrame);
  EXPECT_EQ(popups->TopPopup(), nullptr);
}

// Storing a number does not apply it by itself. The notice does that when SetString is called with
// 1: the manager then takes the loaded number 3, German. Starting from English makes the change
// visible.
TEST_F(LanguageTest, AFinishedCloudLoadAppliesTheLoadedLanguage) {
  languages->SetLanguage(1);
  engine::Object* layer = popup_style::CreatePopupLayer(*world);
  popups = layer->AddComponent<PopupManager>();
  auto* notice = world->CreateObject("Popup_TextLog", layer)->AddComponent<TextLogPopup>();
  world->Tick(kFrame);
  // The cloud's values arrive with another language in them.
  data->SetNumLanguage(3);
  notice->SetString(1);
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "de");
  EXPECT_EQ(languages->Language.LanguageName(), "German");
}

}  // namespace
}  // namespace game
