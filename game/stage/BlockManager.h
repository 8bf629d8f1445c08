#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"
#include "game/stage/StageData.h"

namespace game {

class BlockCreater;
class GameBlock;
class MobSpawner;

// The board: lays out columns and blocks from a stage, keeps the registries
// of live blocks, mobs, spawners and drops, counts the missions in the
// stage header, decides the clear and runs the mob summon schedule.
class BlockManager : public Singleton<BlockManager> {
 public:
  // Delays between mob summons, seconds: while a MOB mission is open, and
  // on stages without one.
  float missionSummonDelayMin = 2.0f;
  float missionSummonDelayMax = 5.0f;
  float summonDelayMin = 7.0f;
  float summonDelayMax = 10.0f;

  // Scene set-up. The board parents the columns (this object when not set);
  // its parent is the board holder of balls, paddle and drops.
  void SetBoard(engine::Object* board) { board_ = board; }
  engine::Object* Board() const;
  engine::Object* BoardParent() const;
  void SetColumnTemplate(engine::Template column) { blockYPosition_Master = std::move(column); }
  // Header slots: icon i (with an Image; its parent is the slot) and its
  // progress label (with a Text).
  void SetMissionHeader(std::vector<engine::Object*> images, std::vector<engine::Object*> texts);
  // Told when a board without a stage controller (the editor's test play)
  // is cleared.
  void SetClearListener(std::function<void()> listener) { clearListener_ = std::move(listener); }

  void CreateBlocks(int mapSize, const std::vector<int>& missions, const std::vector<ObjectsData>& objects);
  float GetMapScale() const { return mapScale; }
  static float GetMapScale(int mapSize);
  static std::pair<int, int> GetMapSize(int mapSize);
  // The points a stage can earn; the star thresholds derive from it.
  int StageScore() const { return stageScore_; }

  // A block, obstacle or mob reports its destruction.
  void RemoveBlock(GameBlock* Block);
  void MissionCount(EID eID);
  void MissionClearCheck();
  bool MissionDropCheck(EID eID) const;
  // The header icon a relic flies to; null for other kinds.
  engine::Object* MissionDropTransform(EID eID) const;
  void RelicDropStart() { ++RelicDropAnimation; }
  void RelicDropEnd();
  void BossDeathAnimationStart() { ++BossDeathAnimation; }
  void BossDeathAnimationEnd();
  int RelicDropCount() const { return RelicDropAnimation; }
  int BossDeathCount() const { return BossDeathAnimation; }

  void AddMob(GameBlock* Mob);
  void AddSpawner(MobSpawner* Spawner);
  void AddDropItems(engine::Object* obj);
  void RemoveDropItems(engine::Object* obj);
  void ClearDropItems();
  // Blocks one step left, right, up or down of Position.
  std::vector<GameBlock*> GetSideBlocks(std::pair<int, int> Position) const;

  void Item_Long_Bar(engine::Object* drop);
  void Item_Short_Bar();
  void PlayerDeath();
  // Destroys the board's blocks, mobs and columns and empties the ball set.
  void Clear();
  float ItemableSpeed() const;

  std::vector<GameBlock*> Blocks() const;
  std::vector<GameBlock*> Mobs() const;
  int SpawnerCount() const;
  int DropItemCount() const;
  std::vector<BlockCreater*> BlockCreaters() const;
  const std::vector<MissionData>& MissionDatas() const { return missionDatas; }
  const std::vector<int>& MissionProgress() const { return missionProgress; }

 private:
  std::string MissionLabel(size_t i) const;
  void SetLabel(size_t i, const std::string& text);
  bool SlotShown(size_t i) const;
  // Whether mobs may be summoned this frame.
  bool PlayRuns() const;
  engine::Sequence SummonSchedule();

  engine::Template blockYPosition_Master;
  engine::Ref<engine::Object> board_;
  std::vector<engine::Ref<engine::Object>> missionImages;
  std::vector<engine::Ref<engine::Object>> missionTexts;
  std::vector<engine::Ref<engine::Object>> dropItems;
  std::vector<engine::Ref<BlockCreater>> blockCreaters;
  std::vector<engine::Ref<GameBlock>> blocks;
  std::vector<MissionData> missionDatas;
  std::vector<int> missionProgress;
  std::vector<engine::Ref<GameBlock>> mobs;
  std::vector<engine::Ref<MobSpawner>> spawners;
  float mapScale = 1.0f;
  int BossDeathAnimation = 0;
  int RelicDropAnimation = 0;
  int stageScore_ = 0;
  unsigned long long summonSchedule_ = 0;
  std::function<void()> clearListener_;
};

}  // namespace game
