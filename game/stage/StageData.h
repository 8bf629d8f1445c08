#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/stage/Enums.h"
#include "engine/util/JsonRecord.h"

namespace game {

// The stage file record. The JSON keys are the field names, in this order.
// Absent keys read as 0 or an empty list.
class MapData {
 public:
  int StageNumber = 0;           // written by the editor; the file name decides the stage
  int MapSize = 0;               // EMapSize value
  std::vector<int> MissionData;  // kind * 1000 + count
  std::vector<int> ObjectXY;     // row * 100 + column
  std::vector<int> ObjectID;
  std::vector<int> ObjectHP;
  std::vector<int> ObjectColor;
  std::vector<int> MoveBlockDatas;  // one per MOVE object, in object order
  std::vector<int> BossHps;         // one per BOSS object, in object order
};
PADDLENOVA_JSON_RECORD(MapData, StageNumber, MapSize, MissionData, ObjectXY, ObjectID, ObjectHP, ObjectColor,
                       MoveBlockDatas, BossHps)

struct BlockData {
  EID Objects_ID = EID::NONE;
  int Objects_HP = 0;
  EColor Objects_Color = EColor::NONE;
  int MoveProperty = 0;  // move code, 0 when the object does not move
  int BossHP = 0;        // 0 when the object is not a boss

  bool operator==(const BlockData&) const = default;
};
PADDLENOVA_JSON_RECORD(BlockData, Objects_ID, Objects_HP, Objects_Color, MoveProperty, BossHP)

struct ObjectsData {
  int Objects_XY = 0;  // position code
  BlockData blockData;

  bool operator==(const ObjectsData&) const = default;
};
PADDLENOVA_JSON_RECORD(ObjectsData, Objects_XY, blockData)

// A stage as the editor holds it, before it becomes a stage file.
class StageData {
 public:
  int StageNumber = 0;
  int MapSize = 0;
  std::vector<int> Missions;
  std::vector<ObjectsData> Objects_Data;
};
PADDLENOVA_JSON_RECORD(StageData, StageNumber, MapSize, Missions, Objects_Data)

// One mission decoded from its entry.
class MissionData {
 public:
  MissionData() = default;
  MissionData(EID id, int count) : Objects_ID(id), missionCount(count) {}
  static MissionData FromEntry(int entry) { return {static_cast<EID>(entry / 1000), entry % 1000}; }

  EID Objects_ID = EID::NONE;
  int missionCount = 0;
};
PADDLENOVA_JSON_RECORD(MissionData, Objects_ID, missionCount)

// The parts of a move code: firstMove * 100000 + moveType * 10000 +
// trackLength * 100 + startPosition.
struct MoveCode {
  int firstMove = 0;
  int moveType = 0;  // EMoveVector value
  int trackLength = 0;
  int startPosition = 0;

  static MoveCode Decode(int code) {
    int rest = code % 100000;
    return {code / 100000, rest / 10000, (rest % 10000) / 100, rest % 100};
  }
};

// Columns and rows of a board size; any value outside 1..5 is 9 x 13.
std::pair<int, int> MapSizeOf(int mapSize);
// Board scale of a size, keeping the board about 751 units wide.
float MapScaleOf(int mapSize);

// A number formatted at least four digits wide ("0007"), as stage files are named.
std::string FormatStageNumber(int stageNumber);

// The placed objects of a stage file, in file order. Each MOVE object takes
// the next move code and each BOSS object the next boss hit points; a
// missing entry reads as 0 (the stage file check reports it beforehand).
std::vector<ObjectsData> ExpandStage(const MapData& data);

// The stage file of an editor board: zero move codes and boss hit points
// are left out of their lists.
MapData ToMapData(const StageData& stage);

}  // namespace game
