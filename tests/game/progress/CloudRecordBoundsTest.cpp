/*
 * Loads cloud records with values out of range into a device that already has progress, and checks
 * what the device then holds. Stocks and levels are clamped, while an unknown language or an
 * impossible star count leaves the device's own value in place. The fixture gives the device known
 * progress first, so a kept value can be told from a replaced one. The last test also reopens the
 * store to see that the corrected values were saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/progress/PlayerData.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::progress_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A device with progress of its own that loads a cloud record.
class CloudRecordBoundsTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    data->LoadData();
    // These values differ from what a new device starts with, so a test notices when the device's
    // own progress is lost.
    data->SetPresentLevel(40);
    data->SetGold(700);
    data->SetNumLanguage(3);
    for (int n = 1; n <= 4; ++n) data->SetLevelStartCount(n, 2);
  }
  // The world goes first because it holds the player data, which should not outlive the fixture's
  // store.
  void TearDown() override {
    world.reset();
    ProgressFixture::TearDown();
  }

  // The value the device holds after loading a record with one field set.
  int Loaded(const char* key, int value, int (PlayerData::*read)() const) {
    std::string error;
    auto record = SaveDataClass::FromJson(std::string("{\"") + key + "\":" + std::to_string(value) + "}", &error);
    EXPECT_TRUE(record) << error;
    // No case expects -12345, so a record that fails to parse also fails the comparison.
    if (!record) return -12345;
    data->SetCloudData(*record);
    return (data->*read)();
  }

  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
};

TEST_F(CloudRecordBoundsTest, StocksAndLevelsOutOfRangeAreClamped) {
  struct Case {
    const char* key;
    int value;
    int (PlayerData::*read)() const;
    int expected;
  } cases[] = {
      {"_gold", -1000000, &PlayerData::Gold, 0},
      {"_gold", 2147483647, &PlayerData::Gold, 999999999},  // room for the next reward
      {"_gold", 999999999, &PlayerData::Gold, 999999999},
      {"_gold", 0, &PlayerData::Gold, 0},
      {"_itemBigBall", -5, &PlayerData::ItemBigBall, 0},
      {"_itemFireBall", -1, &PlayerData::ItemFireBall, 0},
      {"_itemLightningBall", -2, &PlayerData::ItemLightningBall, 0},
      {"_itemMissile", 2000000000, &PlayerData::ItemMissile, 999999999},
      {"_boosterLongBar", -3, &PlayerData::BoosterLongBar, 0},
      {"_boosterLife", -4, &PlayerData::BoosterLife, 0},
      {"_boosterThreeBall", -5, &PlayerData::BoosterThreeBall, 0},
      {"_starBoxOpenCount", -2, &PlayerData::StarBoxOpenCount, 0},
      {"_missileReinforce", -1, &PlayerData::MissileReinforce, 0},
      {"_fireBallReinforce", -9, &PlayerData::FireBallReinforce, 0},
      {"_lightningBallReinforce", -9, &PlayerData::LightningBallReinforce, 0},
      {"_bigBallReinforce", -9, &PlayerData::BigBallReinforce, 0},
      {"_magnetReinforce", -9, &PlayerData::MagnetReinforce, 0},
      {"_longBarReinforce", 12, &PlayerData::LongBarReinforce, 12},
      {"_presentLevel", -7, &PlayerData::PresentLevel, 0},
      {"_presentLevel", 501, &PlayerData::PresentLevel, 500},
      {"_presentLevel", 500, &PlayerData::PresentLevel, 500},
      {"_presentLevel", 3, &PlayerData::PresentLevel, 3},
  };
  // The cases run on the same data, one after another. Level 3 following 500 shows that a cloud
  // record may lower the level, unlike SetPresentLevel.
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.key, c.value, c.read), c.expected) << c.key << " " << c.value;
  EXPECT_THAT(log, HasSubstr("the cloud record's _gold of -1000000 is out of range; 0 is taken"));
}

TEST_F(CloudRecordBoundsTest, ALanguageTheGameDoesNotSpeakKeepsTheDevicesChoice) {
  struct Case {
    int value;
    int expected;
  } cases[] = {{12345, 3}, {16, 3}, {-1, 3}, {15, 15}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    // The case before may have changed the language, so the device's choice is set to 3 again.
    // Codes 0 and 15 are taken; -1 and 16 are the first ones refused on either side.
    data->SetNumLanguage(3);
    EXPECT_EQ(Loaded("_language", c.value, &PlayerData::NumLanguage), c.expected) << c.value;
  }
}

TEST_F(CloudRecordBoundsTest, StarCountsNoStageCanHaveLeaveTheStageAsItIs) {
  SaveDataClass cloud;
  cloud._presentLevel = 6;
  // Position i is stage i + 1. Stages 1 and 2 keep their 2 stars against 99 and -4, stage 4 keeps
  // its 2 against 0, stage 5 drops from 2 to the valid 1, and stage 6 stays without an entry
  // because 4 is refused.
  cloud._levelStarCount = {99, -4, 3, 0, 1, 4};
  data->SetCloudData(cloud);
  EXPECT_THAT(data->LevelStarCounts(),
              ElementsAre(std::pair(1, 2), std::pair(2, 2), std::pair(3, 3), std::pair(4, 2), std::pair(5, 1)));
  // 2 + 2 + 3 + 2 + 1 = 10.
  EXPECT_EQ(data->GetTotalStarCount(), 10);
  // The three are 99, -4 and 4. The 0 means no stars and is not reported.
  EXPECT_THAT(log, HasSubstr("3 star counts outside 1..3"));

  // What the device stored is what it shows on the next run.
  world.reset();
  Reopen();
  world = std::make_unique<engine::World>();
  data = PlayerData::Create(*world);
  data->LoadData();
  EXPECT_EQ(data->GetTotalStarCount(), 10);
  EXPECT_EQ(data->PresentLevel(), 6);
}

}  // namespace
}  // namespace game::progress_test
