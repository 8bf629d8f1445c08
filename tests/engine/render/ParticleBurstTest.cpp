/*
 * Tests the particle burst from emission to removal: when it emits, how its sprites move, age and
 * are drawn, and how bad settings are corrected. The fixture hangs effects under one shared screen
 * canvas. Tests then drive them either through World::Tick, which emits on the first frame and may
 * free the object, or by hand with Emit and Advance, which gives exact control of time. Drawing
 * goes through a Renderer into a recording back end, so colours, sizes and pixel positions can be
 * compared as numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "tests/support/RecordingBackend.h"

namespace {

using engine::Color;
using engine::Object;
using engine::ParticleBurst;
using engine::ParticleBurstSettings;
using engine::Vec2;
using engine::World;
using testing::HasSubstr;
using testsupport::RecordingBackend;

constexpr float kTol = 1e-3f;

// A burst on a screen canvas (one canvas unit is one pixel of the back end).
class ParticleBurstTest : public testing::Test {
 protected:
  // The canvas is made on the first call and reused after that, so two bursts in one test are
  // siblings. The world owns the objects; the effect member points at the latest one made, and a
  // test that needs an earlier one must keep its own handle.
  ParticleBurst* MakeBurst(const ParticleBurstSettings& s, Vec2 at = {0, 0}) {
    if (!screen) {
      screen = world.CreateObject("screen");
      engine::MakeScreenCanvas(*screen);
    }
    effect = world.CreateObject("effect", screen);
    effect->SetLocalPosition(at);
    return effect->AddComponent<ParticleBurst>(s);
  }
  // One sprite flying right at 100 units a second for 1 s.
  static ParticleBurstSettings Straight() {
    ParticleBurstSettings s;
    s.count = 1;
    // Zero spread and equal minimum and maximum values take the randomness out, so positions can
    // be worked out by hand: after 0.5 s the sprite is 50 units to the right.
    s.spread = 0;
    s.direction = 0;
    s.minSpeed = s.maxSpeed = 100;
    s.minLifetime = s.maxLifetime = 1;
    return s;
  }

  World world;
  Object* screen = nullptr;
  Object* effect = nullptr;
};

TEST_F(ParticleBurstTest, ItEmitsOnItsFirstFrameOrWhenToldTo) {
  ParticleBurstSettings s;
  s.count = 12;
  ParticleBurst* burst = MakeBurst(s);
  EXPECT_FALSE(burst->HasEmitted());
  world.Tick(0.02f);
  EXPECT_EQ(burst->Particles().size(), 12u);
  EXPECT_EQ(burst->AliveCount(), 12);

  ParticleBurst* held = MakeBurst(s);
  // Must be set before the next Tick, because a burst left at its default emits on its first
  // frame.
  held->SetPlayOnStart(false);
  world.Tick(0.02f);
  EXPECT_TRUE(held->Particles().empty());
  EXPECT_FALSE(held->GetObject().IsDestroyed());  // never emitted, so never done
  held->Emit();
  EXPECT_EQ(held->AliveCount(), 12);
}

TEST_F(ParticleBurstTest, ASeedRepeatsTheBurst) {
  // Each call builds its own World and seeds the shared generator before the burst draws from it,
  // so the seed alone decides the result. Eight sprites give 32 numbers, compared exactly.
  auto positions = [](uint32_t seed) {
    World w;
    engine::Random::Seed(seed);
    ParticleBurstSettings s;
    s.count = 8;
    s.minSpin = -90;
    s.maxSpin = 90;
    auto* burst = w.CreateObject("fx")->AddComponent<ParticleBurst>(s);
    w.Tick(0.1f);
    std::vector<float> out;
    for (const auto& p : burst->Particles()) {
      out.push_back(p.position.x);
      out.push_back(p.position.y);
      out.push_back(p.lifetime);
      out.push_back(p.rotation);
    }
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleBurstTest, SpritesFlyUnderGravityTheSameAtAnyFrameRate) {
  ParticleBurstSettings s = Straight();
  s.gravity = 200;
  ParticleBurst* one = MakeBurst(s);
  ParticleBurst* many = MakeBurst(s);
  one->SetPlayOnStart(false);
  many->SetPlayOnStart(false);
  one->Emit();
  many->Emit();
  one->Advance(0.5f);
  // Eight steps of 0.0625 s add up to exactly 0.5 s in binary. Adding speed first and then moving
  // by it would end at y -28.125 instead of -25, so the step has to integrate gravity exactly.
  for (int i = 0; i < 8; ++i) many->Advance(0.0625f);
  for (ParticleBurst* b : {one, many}) {
    const auto& p = b->Particles().front();
    EXPECT_NEAR(p.position.x, 50, kTol);
    EXPECT_NEAR(p.position.y, -25, kTol);  // half g t squared
    EXPECT_NEAR(p.velocity.y, -100, kTol);
  }
}

TEST_F(ParticleBurstTest, TheConeAndTheEmitRadiusPlaceTheSprites) {
  ParticleBurstSettings s = Straight();
  s.count = 5;
  s.direction = 90;
  s.spread = 0;
  // Sprites start on the emit radius along their own direction, so 90 degrees puts them at (0,
  // 10), already moving up.
  s.emitRadius = 10;
  ParticleBurst* burst = MakeBurst(s);
  burst->Emit();
  for (const auto& p : burst->Particles()) {
    EXPECT_NEAR(p.position.x, 0, kTol);
    EXPECT_NEAR(p.position.y, 10, kTol);
    EXPECT_NEAR(p.velocity.y, 100, kTol);
  }
  s.count = 200;
  s.direction = 0;
  // The spread is the full width of the cone, centred on the direction: 90 degrees allows -45 to
  // 45. The extra 0.01 in the check absorbs rounding in the angle.
  s.spread = 90;
  burst->SetSettings(s);
  burst->Emit();  // adds to the five already there
  ASSERT_EQ(burst->Particles().size(), 205u);
  // New sprites are appended, so the first five still fly straight up from the earlier settings
  // and would fail the cone check.
  for (size_t i = 5; i < burst->Particles().size(); ++i) {
    const auto& p = burst->Particles()[i];
    float angle = std::atan2(p.velocity.y, p.velocity.x) * engine::kRadToDeg;
    EXPECT_LE(std::fabs(angle), 45.01f);
  }
}

TEST_F(ParticleBurstTest, ItDestroysItsObjectOnceEverySpriteHasDied) {
  ParticleBurstSettings s = Straight();
  // The first Tick both emits and ages the sprites: 0.125 s leaves them alive, and the second
  // brings them to exactly 0.25 s, which already counts as dead.
  s.minLifetime = s.maxLifetime = 0.25f;
  ParticleBurst* burst = MakeBurst(s);
  // Freed at the end of the frame that destroys it: watch it through a Ref.
  engine::Ref<Object> watched(effect);
  world.Tick(0.125f);
  EXPECT_TRUE(watched);
  world.Tick(0.125f);
  EXPECT_FALSE(watched);

  ParticleBurst* kept = MakeBurst(s);
  kept->SetDestroyWhenDone(false);
  world.Tick(0.125f);
  // The total is now 0.375 s, past the 0.25 s lifetime, so the burst is done but its object stays.
  world.Tick(0.25f);
  EXPECT_TRUE(kept->IsDone());
  EXPECT_FALSE(kept->GetObject().IsDestroyed());
  (void)burst;
}

TEST_F(ParticleBurstTest, TheSpeedSourceSlowsTheSprites) {
  ParticleBurst* burst = MakeBurst(Straight());
  // The factor scales ageing as well as movement. One second at 0.1 counts as 0.1 s: the sprite
  // covers 10 units and is still alive, although its lifetime is 1 s.
  burst->SetSpeedSource([] { return 0.1f; });
  burst->SetPlayOnStart(false);
  burst->Emit();
  burst->Advance(1);
  EXPECT_NEAR(burst->Particles().front().position.x, 10, kTol);
  EXPECT_EQ(burst->AliveCount(), 1);
}

TEST_F(ParticleBurstTest, SpritesAreDrawnTintedFadingAndShrinking) {
  RecordingBackend backend;
  engine::Renderer renderer(backend);
  ParticleBurstSettings s = Straight();
  s.count = 3;
  s.size = 16;
  s.startScale = 1;
  s.endScale = 0;
  s.startColor = Color::White();
  // Both end colours have alpha 1, so the alpha of 0.5 checked below comes from the fade over the
  // sprite's life, not from the blend.
  s.endColor = Color{0, 0, 1, 1};
  s.picture = "art/effects/spark.svg";
  ParticleBurst* burst = MakeBurst(s, {100, 50});
  burst->SetColor(Color{1, 0, 0, 1});  // the colour of the broken block
  burst->SetPlayOnStart(false);
  burst->Emit();
  burst->Advance(0.5f);
  renderer.Draw(world, Color::Black());
  ASSERT_EQ(backend.Images().size(), 3u);
  const auto& cmd = backend.Images().front();
  EXPECT_EQ(cmd.picture, "art/effects/spark.svg");
  EXPECT_NEAR(cmd.color.r, 0.5f, kTol);  // half way from white to blue, times red
  EXPECT_NEAR(cmd.color.g, 0, kTol);
  EXPECT_NEAR(cmd.color.b, 0, kTol);
  EXPECT_NEAR(cmd.color.a, 0.5f, kTol);  // half its life gone
  EXPECT_NEAR(cmd.width, 8, kTol);
  EXPECT_NEAR(cmd.height, 8, kTol);
  // The canvas centre is pixel (375, 667) and pixel y grows downwards, so the object at (100, 50)
  // plus 50 units of flight gives (525, 617).
  EXPECT_NEAR(cmd.center.x, 375 + 100 + 50, kTol);
  EXPECT_NEAR(cmd.center.y, 667 - 50, kTol);

  backend.ClearRecord();
  burst->Advance(0.75f);  // all dead
  renderer.Draw(world, Color::Black());
  EXPECT_TRUE(backend.Images().empty());
}

// One way to damage otherwise default settings, the check that the burst repaired them, and a
// piece of the warning that must be logged.
struct BadSettingsCase {
  const char* what;
  std::function<void(ParticleBurstSettings&)> spoil;
  std::function<bool(const ParticleBurstSettings&)> fixed;
  const char* message;
};

class ParticleBurstSettingsTest : public testing::TestWithParam<BadSettingsCase> {};

TEST_P(ParticleBurstSettingsTest, BadValuesAreCorrectedWithAWarning) {
  std::string log;
  engine::Log::SetCapture(&log);
  World world;
  ParticleBurstSettings s;
  GetParam().spoil(s);
  auto* burst = world.CreateObject("fx")->AddComponent<ParticleBurst>(s);
  // The log writes into a local string, so capture has to end before that string goes out of
  // scope. The warning is expected while the component is being added, which is the span captured.
  engine::Log::SetCapture(nullptr);
  EXPECT_TRUE(GetParam().fixed(burst->Settings())) << GetParam().what;
  EXPECT_THAT(log, HasSubstr(GetParam().message));
  burst->Emit();  // and it still works
  burst->Advance(0.1f);
}

// Negative values are raised to zero, while a reversed range is swapped rather than clamped:
// speeds 300 to 100 become 100 to 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBurstSettingsTest,
    testing::Values(BadSettingsCase{"negative count", [](ParticleBurstSettings& s) { s.count = -3; },
                                    [](const ParticleBurstSettings& s) { return s.count == 0; }, "count -3"},
                    BadSettingsCase{"negative size", [](ParticleBurstSettings& s) { s.size = -1; },
                                    [](const ParticleBurstSettings& s) { return s.size == 0; }, "size -1"},
                    BadSettingsCase{
                        "reversed speeds",
                        [](ParticleBurstSettings& s) {
                          s.minSpeed = 300;
                          s.maxSpeed = 100;
                        },
                        [](const ParticleBurstSettings& s) { return s.minSpeed == 100 && s.maxSpeed == 300; },
                        "speed range"},
                    BadSettingsCase{"reversed lifetimes",
                                    [](ParticleBurstSettings& s) {
                                      s.minLifetime = 2;
                                      s.maxLifetime = 1;
                                    },
                                    [](const ParticleBurstSettings& s) {
                                      return s.minLifetime == 1 && s.maxLifetime == 2;
                                    },
                                    "lifetime range"},
                    BadSettingsCase{"negative lifetime", [](ParticleBurstSettings& s) { s.minLifetime = -1; },
                                    [](const ParticleBurstSettings& s) { return s.minLifetime == 0; },
                                    "minimum lifetime"}));

}  // namespace
