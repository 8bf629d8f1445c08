/*
 * Converts stages between the stage file's parallel lists and one record per object, and supplies
 * board sizes, scales and file numbers. ExpandStage reads the lists by index, except that move
 * codes and boss hit points are consumed in order by the objects that need them. ToMapData goes
 * the other way and must keep that same order.
 */
#include "game/stage/StageData.h"

#include <cstdio>
#include <cstdlib>

namespace game {

std::pair<int, int> MapSizeOf(int mapSize) {
  switch (static_cast<EMapSize>(mapSize)) {
    case EMapSize::TEN_FOURTEEN:
      return {10, 14};
    case EMapSize::ELEVEN_SIXTEEN:
      return {11, 16};
    case EMapSize::TWELVE_SEVENTEEN:
      return {12, 17};
    case EMapSize::THIRTEEN_NINETEEN:
      return {13, 19};
    default:
      return {9, 13};
  }
}

float MapScaleOf(int mapSize) {
  // Columns times scale stays nearly constant over the five sizes, which keeps the width steady: 9
  // x 0.993 is 8.937 and 13 x 0.687 is 8.931.
  switch (static_cast<EMapSize>(mapSize)) {
    case EMapSize::NINE_THIRTEEN:
      return 0.993f;
    case EMapSize::TEN_FOURTEEN:
      return 0.894f;
    case EMapSize::ELEVEN_SIXTEEN:
      return 0.8125f;
    case EMapSize::TWELVE_SEVENTEEN:
      return 0.7445f;
    case EMapSize::THIRTEEN_NINETEEN:
      return 0.687f;
    default:
      return 1.0f;
  }
}

std::string FormatStageNumber(int stageNumber) {
  // Negative numbers keep their sign in front of the padded digits ("-0007").
  char buffer[24];
  // Widened before taking the magnitude, since the lowest int has no positive counterpart in int.
  long long magnitude = std::llabs(static_cast<long long>(stageNumber));
  std::snprintf(buffer, sizeof buffer, "%s%04lld", stageNumber < 0 ? "-" : "", magnitude);
  return buffer;
}

std::vector<ObjectsData> ExpandStage(const MapData& data) {
  std::vector<ObjectsData> objects;
  // The cursors advance only on a matching kind. For the kinds MOVE, NORMAL, MOVE, the objects 0
  // and 2 take move codes 0 and 1.
  size_t moveCursor = 0, bossCursor = 0;
  auto at = [](const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; };
  // ObjectXY sets the number of objects: shorter lists read as 0 past their end, and surplus
  // entries in the others are ignored.
  for (size_t i = 0; i < data.ObjectXY.size(); ++i) {
    ObjectsData object;
    object.Objects_XY = data.ObjectXY[i];
    int id = at(data.ObjectID, i);
    object.blockData.Objects_ID = static_cast<EID>(id);
    object.blockData.Objects_HP = at(data.ObjectHP, i);
    object.blockData.Objects_Color = static_cast<EColor>(at(data.ObjectColor, i));
    if (id == static_cast<int>(EID::MOVE))
      object.blockData.MoveProperty = at(data.MoveBlockDatas, moveCursor++);
    if (id == static_cast<int>(EID::BOSS)) object.blockData.BossHP = at(data.BossHps, bossCursor++);
    objects.push_back(object);
  }
  return objects;
}

MapData ToMapData(const StageData& stage) {
  MapData data;
  data.StageNumber = stage.StageNumber;
  data.MapSize = stage.MapSize;
  data.MissionData = stage.Missions;
  for (const ObjectsData& object : stage.Objects_Data) {
    data.ObjectXY.push_back(object.Objects_XY);
    data.ObjectID.push_back(static_cast<int>(object.blockData.Objects_ID));
    data.ObjectHP.push_back(object.blockData.Objects_HP);
    data.ObjectColor.push_back(static_cast<int>(object.blockData.Objects_Color));
    // Filtered by value, not by kind. The list lines up with ExpandStage again only if each MOVE
    // object has a non-zero code and no other kind has one; the same holds for BOSS and its hit
    // points.
    if (object.blockData.MoveProperty != 0) data.MoveBlockDatas.push_back(object.blockData.MoveProperty);
    if (object.blockData.BossHP != 0) data.BossHps.push_back(object.blockData.BossHP);
  }
  return data;
}

}  // namespace game
