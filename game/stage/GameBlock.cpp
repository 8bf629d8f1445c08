/*
 * Takes a block from its stage data to its break. Hits arrive through Damaged, or through
 * BigBallDamaged_Master for a big ball; they remove hit points and save 100 points for each in
 * returnScore. At exactly 0, Break takes the block off the board, pays the saved points times the
 * combo, rolls for a drop and destroys the object. The board, stage and sprite managers may be
 * absent, in which case the step that needs them is skipped.
 */
#include "game/stage/GameBlock.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageSounds.h"
#include "game/stage/StageStatus.h"

namespace game {

void GameBlock::Awake() {
  if (!image) image = GetComponent<engine::Image>();
  if (!imageCenter) imageCenter = GetObject().Find("ImageCenter");
}

void GameBlock::SettingBlock(const BlockData& data, int MoveProperty) {
  property.ID = data.Objects_ID;
  property.HP = data.Objects_HP;
  property.color = data.Objects_Color;
  property.BossHP = data.BossHP;
  moveProperty = MoveProperty;
  ApplyImage();
  if (property.color == EColor::BARRICADE) SetFireBallBouns(true);
}

// The picture depends on kind, hit points and colour, so this has to run again after every change
// of hit points that the block survives.
void GameBlock::ApplyImage() {
  SpriteManager* sprites = SpriteManager::GetInstance();
  if (!sprites || !image) return;
  // Without a picture for these hit points the block keeps the one it shows.
  if (const std::string* picture =
          sprites->GetSpriteOrNull(property.ID, property.HP, static_cast<int>(property.color)))
    image->SetPicture(*picture);
}

// Compares enum order: GREY (12) and BLACK (13) lie above BROWN (11). BARRICADE (14) does too, but
// both damage methods return with its own sound before they get here.
void GameBlock::PlayHitSound() const {
  // Grey and black blocks are the hard ones.
  PlayStageSound(static_cast<int>(property.color) > static_cast<int>(EColor::BROWN)
                     ? &SoundManager::Block_Hard
                     : &SoundManager::Block_Normal);
}

void GameBlock::FlashHit() {
  if (engine::Animator* flash = lightingAnimator.get()) flash->SetTrigger("Action");
}

void GameBlock::Damaged(bool isFire) {
  FlashHit();
  if (property.color == EColor::BARRICADE) {
    PlayStageSound(&SoundManager::Barricade);
    return;
  }
  // With the bounce flag on, a fire ball counts as a plain hit. Without it, a block with 3 hit
  // points loses all 3 in the loop below and saves 300 points.
  if (!isFire || FireBallBouns()) {
    property.HP -= 1;
    returnScore += 100;
  } else {
    while (property.HP > 0) {
      property.HP -= 1;
      returnScore += 100;
    }
  }
  // The test is for exactly 0. A block that starts at 0 goes to -1 on a plain hit and stays on the
  // board.
  if (property.HP == 0) {
    // No further contacts in this physics step.
    if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
    Break(false);
    return;
  }
  ApplyImage();
  PlayHitSound();
}

// Takes all hit points at once, whatever the bounce flag says.
void GameBlock::BigBallDamaged(bool /*isFire*/) {
  FlashHit();
  if (property.color == EColor::BARRICADE) {
    PlayStageSound(&SoundManager::Barricade);
    return;
  }
  while (property.HP > 0) {
    property.HP -= 1;
    returnScore += 100;
  }
  if (property.HP == 0) {
    Break(true);
    return;
  }
  // A block already below 0 is not broken.
  ApplyImage();
  PlayHitSound();
}

engine::Vec2 GameBlock::GetBlockCenter() const {
  if (engine::Object* center = imageCenter.get()) return center->WorldPosition().xy();
  return GetObject().WorldPosition().xy();
}

// The neighbours are gathered before any of them breaks, and each reference is tested again at its
// turn. They are hit through BigBallDamaged and not through this method, so the crush does not
// spread from neighbour to neighbour.
void GameBlock::BigBallDamaged_Master(bool /*isFire*/) {
  std::vector<engine::Ref<GameBlock>> around;
  if (BlockManager* board = BlockManager::GetInstance())
    for (GameBlock* block : board->GetSideBlocks(position)) around.emplace_back(block);
  for (auto& block : around)
    if (GameBlock* b = block.get()) b->BigBallDamaged(false);
  BigBallDamaged(false);
}

void GameBlock::Break(bool bigBall) {
  // The board counts the missions (and may clear the stage) before the
  // block's points are added.
  if (BlockManager* board = BlockManager::GetInstance()) board->RemoveBlock(this);
  if (StageManager* stage = StageManager::GetInstance()) {
    // The combo goes up first and is then read back, so a break counts in its own multiplier:
    // combo 2 and 300 saved points pay 300 * 3 = 900.
    stage->SetCombo(stage->Combo() + 1);
    stage->SetScore(stage->Score() + returnScore * stage->Combo());
    if (bigBall)
      BigBallDropRoll();
    else
      DropRoll();
  }
  CreateBurstEffect(property.ID, property.color, GetBlockCenter());
  // The drop and the burst need the block's position, so they come first. PlayHitSound still reads
  // the colour afterwards, so the component has to outlive this call.
  GetWorld().Destroy(&GetObject());
  PlayHitSound();
}

void GameBlock::DropRoll() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage) return;
  // The drop timer has run out: an item always falls (reading restarts it).
  if (stage->dropItem()) {
    DropItemAtCenter();
    return;
  }
  const bool early = StageStatus::StageNumber <= 4;
  // One roll decides between item, coins and nothing. After stage 4, below 10 is an item and 10 to
  // 34 is coins; up to stage 4, below 5 is an item and 5 to 9 is coins.
  const int r = engine::Random::Range(0, 100);
  const int itemBelow = early ? 5 : 10, coinsBelow = early ? 10 : 35;
  if (r < itemBelow) {
    DropItemAtCenter();
    stage->SetDropItem(true);
  } else if (r < coinsBelow) {
    int count = 1;
    if (!early && engine::Random::Range(0, 100) >= 95) count = engine::Random::Range(5, 10);
    DropCoins(count);
  }
}

// These odds are the same at every stage: below 5 an item, 5 to 24 coins. The stage's drop timer
// is neither read nor set.
void GameBlock::BigBallDropRoll() {
  const int r = engine::Random::Range(0, 100);
  if (r < 5) {
    DropItemAtCenter();
  } else if (r < 25) {
    int count = engine::Random::Range(0, 100) < 95 ? 1 : engine::Random::Range(5, 10);
    DropCoins(count);
  }
}

void GameBlock::DropItemAtCenter() {
  BlockContainer* container = BlockContainer::GetInstance();
  BlockManager* board = BlockManager::GetInstance();
  if (!container || !board || !board->BoardParent()) return;
  const engine::Template* recipe = container->GetDropItemObject();
  if (!recipe) return;
  // The drop hangs under the board and not under this block, whose object Break is about to
  // destroy.
  engine::Object* drop = GetWorld().Instantiate(*recipe, board->BoardParent());
  if (drop) drop->SetWorldPosition(engine::Vec3(GetBlockCenter(), 0));
}

void GameBlock::DropCoins(int count) {
  BlockContainer* container = BlockContainer::GetInstance();
  BlockManager* board = BlockManager::GetInstance();
  if (!container || !board || !board->BoardParent()) return;
  const engine::Template* recipe = container->GetDropGoldObject();
  if (!recipe) return;
  // Coins start at the object's own position, not at GetBlockCenter, and all at the same point.
  const engine::Vec3 at = GetObject().WorldPosition();
  for (int i = 0; i < count; ++i)
    if (engine::Object* coin = GetWorld().Instantiate(*recipe, board->BoardParent()))
      coin->SetWorldPosition(at);
}

}  // namespace game
