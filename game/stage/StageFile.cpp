#include "game/stage/StageFile.h"

#include <sstream>

#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "game/stage/ResourceLoader.h"

namespace game {
namespace {

StageLoadResult Fail(const std::string& fileName, const std::string& fault) {
  StageLoadResult result;
  result.error = "Stage file " + fileName + ": " + fault;
  return result;
}

// Cells covered by a kind, columns x rows.
std::pair<int, int> CoveredCells(EID id) {
  switch (id) {
    case EID::RELIC:
    case EID::LIGHT:
    case EID::SPAWNER:
      return {1, 2};
    case EID::BOSS:
      return {3, 6};
    default:
      return {1, 1};
  }
}

}  // namespace

std::string StageResourceName(int stageNumber) { return "MapData/" + FormatStageNumber(stageNumber); }

StageLoadResult CheckStage(const std::string& fileName, const MapData& data) {
  const size_t count = data.ObjectXY.size();
  struct Named {
    const char* name;
    const std::vector<int>* list;
  };
  for (Named other : {Named{"ObjectID", &data.ObjectID}, Named{"ObjectHP", &data.ObjectHP},
                      Named{"ObjectColor", &data.ObjectColor}}) {
    if (other.list->size() != count) {
      std::ostringstream out;
      out << other.name << " has " << other.list->size() << (other.list->size() == 1 ? " entry" : " entries")
          << " but ObjectXY has " << count;
      return Fail(fileName, out.str());
    }
  }

  size_t moves = 0, bosses = 0;
  for (int id : data.ObjectID) {
    if (id == static_cast<int>(EID::MOVE)) ++moves;
    if (id == static_cast<int>(EID::BOSS)) ++bosses;
  }
  if (data.MoveBlockDatas.size() < moves) {
    std::ostringstream out;
    out << moves << " MOVE objects but only " << data.MoveBlockDatas.size() << " MoveBlockDatas entries";
    return Fail(fileName, out.str());
  }
  if (data.BossHps.size() < bosses) {
    std::ostringstream out;
    out << bosses << " BOSS objects but only " << data.BossHps.size() << " BossHps entries";
    return Fail(fileName, out.str());
  }

  auto [columns, rows] = MapSizeOf(data.MapSize);
  auto inside = [&](int column, int row) {
    return column >= 0 && column < columns && row >= 0 && row < rows;
  };
  std::vector<ObjectsData> objects = ExpandStage(data);
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectsData& object = objects[i];
    const int id = static_cast<int>(object.blockData.Objects_ID);
    const int color = static_cast<int>(object.blockData.Objects_Color);
    std::ostringstream where;
    where << "object " << i << " (position code " << object.Objects_XY << ")";
    if (id < static_cast<int>(EID::NORMAL) || id > static_cast<int>(EID::MOB))
      return Fail(fileName, where.str() + " has unknown kind " + std::to_string(id));
    if (color < static_cast<int>(EColor::RED) || color > static_cast<int>(EColor::BARRICADE))
      return Fail(fileName, where.str() + " has unknown colour " + std::to_string(color));

    const int code = object.Objects_XY;
    const int column = code % 100, row = code / 100;
    const std::string board = std::to_string(columns) + " x " + std::to_string(rows) + " board";
    if (code < 0 || !inside(column, row)) return Fail(fileName, where.str() + " lies outside the " + board);

    if (object.blockData.Objects_ID == EID::MOVE) {
      MoveCode move = MoveCode::Decode(object.blockData.MoveProperty);
      const int back = move.startPosition - 1, length = move.trackLength < 1 ? 1 : move.trackLength;
      const bool horizontal = move.moveType == static_cast<int>(EMoveVector::X);
      const int firstColumn = horizontal ? column - back : column, firstRow = horizontal ? row : row - back;
      const int lastColumn = horizontal ? firstColumn + length - 1 : column;
      const int lastRow = horizontal ? row : firstRow + length - 1;
      if (object.blockData.MoveProperty <= 0 || !inside(firstColumn, firstRow) ||
          !inside(lastColumn, lastRow))
        return Fail(fileName, where.str() + " has move code " +
                                  std::to_string(object.blockData.MoveProperty) +
                                  ", whose track leaves the " + board);
    } else {
      auto [wide, tall] = CoveredCells(object.blockData.Objects_ID);
      if (!inside(column + wide - 1, row + tall - 1))
        return Fail(fileName, where.str() + " covers " + std::to_string(wide) + " x " + std::to_string(tall) +
                                  " cells and does not fit on the " + board);
    }
  }

  if (data.MapSize < static_cast<int>(EMapSize::NINE_THIRTEEN) ||
      data.MapSize > static_cast<int>(EMapSize::THIRTEEN_NINETEEN))
    engine::LogWarning("Stage file ", fileName, ": MapSize ", data.MapSize, " is not 1..5; using 9 x 13");

  StageLoadResult result;
  result.stage = LoadedStage{fileName, data, std::move(objects)};
  return result;
}

StageLoadResult ParseStage(const std::string& fileName, const std::string& text) {
  std::string error;
  std::optional<MapData> data = engine::FromJson<MapData>(text, &error);
  if (!data) return Fail(fileName, "malformed JSON: " + error);
  return CheckStage(fileName, *data);
}

StageLoadResult ReadStage(int stageNumber) {
  const std::string name = StageResourceName(stageNumber);
  std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) return Fail(name, "not found in the content folder '" + engine::Resources::ContentDir() + "'");
  return ParseStage(name, *text);
}

}  // namespace game
