/*
 * Checks term lookup, language changes, table loading and label redraw against a small inline
 * table, then checks the packaged table on disk. Localization and the log capture are shared
 * state, so the fixture's TearDown resets them, and the two package tests do their own cleanup
 * along with the content directory. The fixture loads the table and picks English before its
 * tests, so a lookup without a language argument starts from English.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"

namespace engine {
namespace {

// The gaps drive the fallback tests: Hello has no French text, OnlyEnglish no Korean, and Empty
// has an entry whose text is blank.
const char* kTable = R"({"languages": ["en", "ko", "fr"],
  "terms": {"Hello": {"en": "Hello", "ko": "안녕하세요"},
            "OnlyEnglish": {"en": "Only"},
            "Empty": {"en": ""}}})";

class LocalizationTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetCapture(&log);
    std::string error;
    ASSERT_TRUE(Localization::LoadFromText(kTable, &error)) << error;
    ASSERT_TRUE(Localization::SetLanguage("en"));
  }
  void TearDown() override {
    Localization::Clear();
    Log::SetCapture(nullptr);
  }
  std::string log;
};

TEST_F(LocalizationTest, TermsShowInTheCurrentLanguageAndFallBackToEnglish) {
  EXPECT_EQ(Localization::GetTerm("Hello"), "Hello");
  ASSERT_TRUE(Localization::SetLanguage("ko"));
  EXPECT_EQ(Localization::GetTerm("Hello"), "안녕하세요");
  EXPECT_EQ(Localization::GetTerm("OnlyEnglish"), "Only");
  // "fr" is declared but has no text for Hello, so the switch succeeds and the lookup falls back
  // to English.
  ASSERT_TRUE(Localization::SetLanguage("fr"));
  EXPECT_EQ(Localization::GetTerm("Hello"), "Hello");
}

TEST_F(LocalizationTest, AMissingTermShowsItselfAndIsLoggedOnce) {
  EXPECT_EQ(Localization::GetTerm("No_Such_Term"), "No_Such_Term");
  EXPECT_EQ(Localization::GetTerm("No_Such_Term"), "No_Such_Term");
  size_t first = log.find("No_Such_Term");
  ASSERT_NE(first, std::string::npos);
  // Searching on from just past the first hit shows that the second lookup logged nothing more.
  // This relies on the log entry naming the term just once.
  EXPECT_EQ(log.find("No_Such_Term", first + 1), std::string::npos) << log;
  EXPECT_EQ(Localization::GetTerm("Empty"), "Empty") << "a term without any text shows itself too";
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedAndTheCurrentOneKept) {
  unsigned long long revision = Localization::Revision();
  EXPECT_FALSE(Localization::SetLanguage("xx"));
  EXPECT_EQ(Localization::CurrentLanguage(), "en");
  // A refused switch must not count as a change, so the revision stays where it was.
  EXPECT_EQ(Localization::Revision(), revision);
  EXPECT_NE(log.find("xx"), std::string::npos);
}

struct BadTable {
  const char* name;
  const char* text;
  // A part of the error message, so the wording around it can change without breaking the test.
  const char* reason;
};

// Inherits the fixture so that the good table is already loaded when the bad one is tried.
class BadTableTest : public LocalizationTest, public testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, IsRefusedWithItsReasonAndTheLoadedTableStays) {
  std::string error;
  EXPECT_FALSE(Localization::LoadFromText(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(Localization::GetTerm("Hello"), "Hello");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    testing::Values(BadTable{"NotJson", "{", "not a JSON object"},
                    BadTable{"NoLanguages", R"({"terms": {}})", "\"languages\""},
                    BadTable{"NoTerms", R"({"languages": ["en"]})", "\"terms\""},
                    BadTable{"TextNotString", R"({"languages": ["en"], "terms": {"A": {"en": 3}}})",
                             "non-text"},
                    BadTable{"UndeclaredLanguage", R"({"languages": ["en"], "terms": {"A": {"de": "x"}}})",
                             "undeclared language \"de\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, LabelsRedrawWhenTheLanguageChanges) {
  World world;
  Object* o = world.CreateObject("Label");
  auto* text = o->AddComponent<Text>();
  auto* label = o->AddComponent<LocalizedText>();
  label->SetTerm("Hello");
  EXPECT_EQ(text->GetText(), "Hello");
  Localization::SetLanguage("ko");
  EXPECT_EQ(text->GetText(), "Hello") << "until the frame's late update";
  // SetLanguage leaves the label's text alone; the label picks up the new language in the late
  // update that Tick runs.
  world.Tick(1.0f / 60);
  EXPECT_EQ(text->GetText(), "안녕하세요");
  // Plain text must also let go of the term: were Hello still held, the change to English would
  // redraw the label as "Hello".
  label->SetPlainText("12 / 20");
  Localization::SetLanguage("en");
  world.Tick(1.0f / 60);
  EXPECT_EQ(text->GetText(), "12 / 20") << "plain text is not a term";
}

TEST(LocalizationPackage, ThePackagedTableHasEveryTermInEveryLanguage) {
  Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  std::string error;
  ASSERT_TRUE(Localization::LoadDefault(&error)) << error;
  // Adding a language to the packaged table, or removing one, means changing this count too.
  ASSERT_EQ(Localization::Languages().size(), 15u);
  std::string log;
  Log::SetCapture(&log);
  // A missing term comes back as its own key, so a result that differs from the key shows that
  // some text was found. The fallback to English would satisfy this too, hence the comparison of
  // Korean with English below.
  for (const char* term : {"Mission_0", "Tutorial_Game_0", "Tutorial_Item_N_19", "Tutorial_I_2",
                           "NotConnectNetwork", "Result_Next"})
    for (const std::string& language : Localization::Languages())
      EXPECT_NE(Localization::GetTerm(term, language), term) << term << " " << language;
  for (const char* term : {"Terms_Title", "Terms_Text", "Button_Agree"})
    EXPECT_NE(Localization::GetTerm(term, "ko"), Localization::GetTerm(term, "en")) << term;
  Log::SetCapture(nullptr);
  Localization::Clear();
  Resources::SetContentDir("");
}

TEST(LocalizationPackage, ALanguageChosenBeforeAnyLabelDrawsIsKept) {
  // Nothing has read the table yet when a stage started by number applies
  // the stored language.
  Localization::Clear();
  Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  // Nothing was loaded since Clear, so this succeeds only if SetLanguage brings in the packaged
  // table by itself.
  EXPECT_TRUE(Localization::SetLanguage("fr"));
  EXPECT_EQ(Localization::CurrentLanguage(), "fr");
  EXPECT_NE(Localization::GetTerm("Result_Next"), Localization::GetTerm("Result_Next", "en"));
  Localization::Clear();
  Resources::SetContentDir("");
}

}  // namespace
}  // namespace engine
