#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace engine {
class Object;
}

namespace game {

// The effect of one colour of a kind.
struct ColorParticles {
  EColor color = EColor::NONE;
  engine::Template ParticleObject;
};

// The effects of one kind, by colour.
struct BlockParticles {
  EID eID = EID::NONE;
  std::vector<ColorParticles> colorParticles;
};

// The registry of the burst effects that blocks, mobs and the boss leave
// when they break, and of the spark of a wall contact.
class ParticleManager : public Singleton<ParticleManager> {
 public:
  std::vector<BlockParticles> Particles;
  engine::Template WallParticle;

  // The first template of that kind and colour; entries of the same kind
  // are tried in turn. Null when there is none.
  const engine::Template* GetParticleObject(EID id, EColor color) const;
  // Null while it is not set.
  const engine::Template* GetWallParticle() const { return WallParticle ? &WallParticle : nullptr; }
};

// Creates the burst of a kind and colour under the board holder at a world
// position, at the board's scale. Null when there is no registry, no board
// or no such effect.
engine::Object* CreateBurstEffect(EID id, EColor color, engine::Vec2 worldCenter);

// The effect templates of the game's standard art: a burst of sparks
// (art/effects/spark.svg) tinted in the block's colour for every colour of
// NORMAL and MOVE, one for MOB and a large one for BOSS, and the wall spark
// (art/effects/wall_spark.svg).
void FillStandardParticles(ParticleManager& particles);

// The colour a block's burst is tinted in; white for colours without a hue.
engine::Color BurstColorOf(EColor color);

// What is left of the paddle when its last ball is lost.
engine::Template PaddleDeathBurst();

}  // namespace game
