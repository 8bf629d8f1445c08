/*
 * Passes hits on one part of a large object to its main object, and ignores them when no main
 * object is set.
 */
#include "game/stage/BigObjectSupport.h"

namespace game {

void BigObjectSupport::Damaged(bool isFire) {
  if (GameBlock* main = mainObject.get()) main->Damaged(isFire);
}

void BigObjectSupport::BigBallDamaged(bool isFire) {
  if (GameBlock* main = mainObject.get()) main->Damaged(isFire);
}

void BigObjectSupport::BigBallDamaged_Master(bool isFire) {
  GameBlock* main = mainObject.get();
  if (!main) return;
  // The kind is read from the main object, not from this part's own property.
  switch (main->Property().ID) {
    case EID::RELIC:
    case EID::LIGHT:
    case EID::SPAWNER:
      GameBlock::BigBallDamaged_Master(isFire);
      break;
    case EID::BOSS:
    case EID::MOB:
      BigBallDamaged(isFire);
      break;
    default:
      break;
  }
}

}  // namespace game
