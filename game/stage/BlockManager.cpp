/*
 * Lays out a stage and follows it until it is cleared. CreateBlocks empties the old board, builds
 * the columns, then the blocks, then the missions with their header, and finally starts
 * SummonSchedule, which runs on over many frames. Destroyed blocks arrive through RemoveBlock,
 * which hands their kind to MissionCount; MissionClearCheck then compares progress with targets
 * and ends the stage, held back while boss or relic animations run. The registries hold Ref
 * handles that can go empty, so readers test or filter them before use.
 */
#include "game/stage/BlockManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/play/BallManager.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemStates.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockCreater.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/GameBlock.h"
#include "game/stage/MobSpawner.h"
#include "game/stage/StageSounds.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

// Drops the handles whose object is gone, so that the list size is again the number of usable
// entries. SummonSchedule relies on this before it picks an index.
template <typename T>
void Prune(std::vector<engine::Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<T>& r) { return !r; }),
             list.end());
}

// Returns a separate list of raw pointers. Callers can destroy objects or change the registry
// while walking it, but should not keep the pointers, which do not go empty as the handles do.
template <typename T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& list) {
  std::vector<T*> out;
  for (const auto& r : list)
    if (T* t = r.get()) out.push_back(t);
  return out;
}

// Removes the first match only and stops there, because erase invalidates the iterator.
template <typename T>
bool Erase(std::vector<engine::Ref<T>>& list, const T* item) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == item) {
      list.erase(it);
      return true;
    }
  return false;
}

}  // namespace

engine::Object* BlockManager::Board() const {
  if (engine::Object* board = board_.get()) return board;
  return &GetObject();
}

engine::Object* BlockManager::BoardParent() const { return Board()->Parent(); }

void BlockManager::SetMissionHeader(std::vector<engine::Object*> images, std::vector<engine::Object*> texts) {
  missionImages.assign(images.begin(), images.end());
  missionTexts.assign(texts.begin(), texts.end());
}

float BlockManager::GetMapScale(int mapSize) { return MapScaleOf(mapSize); }

std::pair<int, int> BlockManager::GetMapSize(int mapSize) { return MapSizeOf(mapSize); }

void BlockManager::CreateBlocks(int mapSize, const std::vector<int>& missions,
                                const std::vector<ObjectsData>& objects) {
  // Must come first: it empties the column, block and mission lists that the rest of this method
  // appends to.
  Clear();
  BossDeathAnimation = 0;
  RelicDropAnimation = 0;

  mapScale = GetMapScale(mapSize);
  if (BallManager* balls = BallManager::GetInstance()) balls->SetMapScale(mapScale);

  engine::Object* board = Board();
  if (!blockYPosition_Master) blockYPosition_Master = MakeColumnTemplate();
  auto [columns, rows] = GetMapSize(mapSize);
  for (int i = 0; i < std::max(columns, static_cast<int>(blockCreaters.size())); ++i) {
    BlockCreater* existing = i < static_cast<int>(blockCreaters.size()) ? blockCreaters[i].get() : nullptr;
    if (existing) {
      existing->GetObject().SetActive(i < columns);
      existing->RemoveBlockCheck(rows);
      continue;
    }
    engine::Object* column = GetWorld().Instantiate(blockYPosition_Master, board);
    BlockCreater* creater = column ? column->GetComponent<BlockCreater>() : nullptr;
    if (!creater) {
      engine::LogError("Board column template '", blockYPosition_Master.name, "' has no BlockCreater");
      if (column) GetWorld().Destroy(column);
      return;
    }
    blockCreaters.emplace_back(creater);
    column->SetLocalPosition(engine::Vec2{84.0f * static_cast<float>(i), 0.0f});
    // The scale is split over two levels: the column scales its height and the board scales the
    // width. Together a block is scaled evenly, and the 84-unit column spacing shrinks with the
    // board. At a mapScale of 0.5, column 2 is set at x = 168 and appears 84 units from the
    // board's origin.
    column->SetLocalScale({1.0f, mapScale, 1.0f});
  }
  board->SetLocalScale({mapScale, 1.0f, 1.0f});
  board->SetSize({84.0f * static_cast<float>(columns), 42.0f * static_cast<float>(rows)});

  stageScore_ = 0;
  BlockContainer* container = BlockContainer::GetInstance();
  for (const ObjectsData& object : objects) {
    const BlockData& data = object.blockData;
    const bool scoring = data.Objects_ID == EID::NORMAL || data.Objects_ID == EID::MOVE;
    // Each hit point of a plain or moving block is worth 100 points, so a block with 3 HP adds
    // 300. Barricades add nothing.
    if (scoring && data.Objects_Color != EColor::BARRICADE) stageScore_ += 100 * data.Objects_HP;

    const engine::Template* recipe = container ? container->GetBlockOrNull(data.Objects_ID) : nullptr;
    if (!recipe) continue;
    // The position code is row * 100 + column: 305 means row 3, column 5.
    int column = object.Objects_XY % 100, row = object.Objects_XY / 100;
    int moveCode = 0;
    if (data.Objects_ID == EID::MOVE) {
      moveCode = data.MoveProperty;
      // The block is created at the start of its track and moves itself to
      // its starting cell.
      MoveCode move = MoveCode::Decode(moveCode);
      // startPosition counts from 1, so 1 means no shift. A block at column 5 with startPosition 3
      // on the X axis is created at column 3.
      if (move.moveType == static_cast<int>(EMoveVector::X))
        column -= move.startPosition - 1;
      else
        row -= move.startPosition - 1;
    }
    // Tested after the track shift, which can push the column or row below zero.
    if (column < 0 || column >= static_cast<int>(blockCreaters.size()) || !blockCreaters[column] || row < 0 ||
        row >= rows) {
      engine::LogWarning("Board object at position code ", object.Objects_XY, " is outside the ", columns,
                         " x ", rows, " board; left out");
      continue;
    }
    if (GameBlock* block = blockCreaters[column]->CreateBlock(*recipe, row, data, moveCode))
      blocks.emplace_back(block);
  }

  for (int entry : missions) {
    // An entry holds its kind in the thousands and its target in the last three digits. 3005 has a
    // target of 5 and adds 5 * 1500 = 7500 points; 7010 adds 10 * 100 = 1000.
    const int count = entry % 1000;
    if (entry >= 3000 && entry <= 3999) stageScore_ += count * 1500;
    if (entry >= 7000 && entry <= 7999) stageScore_ += count * 100;
    if (entry >= 4000 && entry <= 4999) stageScore_ += count * 200;
    if (entry >= 6000 && entry <= 6999) stageScore_ += count * 2000;
    missionDatas.push_back(MissionData::FromEntry(entry));
    // missionProgress runs parallel to missionDatas: the same index means the same mission, so
    // both lists must grow and be cleared together.
    missionProgress.push_back(0);
  }
  if (!missionImages.empty() && missionDatas.size() > missionImages.size())
    engine::LogWarning("Stage has ", missionDatas.size(), " missions but the header shows ",
                       missionImages.size());

  SpriteManager* sprites = SpriteManager::GetInstance();
  for (size_t i = 0; i < missionImages.size(); ++i) {
    engine::Object* icon = missionImages[i].get();
    if (!icon) continue;
    // The whole slot is switched, not just the icon. An icon without a parent serves as its own
    // slot.
    engine::Object* slot = icon->Parent() ? icon->Parent() : icon;
    if (i >= missionDatas.size()) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    icon->SetActive(true);
    engine::Object* label = i < missionTexts.size() ? missionTexts[i].get() : nullptr;
    if (label) label->SetActive(true);
    if (auto* image = icon->GetComponent<engine::Image>()) {
      const std::string* picture =
          sprites ? sprites->GetMissionSpriteOrNull(missionDatas[i].Objects_ID) : nullptr;
      image->SetPicture(picture ? *picture : std::string());
    }
    SetLabel(i, std::to_string(missionProgress[i]) + "/" + std::to_string(missionDatas[i].missionCount));
  }

  if (BallManager* balls = BallManager::GetInstance()) balls->Init();
  if (PlayerManager* paddle = PlayerManager::GetInstance()) {
    paddle->Init();
    paddle->SetScales(mapScale);
  }
  // The schedule of the previous board has to end before a new one starts, or two timers would
  // summon from the same spawner list.
  StopSequence(summonSchedule_);
  summonSchedule_ = StartSequence(SummonSchedule());
  if (StageManager* stage = StageManager::GetInstance()) stage->SetStageScore(stageScore_);
}

// Only a block still in a registry is counted, so a second report of the same block changes no
// mission. The registry also decides the kind: anything found in mobs counts as MOB, whatever its
// own ID.
void BlockManager::RemoveBlock(GameBlock* Block) {
  auto listed = [Block](const std::vector<engine::Ref<GameBlock>>& list) {
    return std::any_of(list.begin(), list.end(), [Block](const auto& r) { return r.get() == Block; });
  };
  // The count comes before the erase because MissionCount walks the blocks list for lamps and
  // should still see this one.
  if (Block && listed(blocks)) {
    // A moving block counts for the NORMAL mission.
    MissionCount(Block->Property().ID == EID::MOVE ? EID::NORMAL : Block->Property().ID);
    Erase(blocks, Block);
  } else if (Block && listed(mobs)) {
    MissionCount(EID::MOB);
    Erase(mobs, Block);
  }
  MissionClearCheck();
}

// Updates every mission of the given kind, then tests for a clear. Most kinds go up by one per
// call; lamps are recounted from the board, so their progress can also fall.
void BlockManager::MissionCount(EID eID) {
  for (size_t i = 0; i < missionDatas.size(); ++i) {
    MissionData& mission = missionDatas[i];
    if (mission.Objects_ID != eID) continue;
    if (eID == EID::LIGHT) {
      // The count follows the lamps on the board.
      int lit = 0, total = 0;
      for (GameBlock* block : Live(blocks)) {
        if (block->Property().ID != EID::LIGHT) continue;
        ++total;
        if (block->GetIsDamaged()) ++lit;
      }
      missionProgress[i] = lit;
      // The target follows the board too, replacing the one from the stage entry: with 2 of 5
      // lamps lit, the label reads 2/5.
      mission.missionCount = total;
    } else {
      StageManager* stage = StageManager::GetInstance();
      // Relics score 3000 only while their mission is still short of its target. The test has to
      // precede the increment below, or the last relic needed would earn nothing.
      if (eID == EID::RELIC && missionProgress[i] < mission.missionCount && stage)
        stage->SetScore(stage->Score() + 3000);
      // Progress may run past the target. A mission with target 0 stays at 0 and counts as met.
      if (mission.missionCount > 0) missionProgress[i] += 1;
    }
    SetLabel(i, MissionLabel(i));
  }
  MissionClearCheck();
}

// Subtracts the running animations from the stored progress: with 3 relics counted, 1 still flying
// and a target of 5, it gives 2/5. The stored progress itself is not touched.
std::string BlockManager::MissionLabel(size_t i) const {
  int shown = missionProgress[i];
  // Pictures still flying to the header are not counted yet.
  if (missionDatas[i].Objects_ID == EID::BOSS) shown -= BossDeathAnimation;
  if (missionDatas[i].Objects_ID == EID::RELIC) shown -= RelicDropAnimation;
  return std::to_string(shown) + "/" + std::to_string(missionDatas[i].missionCount);
}

void BlockManager::SetLabel(size_t i, const std::string& text) {
  if (i >= missionTexts.size()) return;
  if (engine::Object* label = missionTexts[i].get())
    if (auto* t = label->GetComponent<engine::Text>()) t->SetText(text);
}

bool BlockManager::SlotShown(size_t i) const {
  if (i >= missionImages.size()) return false;
  engine::Object* icon = missionImages[i].get();
  return icon && icon->ActiveInHierarchy();
}

// Walks the missions in order and leaves at the first one that is unfinished. When all are met it
// stops the balls, waits for running animations, and then either tells the listener or closes the
// stage.
void BlockManager::MissionClearCheck() {
  StageManager* stage = StageManager::GetInstance();
  // A board is cleared once.
  if (stage && stage->IsClear()) return;
  // Every mission is tested, also one that has no header slot to show it.
  for (size_t i = 0; i < missionDatas.size(); ++i) {
    EID kind = missionDatas[i].Objects_ID;
    // The end of an animation changes what MissionLabel returns without changing the progress, so
    // these labels are written again here.
    if (SlotShown(i) && (kind == EID::BOSS || kind == EID::RELIC)) SetLabel(i, MissionLabel(i));
    if (missionProgress[i] < missionDatas[i].missionCount) return;
  }
  // The loop passes trivially on an empty list; a board without missions is not cleared this way.
  if (missionDatas.empty()) return;

  if (BallManager* balls = BallManager::GetInstance()) balls->BallsMoveStop();
  // The end of a boss death or a relic flight checks again.
  if (BossDeathAnimation > 0 || RelicDropAnimation > 0) return;

  if (!stage) {
    // The editor's test play shows its own result.
    if (clearListener_) clearListener_();
    return;
  }
  // Set ahead of the calls below, so that a further check made from within them stops at the
  // IsClear test above.
  stage->SetIsClear(true);
  stage->StageClear();
  if (PlayerManager* paddle = PlayerManager::GetInstance()) paddle->GameClear();
  ClearDropItems();
  if (UseItemStates* items = FindUseItemStates()) {
    items->SetIsFire(false);
    items->SetIsLightning(false);
    items->SetIsBig(false);
  }
  if (ItemAbleManager* items = ItemAbleManager::GetInstance()) items->ShieldDestroy();
}

bool BlockManager::MissionDropCheck(EID eID) const {
  if (eID != EID::RELIC) return false;
  for (size_t i = 0; i < missionDatas.size(); ++i)
    if (missionDatas[i].Objects_ID == EID::RELIC && missionProgress[i] < missionDatas[i].missionCount)
      return true;
  return false;
}

// With several relic missions, the icon of the last one that has a header slot is used.
engine::Object* BlockManager::MissionDropTransform(EID eID) const {
  if (eID != EID::RELIC) return nullptr;
  engine::Object* icon = nullptr;
  for (size_t i = 0; i < missionDatas.size() && i < missionImages.size(); ++i)
    if (missionDatas[i].Objects_ID == EID::RELIC) icon = missionImages[i].get();
  return icon;
}

void BlockManager::RelicDropEnd() {
  // The counter must drop before the check, which refuses to clear while it is above zero.
  --RelicDropAnimation;
  MissionClearCheck();
}

void BlockManager::BossDeathAnimationEnd() {
  --BossDeathAnimation;
  MissionClearCheck();
}

void BlockManager::AddMob(GameBlock* Mob) { mobs.emplace_back(Mob); }

void BlockManager::AddSpawner(MobSpawner* Spawner) { spawners.emplace_back(Spawner); }

void BlockManager::AddDropItems(engine::Object* obj) {
  if (obj) dropItems.emplace_back(obj);
}

void BlockManager::RemoveDropItems(engine::Object* obj) { Erase(dropItems, obj); }

void BlockManager::ClearDropItems() {
  // Live returns a copy, so a RemoveDropItems call made during the destruction cannot disturb this
  // loop.
  for (engine::Object* drop : Live(dropItems)) GetWorld().Destroy(drop);
  dropItems.clear();
}

// Diagonals are left out: for (3, 2) the matches are (2, 2), (4, 2), (3, 1) and (3, 3). Mobs are
// kept in another list and are not searched.
std::vector<GameBlock*> BlockManager::GetSideBlocks(std::pair<int, int> Position) const {
  std::vector<GameBlock*> out;
  for (GameBlock* block : Live(blocks)) {
    auto [x, y] = block->Position();
    const bool sideways = (x == Position.first + 1 || x == Position.first - 1) && y == Position.second;
    const bool upDown = (y == Position.second + 1 || y == Position.second - 1) && x == Position.first;
    if (sideways || upDown) out.push_back(block);
  }
  return out;
}

void BlockManager::Item_Long_Bar(engine::Object* /*drop*/) {
  if (PlayerManager* paddle = PlayerManager::GetInstance())
    paddle->Item_LongItem(static_cast<int>(ELongItem::LONG));
  PlayStageSound(&SoundManager::LongBar);
}

void BlockManager::Item_Short_Bar() {
  if (PlayerManager* paddle = PlayerManager::GetInstance())
    paddle->Item_LongItem(static_cast<int>(ELongItem::SHORT));
  PlayStageSound(&SoundManager::ShortBar);
}

void BlockManager::PlayerDeath() {
  if (UseItemStates* items = FindUseItemStates()) {
    items->SetIsFire(false);
    items->SetIsLightning(false);
    items->SetIsBig(false);
  }
  if (PlayerController* controller = PlayerController::GetInstance()) controller->Init();
}

// Drops, animation counters and the summon schedule are not touched here. CreateBlocks resets the
// counters and replaces the schedule itself.
void BlockManager::Clear() {
  for (GameBlock* block : Live(blocks)) GetWorld().Destroy(&block->GetObject());
  for (GameBlock* mob : Live(mobs)) GetWorld().Destroy(&mob->GetObject());
  for (BlockCreater* column : Live(blockCreaters)) GetWorld().Destroy(&column->GetObject());
  if (BallManager* balls = BallManager::GetInstance()) balls->ballsClear();
  blocks.clear();
  mobs.clear();
  // Spawners stand on the columns and go with them.
  spawners.clear();
  blockCreaters.clear();
  missionDatas.clear();
  missionProgress.clear();
}

float BlockManager::ItemableSpeed() const {
  return StageManager::ItemableSpeedOf(StageManager::GetInstance());
}

std::vector<GameBlock*> BlockManager::Blocks() const { return Live(blocks); }

std::vector<GameBlock*> BlockManager::Mobs() const { return Live(mobs); }

int BlockManager::SpawnerCount() const { return static_cast<int>(Live(spawners).size()); }

int BlockManager::DropItemCount() const { return static_cast<int>(Live(dropItems).size()); }

std::vector<BlockCreater*> BlockManager::BlockCreaters() const { return Live(blockCreaters); }

// Without a stage controller only the touch board decides.
bool BlockManager::PlayRuns() const {
  StageManager* stage = StageManager::GetInstance();
  if (stage && (!stage->MoveAble() || stage->IsClear())) return false;
  // Without a touch board nothing holds the ball back.
  TouchBoard* touch = TouchBoard::GetInstance();
  return !touch || touch->IsStart();
}

engine::Sequence BlockManager::SummonSchedule() {
  // Spawners that register during the rest of this frame are in the list before it is first looked
  // at.
  co_await engine::EndOfFrame();
  float delay = missionSummonDelayMin;
  // A limit of -1 means no MOB mission and endless summoning; otherwise the first MOB mission's
  // target caps it.
  int created = 0, limit = -1;
  for (size_t i = 0; i < missionDatas.size(); ++i)
    if (missionDatas[i].Objects_ID == EID::MOB) {
      limit = missionDatas[i].missionCount;
      break;
    }
  Prune(spawners);
  if (spawners.empty()) co_return;
  while (true) {
    co_await engine::NextFrame();
    // The delay stands still while play is halted; it does not restart.
    if (!PlayRuns()) continue;
    // ItemableSpeed stretches or shortens the wait: at 0.5, a delay of 2 takes 4 seconds.
    delay -= GetWorld().GetTime().DeltaTime() * ItemableSpeed();
    if (delay > 0) continue;
    if (limit >= 0 && created >= limit) co_return;
    // Spawners can be destroyed during the wait, so the list is pruned again right before the
    // pick; the chosen handle is then not empty.
    Prune(spawners);
    if (spawners.empty()) co_return;
    MobSpawner* spawner = spawners[engine::Random::Range(0, static_cast<int>(spawners.size()))].get();
    spawner->Summon();
    if (limit >= 0) {
      delay = engine::Random::Range(missionSummonDelayMin, missionSummonDelayMax);
      ++created;
    } else {
      delay = engine::Random::Range(summonDelayMin, summonDelayMax);
    }
  }
}

}  // namespace game
