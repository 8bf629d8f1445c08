#include <gtest/gtest.h>
#include <stdlib.h>

#include "game/app/AutoPlayer.h"
#include "game/app/GameApp.h"

namespace game {
namespace {

TEST(GameAppTest, SummaryIsOneLineOfKeyValuePairs) {
  RunSummary s;
  s.scene = "GameScene";
  s.stage = 3;
  s.cleared = true;
  s.stars = 2;
  s.score = 5400;
  s.lives = 0;
  s.ballsLost = 1;
  s.time = 41.26;
  EXPECT_EQ(FormatSummary(s),
            "result scene=GameScene stage=3 cleared=1 stars=2 score=5400 lives=0 balls_lost=1 time=41.3");
  // A run of the whole road adds its tally.
  s.road = true;
  s.stagesPlayed = 4;
  s.stagesCleared = 3;
  EXPECT_EQ(FormatSummary(s),
            "result scene=GameScene stage=3 cleared=1 stars=2 score=5400 lives=0 balls_lost=1 time=41.3 "
            "stages_played=4 stages_cleared=3");
}

TEST(GameAppTest, DataFolderFollowsOptionThenXdgThenHome) {
  std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(ResolveDataDir("/given"), "/given");
  EXPECT_EQ(ResolveDataDir(""), "/xdg/paddlenova");
  // A relative XDG_DATA_HOME is invalid and ignored.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(ResolveDataDir(""), "/home/player/.local/share/paddlenova");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ResolveDataDir(""), "/home/player/.local/share/paddlenova");
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

TEST(AutoPlayerTest, PredictsWhereABallCrossesThePaddleLine) {
  struct Case {
    engine::Vec2 position, direction;
    float expected;
  };
  // Walls at -375 and +375; a radius of 16 moves them in to -359 and 359.
  const Case cases[] = {
      {{0, 500}, {0, -1}, 0},         // straight down
      {{0, 500}, {1, -1}, 250},       // 45 degrees, no wall
      {{300, 500}, {1, -1}, 168},     // 550 folds back at the right wall
      {{-300, 500}, {-1, -1}, -168},  // and at the left one
      {{0, 2000}, {1, -1}, 314},      // right wall, left wall, then 673 to the right
      {{100, 500}, {0.5f, 1}, 100},   // rising: where it is now
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AutoPlayer::PredictCrossingX(c.position, c.direction, 250, 16), c.expected, 1e-3)
        << c.position.x << "," << c.direction.x;
}

}  // namespace
}  // namespace game
