/*
 * Exercises the choice of a burst effect by block kind and colour, and the life of a burst once a
 * block breaks. The registry tests query a bare ParticleManager and need no board. The burst tests
 * run on the obstacle fixture: a hit goes in through Damaged, the new object is looked up by name,
 * and frames are stepped until its timer has run out.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleBurst.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/ParticleUnit.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

// The name is what tells these templates apart: the lookup test compares it to see which entry was
// chosen.
engine::Template Named(const std::string& name) {
  return {name, [](engine::Object& root) { root.AddComponent<ParticleUnit>(); }};
}

TEST(ParticleRegistry, FindsTheFirstTemplateOfAKindAndColour) {
  engine::World world;
  ParticleManager particles;
  particles.Particles.push_back({EID::NORMAL, {{EColor::RED, Named("A")}}});
  particles.Particles.push_back({EID::MOVE, {{EColor::GREEN, Named("M")}}});
  particles.Particles.push_back({EID::NORMAL, {{EColor::BLUE, Named("B")}, {EColor::RED, Named("A2")}}});
  struct Case {
    EID kind;
    EColor color;
    const char* expected;  // nullptr: no effect
  } cases[] = {
      {EID::NORMAL, EColor::RED, "A"},        // the first entry wins
      {EID::NORMAL, EColor::BLUE, "B"},       // a later entry of the kind is tried
      {EID::NORMAL, EColor::GREEN, nullptr},  // another kind's colour does not count
      {EID::MOVE, EColor::GREEN, "M"},       {EID::MOB, EColor::NONE, nullptr},
  };
  for (const Case& c : cases) {
    const engine::Template* found = particles.GetParticleObject(c.kind, c.color);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr) << static_cast<int>(c.color);
    } else {
      ASSERT_NE(found, nullptr) << c.expected;
      EXPECT_EQ(found->name, c.expected);
    }
  }
  EXPECT_EQ(particles.GetWallParticle(), nullptr);
}

TEST(ParticleRegistry, TheStandardSetCoversEveryBreakableKindAndColour) {
  ParticleManager particles;
  FillStandardParticles(particles);
  // Steps through the enum's integer values, so a colour inserted between RED and BLACK would be
  // required of both kinds too.
  for (EID kind : {EID::NORMAL, EID::MOVE})
    for (int c = static_cast<int>(EColor::RED); c <= static_cast<int>(EColor::BLACK); ++c)
      EXPECT_NE(particles.GetParticleObject(kind, static_cast<EColor>(c)), nullptr) << c;
  EXPECT_EQ(particles.GetParticleObject(EID::NORMAL, EColor::BARRICADE), nullptr);
  EXPECT_NE(particles.GetParticleObject(EID::MOB, EColor::NONE), nullptr);
  EXPECT_NE(particles.GetParticleObject(EID::BOSS, EColor::NONE), nullptr);
  EXPECT_NE(particles.GetWallParticle(), nullptr);
}

using BurstTest = ObstacleFixture;

TEST_F(BurstTest, ABrokenBlockBurstsInItsColourAtItsCentreAndTheBurstGoesAfterHalfASecond) {
  // Codes are row * 100 + column, so 203 is the block read back as BlockAt(3, 2).
  blockManager->CreateBlocks(5, {1005},
                             {Obj(203, EID::NORMAL, 1, EColor::RED), Obj(204, EID::NORMAL, 1, EColor::BLUE),
                              Obj(205, EID::NORMAL, 4, EColor::BARRICADE)});
  // Only the red entry is kept for NORMAL.
  particles->Particles[0].colorParticles.resize(1);
  GameBlock* red = BlockAt(3, 2);
  // Read before the hit, because a block with one hit point breaks on it.
  const engine::Vec2 centre = red->GetBlockCenter();
  red->Damaged(false);
  ASSERT_EQ(Count("Burst_red"), 1);
  engine::Object* burst = holder->Find("Burst_red");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->WorldPosition().x, centre.x, 1e-5f);
  EXPECT_NEAR(burst->WorldPosition().y, centre.y, 1e-5f);
  // 0.687 is the scale of map size 5, so the burst shrinks with the board's cells although it
  // hangs beside the board under the holder.
  EXPECT_FLOAT_EQ(burst->LocalScale().x, 0.687f);
  EXPECT_FLOAT_EQ(burst->LocalScale().y, 0.687f);
  auto* sparks = burst->GetComponent<engine::ParticleBurst>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->GetColor(), BurstColorOf(EColor::RED));
  // No entry for blue: no effect. A barricade never breaks.
  BlockAt(4, 2)->Damaged(false);
  BlockAt(5, 2)->Damaged(false);
  EXPECT_EQ(Count("Burst_blue"), 0);
  EXPECT_EQ(holder->ChildCount(), 2);  // the board and the red burst
  // The unit's timer is left at 0.5 s.
  Frames(29);
  // Half a second is 30 frames. The checks fall after 29 and 31, so rounding in the summed frame
  // times cannot tip the result.
  EXPECT_EQ(Count("Burst_red"), 1);
  Frames(2);
  EXPECT_EQ(Count("Burst_red"), 0);
}

TEST_F(BurstTest, AUnitTimerSetOnTheTemplateDecides) {
  ParticleUnit* unit = world->CreateObject("Fx", holder)->AddComponent<ParticleUnit>();
  EXPECT_FLOAT_EQ(unit->Timer(), 0.5f);
  unit->SetTimer(1.0f);
  engine::Ref<ParticleUnit> watched(unit);  // freed once destroyed
  // 55 frames is well past the default 30 but short of the 60 that one second takes, so surviving
  // it shows the new timer is in force. The next check comes at frame 62.
  Frames(55);
  EXPECT_TRUE(watched);
  Frames(7);
  EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace game::stage_test
