#pragma once

#include "engine/core/Template.h"

namespace engine {
class AnimationClip;
class Object;
class World;
}  // namespace engine

namespace game {

class ItemAbleManager;
class Shield;

// A falling capsule, 64 x 40: its picture (hidden until the kind is
// chosen), a box collider and the DropItem.
engine::Template MakeDropItemTemplate();
// A falling coin, 40 x 40, with the DropGold.
engine::Template MakeDropGoldTemplate();
// The paddle's missile, 16 x 40.
engine::Template MakeMissileTemplate();
// The bolt drawn from a lightning ball to the block it strikes: its foot
// is the pivot, it points along its local +y and fades out quickly.
engine::Template MakeLightningBoltTemplate();

// How fast the effects' clocks run: 0 while play stands still (a popup),
// a tenth in the item-choosing mode, else 1.
float EffectSpeed();

// Plays a looping clip on an object for as long as it is active, at the
// play's speed (a tenth in the item-choosing mode).
void AddLoopingAnimation(engine::Object& object, const engine::AnimationClip& clip);

// Adds the (inactive) laser child to a paddle: the beam, its head, the
// charge and firing effects and the beam's trigger collider.
engine::Object* AddLaser(engine::Object& paddle);
// The shield across the board just under the paddle line, inactive until
// the shield item opens it. nullptr without a board holder.
Shield* CreateShield(engine::World& world, engine::Object* boardHolder);
// The use-item controller on `managers`, holding the shield.
ItemAbleManager* CreateItemAbleManager(engine::World& world, engine::Object* managers,
                                       engine::Object* boardHolder);

}  // namespace game
