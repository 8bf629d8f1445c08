// The short-lived pictures of play, and the one play speed every mover and
// timer follows: a tenth in item mode, whole without a stage controller.

#include <functional>

#include "engine/render/Graphic.h"
#include "game/play/TimedEffect.h"
#include "tests/game/play/ItemFixture.h"

namespace game::play_test {
namespace {

constexpr float kFrameTime = 1.0f / 50;

// The age is frames / 50 times the play speed: ten frames give 0.2 in play, 0.02 in item mode and
// 0 while movement is stopped. 25 frames make exactly the 0.5 s of life, which already ends the
// effect, while in item mode the same frames reach just 0.05.
struct EffectCase {
  const char* name;
  bool withStage, itemable, moveAble;
  int frames;  // of 1/50 s
  float age;   // of the 0.5 s effect afterwards
  bool alive;
};

class TimedEffectTest : public ItemFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(TimedEffectTest, AgesAtThePlaySpeedFadesAndGoes) {
  const EffectCase& c = GetParam();
  if (c.withStage) {
    AddStage()->SetMoveAble(c.moveAble);
    stage->SetItemable(c.itemable);
  }
  engine::Object* flash = world.CreateObject("Flash", board);
  engine::Image* image = flash->AddComponent<engine::Image>();
  image->SetAlpha(0.8f);
  engine::Image* glow = world.CreateObject("Glow", flash)->AddComponent<engine::Image>();
  // This handle lets the test ask whether the component still exists after frames that may have
  // destroyed it.
  engine::Ref<TimedEffect> effect(flash->AddComponent<TimedEffect>(0.5f));
  world.EndFrame();
  Frames(c.frames, kFrameTime);

  // The handle is asked first: flash is a plain pointer, and the && keeps it from being read once
  // the component is gone.
  ASSERT_EQ(effect.get() != nullptr && !flash->IsDestroyed(), c.alive);
  if (!c.alive) return;
  EXPECT_NEAR(effect->Age(), c.age, 1e-4f);
  // Faded from the picture's own alpha, the whole picture alike (nothing
  // is touched before the first step of its time).
  EXPECT_NEAR(image->Alpha(), 0.8f * (1 - c.age / 0.5f), 1e-4f);
  // The glow starts at its own alpha of 1 but takes on the faded alpha of the root picture, so at
  // age 0.2 both stand at 0.8 * 0.6 = 0.48. At age 0 the glow still has its 1.
  EXPECT_NEAR(glow->Alpha(), c.age > 0 ? 0.8f * (1 - c.age / 0.5f) : 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedEffectTest,
                         ::testing::Values(EffectCase{"WithoutAStage", false, false, false, 10, 0.2f, true},
                                           EffectCase{"InPlay", true, false, true, 10, 0.2f, true},
                                           EffectCase{"InItemMode", true, true, true, 10, 0.02f, true},
                                           EffectCase{"PlayStopped", true, false, false, 10, 0.0f, true},
                                           EffectCase{"ItsLifeOver", true, false, true, 25, 0.5f, false},
                                           EffectCase{"ItemModeOutlastsIt", true, true, true, 25, 0.05f,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each mover of play reads the one play speed.
using PlaySpeedTest = ItemFixture;

TEST_F(PlaySpeedTest, EveryMoverRunsAtATenthInItemMode) {
  Ball* ball = StartLife();
  ASSERT_NE(ball, nullptr);
  auto* missile = world.CreateObject("Missile", board)->AddComponent<Missile>();
  const struct {
    const char* who;
    // Held as calls rather than values, so a reading follows the state set just before it.
    std::function<float()> speed;
  } movers[] = {
      {"the helper", [] { return StageManager::ItemableSpeedOf(StageManager::GetInstance()); }},
      {"ball", [&] { return ball->ItemableSpeed(); }},
      {"paddle", [&] { return paddle->ItemableSpeed(); }},
      {"missile", [&] { return missile->ItemableSpeed(); }},
      {"item bar", [&] { return itemable->ItemableSpeed(); }},
  };
  // The order matters: a stage once added stays, so the case without one has to come first. The
  // last row checks that the speed returns from a tenth to full.
  const struct {
    const char* state;
    bool withStage, itemable;
    float expected;
  } states[] = {{"no stage", false, false, 1.0f},
                {"play", true, false, 1.0f},
                {"item mode", true, true, 0.1f},
                {"play again", true, false, 1.0f}};
  for (const auto& s : states) {
    if (s.withStage && !stage) AddStage();
    if (stage) stage->SetItemable(s.itemable);
    for (const auto& m : movers) EXPECT_FLOAT_EQ(m.speed(), s.expected) << m.who << " in " << s.state;
  }
}

}  // namespace
}  // namespace game::play_test
