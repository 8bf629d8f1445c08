// The cross-promotion banner: which game it shows.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/services/ads/BannerManager.h"

namespace game {
namespace {

// The banner picks once, in its first frame, so each seed needs a new world to get another pick.
TEST(BannerManagerTest, ItShowsOneOfItsGamesPickedAtRandom) {
  const OtherGame games[] = {{"art/a.svg", EOtherGames::LANTERN, "https://a.example", ""},
                             {"art/b.svg", EOtherGames::PEBBLE, "https://b.example", ""},
                             {"art/c.svg", EOtherGames::ORCHID, "https://c.example", ""}};
  std::set<std::string> seen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(seed);
    engine::World world;
    engine::Object* o = world.CreateObject("Banner");
    auto* image = o->AddComponent<engine::Image>();
    auto* banner = o->AddComponent<BannerManager>();
    banner->otherGames.assign(std::begin(games), std::end(games));
    // The games and the image have to be in place before the tick below, in which the pick is made
    // and shown.
    banner->bannerImage = image;
    world.Tick(1.0f / 60);
    // Compared with the banner's own pick, so the test does not depend on which game a seed leads
    // to.
    EXPECT_EQ(image->Picture(), banner->otherGame.sprite);
    seen.insert(banner->otherGame.sprite);
  }
  // The set drops repeats and can't exceed three, so this holds only if every game was picked at
  // least once in the 40 runs.
  EXPECT_EQ(seen.size(), 3u) << "every game gets its turn";
}

TEST(BannerManagerTest, WithoutGamesItShowsNothingAndAPressOpensNothing) {
  engine::World world;
  engine::Object* o = world.CreateObject("Banner");
  auto* image = o->AddComponent<engine::Image>();
  auto* banner = o->AddComponent<BannerManager>();
  banner->bannerImage = image;
  world.Tick(1.0f / 60);
  EXPECT_EQ(image->Picture(), "");
  EXPECT_EQ(banner->otherGame.gameID, EOtherGames::NONE);
  std::string log;
  // The log writes into a local string from here on, so the capture must be taken off again before
  // that string goes out of scope.
  engine::Log::SetCapture(&log);
  banner->OnClickBanner();  // no address: only a log line, no opener started
  engine::Log::SetCapture(nullptr);
  EXPECT_EQ(log, "debug: cross-promotion banner: no store address to open\n");
}

}  // namespace
}  // namespace game
