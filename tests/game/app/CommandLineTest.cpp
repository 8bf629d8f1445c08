/*
 * Checks how a list of arguments becomes a CommandLine. Parse puts a program name in front of the
 * arguments and hands them to ParseCommandLine, which gives back an empty optional and an error
 * text when it refuses. The tests share no state, so each one can run alone. Refusals are checked
 * by their text as well, because a user sees only that text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "tests/game/app/ParseArgs.h"

namespace game {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  // --cloud-save stands here without --cloud-load, since the two are refused together; cloudLoad
  // must therefore stay false.
  auto cl = Parse({"--stage", "7", "--headless", "--seconds", "41.5", "--screenshot", "out.png", "--seed",
                   "42", "--data-dir", "/tmp/d", "--cloud-dir", "/tmp/cloud", "--content-dir", "/tmp/c", "--window", "600x1000",
                   "--offline", "--autoplay", "--player", "Nova 7", "--cloud-save", "--map", "sections"});
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->player, "Nova 7");
  EXPECT_TRUE(cl->cloudSave);
  EXPECT_FALSE(cl->cloudLoad);
  EXPECT_EQ(cl->stage, 7);
  EXPECT_TRUE(cl->headless);
  EXPECT_DOUBLE_EQ(cl->seconds, 41.5);
  EXPECT_EQ(cl->screenshot, "out.png");
  // The seed is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(cl->seed);
  EXPECT_EQ(*cl->seed, 42u);
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->cloudDir, "/tmp/cloud");
  EXPECT_EQ(cl->contentDir, "/tmp/c");
  EXPECT_EQ(cl->windowWidth, 600);
  EXPECT_EQ(cl->windowHeight, 1000);
  EXPECT_TRUE(cl->offline);
  EXPECT_TRUE(cl->autoplay);
  EXPECT_TRUE(cl->sectionMap);
  // mapGiven is kept apart from sectionMap, so that no --map at all can be told from a map named
  // on the command line.
  EXPECT_TRUE(cl->mapGiven);
  EXPECT_FALSE(cl->help);
}

TEST(CommandLineTest, DefaultsWithoutOptions) {
  auto cl = Parse({});
  ASSERT_TRUE(cl);
  EXPECT_EQ(cl->stage, 0);
  EXPECT_FALSE(cl->headless);
  EXPECT_FALSE(cl->seed);
  EXPECT_EQ(cl->windowWidth, 450);
  EXPECT_EQ(cl->windowHeight, 800);
  EXPECT_FALSE(cl->sectionMap) << "the grid map";
  EXPECT_FALSE(cl->mapGiven) << "the player's choice decides";
}

TEST(CommandLineTest, RefusesBadOptionsWithAReason) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  // Several rows sit just past a limit: stage 0, stage 501, a seed of 4294967296, which is 2^32
  // and one more than 32 bits hold, and a player name of 17 characters.
  const Case cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--stage"}, "--stage"},
      {{"--stage", "0"}, "--stage"},
      {{"--stage", "501"}, "--stage"},
      {{"--stage", "3x"}, "--stage"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seed", "-5"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--window", "800"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--window", "450x"}, "--window"},
      {{"--screenshot"}, "--screenshot"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--cloud-dir"}, "--cloud-dir"},
      {{"--player"}, "--player"},
      {{"--player", "../x"}, "--player"},
      {{"--player", "seventeen letters"}, "--player"},
      {{"--cloud-save", "--cloud-load"}, "one at a time"},
      {{"--map"}, "--map"},
      {{"--map", "hex"}, "--map"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Parse takes its vector by value, so the program name it inserts never reaches c.args and
    // front() is still the option under test.
    EXPECT_FALSE(Parse(c.args, &error)) << c.args.front();
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
  std::string usage = UsageText();
  for (const char* option : {"--help", "--version", "--stage", "--headless", "--seconds", "--screenshot",
                             "--seed", "--data-dir", "--cloud-dir", "--content-dir", "--window", "--offline", "--autoplay", "--player", "--cloud-save", "--cloud-load", "--map"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace game
