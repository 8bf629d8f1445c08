/*
 * Checks the --safe-area option, which takes either four pixel insets or the name of a profile.
 * Both forms go through Parse and fill the same optional, and a refusal is told by its error text.
 * The usage text is held to the same names as the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "tests/game/app/ParseArgs.h"

namespace game {
namespace {

TEST(SafeAreaOptionTest, ReadsInsetsAndProfiles) {
  std::string error;
  auto none = Parse({}, &error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->safeArea);

  auto insets = Parse({"--safe-area", "10,44,10,34"}, &error);
  ASSERT_TRUE(insets) << error;
  ASSERT_TRUE(insets->safeArea);
  // The values come as left, top, right, bottom, so the top is the second one.
  EXPECT_FLOAT_EQ(insets->safeArea->top, 44);
  EXPECT_FALSE(insets->safeArea->shares);

  auto profile = Parse({"--safe-area", "punch-hole"}, &error);
  ASSERT_TRUE(profile) << error;
  EXPECT_EQ(profile->safeArea->profile, "punch-hole");
}

TEST(SafeAreaOptionTest, RefusesBadValuesAndInsetsThatFillTheWindow) {
  // The last two rows add up top and bottom: 400 + 400 uses up all 800 pixels of the default
  // window, and 300 + 300 is more than the 500 asked for by an option that comes later.
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"--safe-area"}, "--safe-area needs four whole pixel insets"},
      {{"--safe-area", "1,2,3"}, "--safe-area needs four whole pixel insets"},
      {{"--safe-area", "phone"}, "(none, notch, punch-hole, rounded)"},
      // Checked against the window, whichever option comes first.
      {{"--safe-area", "0,400,0,400"}, "--safe-area leaves no room inside a 450x800 window"},
      {{"--safe-area", "0,300,0,300", "--window", "300x500"}, "leaves no room inside a 300x500 window"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  EXPECT_NE(std::string(UsageText()).find("--safe-area L,T,R,B"), std::string::npos);
  EXPECT_NE(std::string(UsageText()).find(SafeAreaProfileNames()), std::string::npos);
}

}  // namespace
}  // namespace game
