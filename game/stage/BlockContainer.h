#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Template.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace game {

// The areas of the big objects, columns x rows: RELIC, LIGHT, SPAWNER 1 x 2,
// BOSS 3 x 6. The board and the level editor share them.
std::map<EID, std::pair<int, int>> StandardBigObjectSizes();

// The template created for one kind of board object.
struct BlockObject {
  EID ID = EID::NONE;
  engine::Template Block;
};

// Maps each board object kind to its template, and holds the templates of
// drops and of the picture that flies to the stage header.
class BlockContainer : public Singleton<BlockContainer> {
 public:
  std::vector<BlockObject> blockList;
  std::map<EID, std::pair<int, int>> bigObjectSize;  // columns, rows covered
  engine::Template dropItemObject;
  engine::Template dropGoldObject;
  engine::Template MissionRootingObject;

  // The first template of that kind, or null.
  const engine::Template* GetBlockOrNull(EID eID) const;
  // Null while the template is not set.
  const engine::Template* GetDropItemObject() const { return OrNull(dropItemObject); }
  const engine::Template* GetDropGoldObject() const { return OrNull(dropGoldObject); }
  const engine::Template* GetMissionRootObject() const { return OrNull(MissionRootingObject); }

  // The areas of the big objects: RELIC, LIGHT, SPAWNER 1 x 2, BOSS 3 x 6.
  void Init();
  // (1, 1) for a kind that covers one cell.
  std::pair<float, float> GetBigObjectSize(EID eID) const;
  bool isBigObject(int num) const;

 protected:
  void Awake() override;

 private:
  static const engine::Template* OrNull(const engine::Template& t) { return t ? &t : nullptr; }
};

}  // namespace game
