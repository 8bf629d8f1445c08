/*
 * Chooses what a falling drop is, lets it fall and applies it when the paddle catches it. Start
 * draws kinds at random until AcceptDraw allows one for the current stage, lives and ball count,
 * then shows its picture and registers the drop with the block manager. Update moves it down, and
 * contact with the paddle hands the kind to ApplyItem, which passes it on to the manager in
 * charge. Helpers at the top tie each kind to its picture file.
 */
#include "game/play/DropItem.h"

#include "engine/core/World.h"
#include "engine/physics/ContactSystem.h"
#include "engine/util/Random.h"
#include "game/play/BallManager.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/PlayerManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

// The early stages each teach one family of drops.
bool AcceptedAtStage(EDropItem item, int stage) {
  switch (stage) {
    case 2:
      return item == EDropItem::LONGBAR || item == EDropItem::SHORTBAR || item == EDropItem::FESTBALL ||
             item == EDropItem::SLOWBALL;
    case 3:
      return item == EDropItem::BIGBALL || item == EDropItem::FIREBALL || item == EDropItem::LIGHTNINGBALL ||
             item == EDropItem::THREEBALL;
    case 4:
      return item == EDropItem::MISSILE || item == EDropItem::MAGNET || item == EDropItem::LIFE ||
             item == EDropItem::LASER || item == EDropItem::SHIELD;
    // Stages other than 2, 3 and 4 accept every kind.
    default:
      return true;
  }
}

// Counts as 0 without a ball manager, so the limits on extra balls then do not apply.
int BallsInPlay() {
  BallManager* balls = BallManager::GetInstance();
  return balls ? balls->GetBallCount() : 0;
}

}  // namespace

// The names are part of the picture paths built below, so a change here needs a file of the same
// name.
const char* DropItemArtName(EDropItem item) {
  switch (item) {
    case EDropItem::BIGBALL:
      return "bigball";
    case EDropItem::FIREBALL:
      return "fireball";
    case EDropItem::LIGHTNINGBALL:
      return "lightningball";
    case EDropItem::MISSILE:
      return "missile";
    case EDropItem::THREEBALL:
      return "threeball";
    case EDropItem::LONGBAR:
      return "longbar";
    case EDropItem::SHORTBAR:
      return "shortbar";
    case EDropItem::FESTBALL:
      return "festball";
    case EDropItem::SLOWBALL:
      return "slowball";
    case EDropItem::MAGNET:
      return "magnet";
    case EDropItem::LIFE:
      return "life";
    case EDropItem::LASER:
      return "laser";
    case EDropItem::SHIELD:
      return "shield";
    default:
      return "";
  }
}

// Clearing first means a repeated call does not list a kind twice. The loop needs the kinds from
// BIGBALL to SHIELD to have consecutive values; BIGBALL becomes art/drops/drop_bigball.svg.
void FillDropItemSprites(SpriteManager& sprites) {
  sprites.dropItemSprites.clear();
  for (int k = static_cast<int>(EDropItem::BIGBALL); k <= static_cast<int>(EDropItem::SHIELD); ++k) {
    EDropItem item = static_cast<EDropItem>(k);
    sprites.dropItemSprites.push_back(
        {item, std::string("art/drops/drop_") + DropItemArtName(item) + ".svg"});
  }
}

void DropItem::Awake() {
  stageManager_ = StageManager::GetInstance();
  if (!itemImage_) itemImage_ = GetComponent<engine::Image>();
}

// The image stays hidden until a kind is chosen, so no wrong picture shows. SettingItem may
// already have removed the drop, and then it must not be put on the block manager's list.
void DropItem::Start() {
  if (engine::Image* image = itemImage_.get()) image->SetEnabled(false);
  SettingItem();
  if (GetObject().IsDestroyed()) return;
  if (BlockManager* board = BlockManager::GetInstance()) board->AddDropItems(&GetObject());
}

// Turns a drawn number into the kind to drop; NONE asks the caller to draw again. The stage filter
// runs first, and only then may a kind be swapped for another.
EDropItem DropItem::AcceptDraw(int k) {
  EDropItem item = static_cast<EDropItem>(k);
  if (k < static_cast<int>(EDropItem::BIGBALL) || k > static_cast<int>(EDropItem::SHIELD))
    return EDropItem::NONE;
  const int stageNumber = StageStatus::StageNumber;
  if (!AcceptedAtStage(item, stageNumber)) return EDropItem::NONE;
  // With two lives held and one ball in play, a drawn LIFE becomes THREEBALL; with three balls it
  // becomes FIREBALL. The swapped kind is not put through the stage filter again, so stage 4 can
  // give either.
  if (item == EDropItem::LIFE) {
    StageManager* stage = StageManager::GetInstance();
    if (!stage) return EDropItem::NONE;
    // Two lives are the most; a third turns into more balls instead.
    if (stage->Life() >= 2) return BallsInPlay() >= 3 ? EDropItem::FIREBALL : EDropItem::THREEBALL;
    return EDropItem::LIFE;
  }
  // With three or more balls out, more are not handed out: on stage 3 a drawn THREEBALL turns into
  // FIREBALL.
  if (item == EDropItem::THREEBALL && stageNumber != 4 && BallsInPlay() >= 3) return EDropItem::FIREBALL;
  return item;
}

// The kind is stored even when no picture or image is found; in that case the image is left as it
// was.
void DropItem::SetItem(EDropItem item) {
  item_ = item;
  SpriteManager* sprites = SpriteManager::GetInstance();
  const std::string* picture = sprites ? sprites->GetDropItemSprite(item) : nullptr;
  engine::Image* image = itemImage_.get();
  if (picture && image) {
    image->SetPicture(*picture);
    image->SetEnabled(true);
  }
}

void DropItem::SettingItem() {
  EDropItem chosen = EDropItem::NONE;
  // Every stage accepts kinds other than LIFE, so this ends.
  while (chosen == EDropItem::NONE)
    chosen = AcceptDraw(
        engine::Random::Range(static_cast<int>(EDropItem::BIGBALL), static_cast<int>(EDropItem::SHIELD) + 1));
  // A kind without a picture would fall unseen, so the drop is removed instead.
  SpriteManager* sprites = SpriteManager::GetInstance();
  if (!sprites || !sprites->GetDropItemSprite(chosen)) {
    item_ = chosen;
    Vanish();
    return;
  }
  SetItem(chosen);
}

// Ends the drop without applying it. The early return makes a second call harmless, and the drop
// leaves the block manager's list before its object is destroyed.
void DropItem::Vanish() {
  engine::Object& self = GetObject();
  if (self.IsDestroyed()) return;
  if (BlockManager* board = BlockManager::GetInstance()) board->RemoveDropItems(&self);
  GetWorld().Destroy(&self);
}

float DropItem::ItemModeFactor() const {
  return StageManager::ItemableSpeedOf(stageManager_.get());
}

// While the stage holds movement the drop stays where it is, and even the cleared check waits.
// Once the stage is cleared, drops still falling are removed without effect.
void DropItem::Update() {
  StageManager* stage = stageManager_.get();
  if (stage && !stage->MoveAble()) return;
  if (stage && stage->IsClear()) {
    Vanish();
    return;
  }
  if (item_ == EDropItem::NONE) return;
  engine::Object& self = GetObject();
  // Local y 0 is the board's bottom edge, so a drop that reaches it has been missed.
  if (self.LocalPosition().y <= 0) {
    Vanish();
    return;
  }
  // The step is per frame, not per second, and is scaled by the item mode's factor. A positive
  // moveForce_ moves the drop down.
  self.SetWorldPosition(self.WorldPosition() - engine::Vec3{0, moveForce_ * ItemModeFactor(), 0});
}

// Each manager is looked up at the moment of use, and an item whose manager is absent has no
// effect. Both speed items share one call and differ only in the value passed. The drop object
// itself is needed by the long bar alone.
void DropItem::ApplyItem(EDropItem item, engine::Object* drop) {
  ItemAbleManager* items = ItemAbleManager::GetInstance();
  switch (item) {
    case EDropItem::BIGBALL:
      if (items) items->Item_BigBall(true);
      break;
    case EDropItem::FIREBALL:
      if (items) items->Item_FireBall(true);
      break;
    case EDropItem::LIGHTNINGBALL:
      if (items) items->Item_LightningBall(true);
      break;
    case EDropItem::MISSILE:
      if (items) items->Item_Missile(true);
      break;
    case EDropItem::THREEBALL:
      if (BallManager* balls = BallManager::GetInstance()) balls->Item_ThreeBall(true);
      break;
    case EDropItem::LONGBAR:
      if (BlockManager* board = BlockManager::GetInstance()) board->Item_Long_Bar(drop);
      break;
    case EDropItem::SHORTBAR:
      if (BlockManager* board = BlockManager::GetInstance()) board->Item_Short_Bar();
      break;
    case EDropItem::FESTBALL:
      if (items) items->Item_Speed(ESpeedItem::FEST);
      break;
    case EDropItem::SLOWBALL:
      if (items) items->Item_Speed(ESpeedItem::SLOW);
      break;
    case EDropItem::MAGNET:
      if (items) items->Item_Magnet(true);
      break;
    case EDropItem::LIFE:
      if (StageManager* stage = StageManager::GetInstance()) stage->Item_Life();
      break;
    case EDropItem::LASER:
      if (items) items->Item_Laser();
      break;
    case EDropItem::SHIELD:
      if (items) items->Item_Shield();
      break;
    default:
      break;
  }
}

// Contacts with anything but the paddle are ignored, and the destroyed check stops one drop from
// being applied twice. The item is applied before Vanish because ApplyItem may pass the drop's
// object on.
void DropItem::OnContactBegin(const engine::Contact& contact) {
  engine::Object& self = GetObject();
  if (self.IsDestroyed() || !contact.other || !contact.other->GetComponent<PlayerManager>()) return;
  ApplyItem(item_, &self);
  Vanish();
}

}  // namespace game
