/*
 * Loads a stage by number and lets it through only if it passes every check. ReadStage fetches the
 * text under a size limit, ParseStage turns it into a record, and CheckStage validates that record
 * and expands it into objects. Each step hands over only on success, and the first fault found
 * ends the load with a message naming the file. Oddities that leave the stage usable are logged as
 * warnings instead.
 */
#include "game/stage/StageFile.h"

#include <sstream>

#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "engine/util/Text.h"
#include "game/stage/ResourceLoader.h"
#include "game/stage/StageLimits.h"

namespace game {
namespace {

StageLoadResult Fail(const std::string& fileName, const std::string& fault) {
  StageLoadResult result;
  result.error = "Stage file " + fileName + ": " + fault;
  return result;
}

// Cells covered by a kind, columns x rows.
std::pair<int, int> CoveredCells(EID id) {
  // The area starts at the object's own cell and extends towards higher columns and rows.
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
  namespace limits = stage_limits;
  // An unknown MapSize gives 9 x 13 here, so all checks below use that board; the warning about it
  // comes at the end.
  const auto size = MapSizeOf(data.MapSize);
  const int columns = size.first, rows = size.second;
  const std::string board = std::to_string(columns) + " x " + std::to_string(rows) + " board";

  // Sizes first: nothing is expanded or built for a file beyond a board.
  const size_t cells = static_cast<size_t>(columns * rows);
  const size_t count = data.ObjectXY.size();
  struct Named {
    const char* name;
    const std::vector<int>* list;
  };
  // These lists are capped on their own, as their lengths are not tied to the object count. The
  // limit is 117 on a 9 x 13 board and 247 on a 13 x 19 one.
  for (Named list : {Named{"ObjectXY", &data.ObjectXY}, Named{"MoveBlockDatas", &data.MoveBlockDatas},
                     Named{"BossHps", &data.BossHps}}) {
    if (list.list->size() > cells)
      return Fail(fileName, std::string(list.name) + " has " + std::to_string(list.list->size()) +
                                " entries, more than the " + std::to_string(cells) + " cells of the " + board);
  }
  // These run parallel to ObjectXY, so equal length also keeps them within the cap already applied
  // to it.
  for (Named other : {Named{"ObjectID", &data.ObjectID}, Named{"ObjectHP", &data.ObjectHP},
                      Named{"ObjectColor", &data.ObjectColor}}) {
    if (other.list->size() != count) {
      std::ostringstream out;
      out << other.name << " has " << other.list->size() << (other.list->size() == 1 ? " entry" : " entries")
          << " but ObjectXY has " << count;
      return Fail(fileName, out.str());
    }
  }

  if (data.MissionData.size() > static_cast<size_t>(limits::kMissionSlots))
    return Fail(fileName, std::to_string(data.MissionData.size()) + " missions, but the header has only " +
                              std::to_string(limits::kMissionSlots) + " slots");
  for (size_t i = 0; i < data.MissionData.size(); ++i) {
    const int entry = data.MissionData[i];
    const std::string which = "mission " + std::to_string(i) + " (" + std::to_string(entry) + ")";
    // Tested before the entry is split, because integer division can lose the sign: -500 / 1000 is
    // 0. A valid entry such as 3005 splits into kind 3 and count 5.
    if (entry < 0) return Fail(fileName, which + " is negative");
    if (!limits::IsMissionKind(entry / 1000))
      return Fail(fileName, which + " has unknown kind " + std::to_string(entry / 1000) +
                                "; missions count NORMAL 1, RELIC 3, LIGHT 4, BOSS 6 or MOB 7");
  }

  // Tallied before expansion, because ExpandStage would quietly read a missing move code or boss
  // value as 0. Surplus entries in either list are accepted.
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

  auto inside = [columns, rows](int column, int row) {
    return column >= 0 && column < columns && row >= 0 && row < rows;
  };
  // Expansion keeps the file order, so the index in the messages below is also the object's index
  // in ObjectXY.
  std::vector<ObjectsData> objects = ExpandStage(data);
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectsData& object = objects[i];
    const int id = static_cast<int>(object.blockData.Objects_ID);
    const int color = static_cast<int>(object.blockData.Objects_Color);
    std::ostringstream where;
    where << "object " << i << " (position code " << object.Objects_XY << ")";
    // Kind and colour were cast from raw integers, so they may match no enumerator until these two
    // range checks have passed.
    if (id < static_cast<int>(EID::NORMAL) || id > static_cast<int>(EID::MOB))
      return Fail(fileName, where.str() + " has unknown kind " + std::to_string(id));
    if (color < static_cast<int>(EColor::RED) || color > static_cast<int>(EColor::BARRICADE))
      return Fail(fileName, where.str() + " has unknown colour " + std::to_string(color));
    const int hp = object.blockData.Objects_HP;
    if (hp < limits::kMinHp || hp > limits::kMaxHp)
      return Fail(fileName, where.str() + " has " + std::to_string(hp) + " hit points, not " +
                                std::to_string(limits::kMinHp) + ".." + std::to_string(limits::kMaxHp));
    const int bossHp = object.blockData.BossHP;
    // Limited to bosses, since ExpandStage leaves this value at 0 for other kinds.
    if (object.blockData.Objects_ID == EID::BOSS && (bossHp < limits::kMinBossHp || bossHp > limits::kMaxBossHp))
      return Fail(fileName, where.str() + " is a boss with " + std::to_string(bossHp) + " hit points, not " +
                                std::to_string(limits::kMinBossHp) + ".." + std::to_string(limits::kMaxBossHp));

    const int code = object.Objects_XY;
    // Position code 305 is column 5, row 3. On a board 9 columns wide, 309 gives column 9 and is
    // refused, as columns run from 0 to 8.
    const int column = code % 100, row = code / 100;
    if (code < 0 || !inside(column, row)) return Fail(fileName, where.str() + " lies outside the " + board);

    if (object.blockData.Objects_ID == EID::MOVE) {
      MoveCode move = MoveCode::Decode(object.blockData.MoveProperty);
      // Start positions count from 1, so the track begins startPosition - 1 cells before the
      // object. With length 3 and start position 2, an object in column 4 that moves along X needs
      // columns 3 to 5. A length of 0 is treated as one cell.
      const int back = move.startPosition - 1, length = move.trackLength < 1 ? 1 : move.trackLength;
      const bool horizontal = move.moveType == static_cast<int>(EMoveVector::X);
      const int firstColumn = horizontal ? column - back : column, firstRow = horizontal ? row : row - back;
      // Only the axis of movement varies; any type other than X is checked as a vertical track.
      const int lastColumn = horizontal ? firstColumn + length - 1 : column;
      const int lastRow = horizontal ? row : firstRow + length - 1;
      // The track is a straight run of cells, so testing both ends covers everything between them.
      // A code of 0 or less is refused outright.
      if (object.blockData.MoveProperty <= 0 || !inside(firstColumn, firstRow) ||
          !inside(lastColumn, lastRow))
        return Fail(fileName, where.str() + " has move code " +
                                  std::to_string(object.blockData.MoveProperty) +
                                  ", whose track leaves the " + board);
    } else {
      // The object's own cell is already known to be inside, so the opposite corner settles the
      // rest. A boss covers 3 x 6 cells, so on a 9 x 13 board it fits up to column 6 and row 7.
      auto [wide, tall] = CoveredCells(object.blockData.Objects_ID);
      if (!inside(column + wide - 1, row + tall - 1))
        return Fail(fileName, where.str() + " covers " + std::to_string(wide) + " x " + std::to_string(tall) +
                                  " cells and does not fit on the " + board);
    }
  }

  // Reached only when every check has passed, so a refused file gives its error without these
  // warnings.
  if (data.MapSize < static_cast<int>(EMapSize::NINE_THIRTEEN) ||
      data.MapSize > static_cast<int>(EMapSize::THIRTEEN_NINETEEN))
    engine::LogWarning("Stage file ", fileName, ": MapSize ", data.MapSize, " is not 1..5; using 9 x 13");
  if (data.MissionData.empty())
    engine::LogWarning("Stage file ", fileName, ": no mission; the stage can never be cleared");

  StageLoadResult result;
  // The expanded objects are handed over with the record, so the result carries the very list that
  // was checked.
  result.stage = LoadedStage{fileName, data, std::move(objects)};
  return result;
}

StageLoadResult ParseStage(const std::string& fileName, const std::string& text) {
  engine::JsonError error;
  std::optional<MapData> data = engine::ReadJson<MapData>(text, &error);
  // A field error is passed on in its own words, while other parse errors are marked as malformed
  // JSON.
  if (!data)
    return Fail(fileName, error.kind == engine::JsonError::Kind::Field ? error.text : "malformed JSON: " + error.text);
  return CheckStage(fileName, *data);
}

StageLoadResult ReadStage(int stageNumber) {
  const std::string name = StageResourceName(stageNumber);
  // The size limit applies while reading, so an oversized file is refused before any parsing.
  engine::BoundedFile file = engine::Resources::ReadText(name, stage_limits::kMaxFileBytes);
  // A missing file gets its own message with the folder searched; other read failures pass on the
  // reader's reason.
  if (file.status == engine::BoundedFile::Status::Missing)
    return Fail(name, "not found in the content folder '" + engine::EscapeForLog(engine::Resources::ContentDir()) + "'");
  if (!file.Ok()) return Fail(name, file.reason);
  return ParseStage(name, file.text);
}

}  // namespace game
