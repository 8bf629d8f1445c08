/*
 * Writes small stage files, lets the container read them and checks the parsed map data, the list
 * of mission codes and the picture chosen for each stage. The total stage count has to be set
 * before the container is initialised, because it decides how many files are read. A stage without
 * a usable mission falls back to code 1001.
 */
#include <gtest/gtest.h>

#include "game/stage/DataContainer.h"
#include "tests/game/stage/StageFixture.h"

namespace game::stage_test {
namespace {

class DataContainerTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    data = managers->AddComponent<DataContainer>();
  }
  DataContainer* data = nullptr;
};

TEST_F(DataContainerTest, LoadMapDataReadsTheFourDigitResource) {
  WriteStage(7, "{\"MapSize\":2,\"MissionData\":[4003]}");
  WriteStage(500, "{\"MapSize\":5}");
  auto seven = data->LoadMapData(7);
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->MissionData, std::vector<int>{4003});
  ASSERT_TRUE(data->LoadMapData(500));
  EXPECT_EQ(data->LoadMapData(500)->MapSize, 5);
  // Stage 8 was never written, and a missing file gives an empty result.
  EXPECT_FALSE(data->LoadMapData(8));
}

TEST_F(DataContainerTest, MissionImagesHoldTheFirstEntryOfEveryStage) {
  StageStatus::TotalStage = 4;
  WriteStage(1, "{\"MissionData\":[3002,1010]}");
  WriteStage(2, "{\"MissionData\":[]}");
  WriteStage(3, "{\"MissionData\":[7005]}");
  WriteStage(4, "{\"MissionData\":");  // broken
  data->InitData();

  // Stage 2 is readable but has no missions, stage 4 does not parse; both get 1001, yet only stage
  // 4 counts as unreadable in the log.
  EXPECT_EQ(data->MissionImages(), (std::vector<int>{3002, 1001, 7005, 1001}));
  // One line for all unreadable files.
  EXPECT_NE(log.find("error: 1 of 4 stage files cannot be read (first: MapData/0004"), std::string::npos)
      << log;
}

TEST_F(DataContainerTest, GetMissionImageServesStagesOneToTotal) {
  StageStatus::TotalStage = 3;
  WriteStage(1, "{\"MissionData\":[3002]}");
  WriteStage(2, "{}");
  WriteStage(3, "{\"MissionData\":[6001]}");
  data->InitMissionImage();

  ASSERT_NE(data->GetMissionImage(1), nullptr);
  // The thousands digit of the code picks the picture: 3002 gives mission_3, and the default 1001
  // of stage 2 gives mission_1.
  EXPECT_EQ(*data->GetMissionImage(1), "art/missions/mission_3.svg");
  ASSERT_NE(data->GetMissionImage(2), nullptr);
  EXPECT_EQ(*data->GetMissionImage(2), "art/missions/mission_1.svg");
  EXPECT_EQ(*data->GetMissionImage(3), "art/missions/mission_6.svg");
  // Stage numbers start at 1, so with three stages both 0 and 4 are out of range and give null.
  EXPECT_EQ(data->GetMissionImage(0), nullptr);
  EXPECT_EQ(data->GetMissionImage(4), nullptr);
  EXPECT_EQ(data->GetMissionImage(-1), nullptr);
}

TEST_F(DataContainerTest, GetMissionImageWithoutSpritesIsEmpty) {
  StageStatus::TotalStage = 1;
  WriteStage(1, "{\"MissionData\":[3002]}");
  data->InitMissionImage();
  // The mission codes are already loaded; only the picture lookup loses its source, so even a
  // valid stage gives null.
  world->Destroy(&sprites->GetObject());
  EXPECT_EQ(data->GetMissionImage(1), nullptr);
}

}  // namespace
}  // namespace game::stage_test
