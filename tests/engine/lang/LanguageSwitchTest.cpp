/*
 * Walks one table of language names through LanguageSwitch and reads the result back from
 * Localization's shared state, checking that a refused name leaves the current language as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/lang/LanguageSwitch.h"
#include "engine/lang/Localization.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

TEST(LanguageSwitchTest, NamesApplyTheirLanguageAndBothChineseSpellingsMatch) {
  std::string log;
  Log::SetCapture(&log);
  std::string error;
  ASSERT_TRUE(Localization::LoadFromText(
      R"({"languages": ["en", "th", "zh-Hans", "zh-Hant"], "terms": {"Hi": {"en": "Hi", "th": "สวัสดี"}}})",
      &error))
      << error;
  struct Case {
    const char* name;
    bool applied;
    const char* shown;  // the current language afterwards
  };
  // Order matters: each row gets a new LanguageSwitch, but the current language carries over
  // between rows, so the three refused names expect the "en" set by the English row before them.
  const Case cases[] = {
      {"Thai", true, "th"},
      {"ChineseSimplified", true, "zh-Hans"},
      {"Chinese (SW)", true, "zh-Hans"},
      {"ChineseTraditional", true, "zh-Hant"},
      {"Chinese (TW)", true, "zh-Hant"},
      {"English", true, "en"},
      {"French", false, "en"},   // a known name the table lacks: nothing changes
      {"Klingon", false, "en"},  // an unknown name
      {"", false, "en"},
  };
  for (const Case& c : cases) {
    LanguageSwitch language;
    language.SetLanguageName(c.name);
    EXPECT_EQ(language.Apply(), c.applied) << c.name;
    EXPECT_EQ(Localization::CurrentLanguage(), c.shown) << c.name;
  }
  EXPECT_NE(log.find("Klingon"), std::string::npos) << "an unknown name is logged";
  Localization::Clear();
  // The capture points at a local string, so it has to be dropped before the test returns.
  Log::SetCapture(nullptr);
}

}  // namespace
}  // namespace engine
