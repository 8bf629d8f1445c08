/*
 * Pins down the stage file format and the conversions around it. MapData is the flat form, with
 * parallel lists and packed integer codes; StageData holds one record per object. ExpandStage
 * turns the lists into records and ToMapData goes back, so the two must agree on order. The
 * remaining tests fix the number format, the map size table and the decoding of the packed codes.
 */
#include <gtest/gtest.h>

#include "engine/util/Json.h"
#include "game/stage/StageData.h"

namespace game {
namespace {

TEST(MapDataJson, WritesCompactTextInFieldOrder) {
  MapData data;
  data.StageNumber = 7;
  data.MapSize = 2;
  data.MissionData = {1010, 6001};
  data.ObjectXY = {0, 305};
  data.ObjectID = {1, 2};
  data.ObjectHP = {3, 1};
  data.ObjectColor = {1, 14};
  data.MoveBlockDatas = {120302};
  // The whole text is compared, so the key order and the absence of spaces are part of the format.
  // BossHps was never filled and is still written, as an empty list.
  EXPECT_EQ(
      engine::ToJson(data),
      "{\"StageNumber\":7,\"MapSize\":2,\"MissionData\":[1010,6001],\"ObjectXY\":[0,305],\"ObjectID\":[1,2],"
      "\"ObjectHP\":[3,1],\"ObjectColor\":[1,14],\"MoveBlockDatas\":[120302],\"BossHps\":[]}");
}

TEST(MapDataJson, ReadsBackWhatItWrites) {
  MapData data;
  data.MapSize = 5;
  data.ObjectXY = {1203};
  data.BossHps = {20};
  auto back = engine::FromJson<MapData>(engine::ToJson(data));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MapSize, 5);
  EXPECT_EQ(back->ObjectXY, std::vector<int>{1203});
  EXPECT_EQ(back->BossHps, std::vector<int>{20});
}

TEST(MapDataJson, AbsentKeysReadAsZeroAndEmpty) {
  auto data = engine::FromJson<MapData>("{\"MapSize\":3,\"ObjectXY\":[4]}");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->StageNumber, 0);
  EXPECT_EQ(data->MapSize, 3);
  EXPECT_TRUE(data->MissionData.empty());
  EXPECT_TRUE(data->BossHps.empty());
  EXPECT_EQ(data->ObjectXY, std::vector<int>{4});
}

TEST(MapDataJson, WrongTypesAreParseErrors) {
  // In turn: text where a number belongs, null for a list, a list where the object should be, and
  // input that breaks off. Each must give both an empty result and a message.
  for (const char* text : {"{\"MapSize\":\"big\"}", "{\"ObjectXY\":null}", "[1,2]", "{\"ObjectID\":[1,"}) {
    std::string error;
    EXPECT_FALSE(engine::FromJson<MapData>(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(StageNumberFormat, PadsToFourDigits) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {{7, "0007"},      {500, "0500"}, {1, "0001"},  {9999, "9999"},
               {12345, "12345"}, {0, "0000"},   {-7, "-0007"}};
  for (const Case& c : cases) EXPECT_EQ(FormatStageNumber(c.number), c.text) << c.number;
}

TEST(MapSizeTable, ColumnsRowsAndScale) {
  struct Case {
    int size, columns, rows;
    // Sizes outside 1 to 5 fall back to 9 by 13 at scale 1.0, which is not quite size 1 with its
    // 0.993. For the width check further down, size 1 gives 84 * 9 * 0.993 = 750.7 and size 5
    // gives 84 * 13 * 0.687 = 750.2.
    float scale;
  } cases[] = {{1, 9, 13, 0.993f},  {2, 10, 14, 0.894f}, {3, 11, 16, 0.8125f}, {4, 12, 17, 0.7445f},
               {5, 13, 19, 0.687f}, {0, 9, 13, 1.0f},    {6, 9, 13, 1.0f},     {-1, 9, 13, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapSizeOf(c.size), std::make_pair(c.columns, c.rows)) << c.size;
    EXPECT_FLOAT_EQ(MapScaleOf(c.size), c.scale) << c.size;
  }
  // The cells shrink so that the board keeps its width.
  for (int size = 1; size <= 5; ++size) EXPECT_NEAR(84 * MapSizeOf(size).first * MapScaleOf(size), 751, 1.5);
}

TEST(ExpandStage, MoveAndBossCursorsFollowObjectOrder) {
  MapData data;
  data.ObjectXY = {0, 1, 2, 3};
  // The kinds are normal, move, boss, move. Move codes and boss points have no entry for other
  // kinds, so each list needs its own cursor: the object at index 3 takes the second move code,
  // 20201, not one at its own index.
  data.ObjectID = {1, 2, 6, 2};
  data.ObjectHP = {1, 2, 1, 3};
  data.ObjectColor = {1, 2, 1, 4};
  data.MoveBlockDatas = {110301, 20201};
  data.BossHps = {20};
  std::vector<ObjectsData> objects = ExpandStage(data);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].blockData, (BlockData{EID::NORMAL, 1, EColor::RED, 0, 0}));
  EXPECT_EQ(objects[1].blockData, (BlockData{EID::MOVE, 2, EColor::ORANGE, 110301, 0}));
  EXPECT_EQ(objects[2].blockData, (BlockData{EID::BOSS, 1, EColor::RED, 0, 20}));
  EXPECT_EQ(objects[3].blockData, (BlockData{EID::MOVE, 3, EColor::LIGHTGREEN, 20201, 0}));
  EXPECT_EQ(objects[3].Objects_XY, 3);
}

TEST(ExpandStage, EmptyListsGiveAnEmptyBoard) { EXPECT_TRUE(ExpandStage(MapData{}).empty()); }

TEST(ToMapData, LeavesOutZeroMoveCodesAndBossPoints) {
  StageData stage;
  stage.StageNumber = 7;
  stage.MapSize = 1;
  stage.Missions = {1002};
  stage.Objects_Data = {{0, {EID::NORMAL, 2, EColor::RED, 0, 0}},
                        {1, {EID::MOVE, 1, EColor::BLUE, 110201, 0}}};
  MapData data = ToMapData(stage);
  EXPECT_EQ(data.StageNumber, 7);
  EXPECT_EQ(data.MissionData, std::vector<int>{1002});
  EXPECT_EQ(data.ObjectXY, (std::vector<int>{0, 1}));
  EXPECT_EQ(data.ObjectID, (std::vector<int>{1, 2}));
  EXPECT_EQ(data.ObjectColor, (std::vector<int>{1, 7}));
  // Two objects but one code: the normal block adds nothing to this list, while the lists above
  // hold an entry for each object.
  EXPECT_EQ(data.MoveBlockDatas, std::vector<int>{110201});
  EXPECT_TRUE(data.BossHps.empty());
  EXPECT_NE(engine::ToJson(data).find("\"BossHps\":[]"), std::string::npos);
  // Written and expanded again, the board comes back as it was.
  EXPECT_EQ(ExpandStage(data), stage.Objects_Data);
}

TEST(Codes, MissionEntryAndMoveCodeDecode) {
  // The thousands are the kind and the rest is the count: 6001 is kind 6, once, and 1010 is kind
  // 1, ten times.
  MissionData mission = MissionData::FromEntry(6001);
  EXPECT_EQ(mission.Objects_ID, EID::BOSS);
  EXPECT_EQ(mission.missionCount, 1);
  EXPECT_EQ(MissionData::FromEntry(1010).missionCount, 10);

  // The sum is 120301, read from the left as one digit for the first move, one for the type, two
  // for the track length and two for the start position.
  MoveCode move = MoveCode::Decode(1 * 100000 + 2 * 10000 + 3 * 100 + 1);
  EXPECT_EQ(move.firstMove, 1);
  EXPECT_EQ(move.moveType, 2);
  EXPECT_EQ(move.trackLength, 3);
  EXPECT_EQ(move.startPosition, 1);
}

TEST(RecordsJson, NestedRecordsKeepTheirFieldNames) {
  StageData stage;
  // The move code stays packed in the record: 10302 is written as it is, not as separate fields.
  stage.Objects_Data = {{305, {EID::MOVE, 2, EColor::RED, 10302, 0}}};
  EXPECT_EQ(
      engine::ToJson(stage),
      "{\"StageNumber\":0,\"MapSize\":0,\"Missions\":[],\"Objects_Data\":[{\"Objects_XY\":305,\"blockData\":"
      "{\"Objects_ID\":2,\"Objects_HP\":2,\"Objects_Color\":1,\"MoveProperty\":10302,\"BossHP\":0}}]}");
  // Equality of the nested records shows that reading restores every field, the enum values
  // included.
  auto back = engine::FromJson<StageData>(engine::ToJson(stage));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Objects_Data, stage.Objects_Data);
  EXPECT_EQ(engine::ToJson(MissionData(EID::RELIC, 3)), "{\"Objects_ID\":3,\"missionCount\":3}");
}

}  // namespace
}  // namespace game
