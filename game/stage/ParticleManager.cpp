/*
 * Defines the game's spark bursts and spawns them on the board. FillStandardParticles builds one
 * template per kind and colour, each made by BurstTemplate from adjusted settings.
 * CreateBurstEffect later looks a template up and places a copy at a world position. The tables
 * must be filled first, or the lookup finds nothing and no effect appears.
 */
#include "game/stage/ParticleManager.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"
#include "game/stage/BlockManager.h"
#include "game/stage/ParticleUnit.h"
#include "game/stage/SpriteManager.h"

namespace game {

// Returns a pointer into the manager's tables, which refilling them invalidates. A colour entry
// without a template ends the search of that kind's entry only; a later entry of the same kind can
// still match.
const engine::Template* ParticleManager::GetParticleObject(EID id, EColor color) const {
  for (const BlockParticles& entry : Particles) {
    if (entry.eID != id) continue;
    for (const ColorParticles& c : entry.colorParticles)
      if (c.color == color) {
        if (c.ParticleObject) return &c.ParticleObject;
        break;
      }
  }
  return nullptr;
}

// Null means no effect was made: the manager, the board, its parent object or a matching template
// was absent.
engine::Object* CreateBurstEffect(EID id, EColor color, engine::Vec2 worldCenter) {
  ParticleManager* particles = ParticleManager::GetInstance();
  BlockManager* board = BlockManager::GetInstance();
  if (!particles || !board || !board->BoardParent()) return nullptr;
  const engine::Template* recipe = particles->GetParticleObject(id, color);
  if (!recipe) return nullptr;
  engine::Object* effect = board->GetWorld().Instantiate(*recipe, board->BoardParent());
  if (!effect) return nullptr;
  // The world position is set after parenting, so the parent's own offset doesn't shift the burst.
  effect->SetWorldPosition(engine::Vec3(worldCenter, 0));
  // The cells shrink with the board; so do their bursts.
  const float s = board->GetMapScale();
  effect->SetLocalScale({s, s, 1});
  return effect;
}

engine::Color BurstColorOf(EColor color) {
  switch (color) {
    case EColor::RED:
      return engine::Color::Hex(0xe8302f);
    case EColor::ORANGE:
      return engine::Color::Hex(0xf77b12);
    case EColor::YELLO:
      return engine::Color::Hex(0xf8d21c);
    case EColor::LIGHTGREEN:
      return engine::Color::Hex(0x8fd447);
    case EColor::GREEN:
      return engine::Color::Hex(0x1fa345);
    case EColor::LIGHTBLUE:
      return engine::Color::Hex(0x45c3f2);
    case EColor::BLUE:
      return engine::Color::Hex(0x2361e3);
    case EColor::PUBBLE:
      return engine::Color::Hex(0x8c3dd8);
    case EColor::SKIN:
      return engine::Color::Hex(0xf5c29a);
    case EColor::LIGHTBROWN:
      return engine::Color::Hex(0xc99257);
    case EColor::BROWN:
      return engine::Color::Hex(0x8a532c);
    case EColor::GREY:
      return engine::Color::Hex(0x9097a3);
    case EColor::BLACK:
      return engine::Color::Hex(0x5a5d6c);  // a little lighter, so the sparks show on the dark board
    // Values without a colour of their own, such as NONE, end here.
    default:
      return engine::Color::White();
  }
}

namespace {

engine::Template BurstTemplate(const std::string& name, engine::ParticleBurstSettings settings,
                               engine::Color tint, float timer) {
  // The lambda holds copies of the settings, so the template stays valid after the caller's
  // variables are gone.
  return {name, [settings, tint, timer](engine::Object& root) {
            root.SetSize({8, 8});
            auto* burst = root.AddComponent<engine::ParticleBurst>(settings);
            burst->SetColor(tint);
            burst->SetRaycastTarget(false);
            // The unit's timer decides when the effect goes.
            burst->SetDestroyWhenDone(false);
            root.AddComponent<ParticleUnit>()->SetTimer(timer);
          }};
}

// The common base: the paddle, mob and boss bursts start from it and override only what differs.
engine::ParticleBurstSettings BlockBurst() {
  engine::ParticleBurstSettings s;
  s.count = 18;
  s.picture = "art/effects/spark.svg";
  s.size = 16;
  s.minSpeed = 140;
  s.maxSpeed = 360;
  s.minLifetime = 0.25f;
  s.maxLifetime = 0.45f;
  s.gravity = 700;
  s.startScale = 1.1f;
  s.endScale = 0.25f;
  s.minSpin = -360;
  s.maxSpin = 360;
  s.emitRadius = 10;
  return s;
}

}  // namespace

engine::Template PaddleDeathBurst() {
  // The paddle breaks apart: a wide spray of sparks that falls away.
  engine::ParticleBurstSettings s = BlockBurst();
  s.count = 40;
  s.size = 22;
  s.minSpeed = 200;
  s.maxSpeed = 620;
  s.minLifetime = 0.5f;
  s.maxLifetime = 0.9f;
  s.gravity = 900;
  s.direction = 90;
  s.spread = 200;
  s.emitRadius = 30;
  // The timer of 1.0 s outlasts the longest spark, 0.9 s, so no spark is cut off.
  return BurstTemplate("PaddleDeath", s, engine::Color::Hex(0xff9a4a), 1.0f);
}

void FillStandardParticles(ParticleManager& particles) {
  // Clearing first makes a second call replace the bursts instead of adding duplicates.
  particles.Particles.clear();
  for (EID kind : {EID::NORMAL, EID::MOVE}) {
    BlockParticles entry;
    entry.eID = kind;
    // The loop relies on the colours from RED to BLACK having consecutive values; one placed
    // outside that range would get no burst.
    for (int c = static_cast<int>(EColor::RED); c <= static_cast<int>(EColor::BLACK); ++c) {
      const EColor color = static_cast<EColor>(c);
      entry.colorParticles.push_back(
          {color, BurstTemplate(std::string("Burst_") + ColorArtName(color), BlockBurst(),
                                BurstColorOf(color), ParticleUnit::kDefaultTimer)});
    }
    particles.Particles.push_back(std::move(entry));
  }

  engine::ParticleBurstSettings mob = BlockBurst();
  mob.count = 22;
  mob.gravity = 200;
  mob.minSpeed = 100;
  mob.maxSpeed = 300;
  // Mobs have a single burst, filed under NONE, so a lookup must pass that colour to find it. The
  // same goes for the boss below.
  particles.Particles.push_back(
      {EID::MOB, {{EColor::NONE, BurstTemplate("Burst_Mob", mob, engine::Color::Hex(0xc48bff), 0.5f)}}});

  engine::ParticleBurstSettings boss = BlockBurst();
  boss.count = 64;
  boss.size = 26;
  boss.minSpeed = 160;
  boss.maxSpeed = 560;
  boss.minLifetime = 0.6f;
  boss.maxLifetime = 1.2f;
  boss.gravity = 250;
  boss.emitRadius = 40;
  // The timer grows with the sparks' lifetime: 1.3 s against at most 1.2 s.
  particles.Particles.push_back(
      {EID::BOSS, {{EColor::NONE, BurstTemplate("Burst_Boss", boss, engine::Color::Hex(0xffa040), 1.3f)}}});

  // Starts from the engine's default settings, not from BlockBurst, so it doesn't take over the
  // blocks' gravity or spin.
  engine::ParticleBurstSettings wall;
  wall.count = 8;
  wall.picture = "art/effects/wall_spark.svg";
  wall.size = 18;
  wall.minSpeed = 60;
  wall.maxSpeed = 160;
  wall.minLifetime = 0.15f;
  wall.maxLifetime = 0.3f;
  wall.endScale = 0.3f;
  // Stored in a field of its own, so GetParticleObject doesn't find it.
  particles.WallParticle = BurstTemplate("WallSpark", wall, engine::Color::Hex(0x9fe8ff), 0.35f);
}

}  // namespace game
