#include <gtest/gtest.h>

#include "game/stage/MissionItemRooting.h"
#include "game/stage/ObstacleTemplates.h"
#include "tests/game/stage/ObstacleFixture.h"

namespace game::stage_test {
namespace {

TEST(FlightCurve, PassesThroughItsKeysWithTheirSlopes) {
  FlightCurve empty;
  EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
  FlightCurve curve({{1, 10, 0, 4}, {0, 2, 0, 0}, {2, 10, -2, 0}});  // sorted on construction
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 10);
  EXPECT_FLOAT_EQ(curve.Evaluate(5), 10);
  // Flat ends make a smooth step: half way at the middle.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 6);
  // Leaving 1 rising at 4 and arriving at 2 falling at 2, the middle overshoots
  // by (4 + 2) / 8 above the straight line.
  EXPECT_NEAR(curve.Evaluate(1.5f), 10 + 0.75f, 1e-5f);
  const float h = 1e-3f;
  EXPECT_NEAR((curve.Evaluate(1 + h) - curve.Evaluate(1)) / h, 4, 1e-2f);
}

class FlightTest : public ObstacleFixture {
 protected:
  MissionItemRooting* Launch(engine::Vec2 from, engine::Vec2 to, int index, int type, float time) {
    engine::Object* icon = world->CreateObject("Icon", holder);
    engine::Object* object = world->Instantiate(MakeMissionRootingTemplate(), icon);
    auto* flight = object->GetComponent<MissionItemRooting>();
    flight->StartAnim("art/life.svg", from, to, index, type, time);
    return flight;
  }
  int FramesToLand(MissionItemRooting* flight) {
    // A life's flight is destroyed as it lands: watch it through a Ref.
    engine::Ref<MissionItemRooting> watched(flight);
    int n = 0;
    while (watched && !watched->HasLanded() && n < 600) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(FlightTest, TheNormalFlightTakesAtLeastOneSecondAndSwoopsToItsTarget) {
  struct Case {
    int type;
    float asked, expected;
  } cases[] = {{0, 0.8f, 1.0f}, {0, 1.5f, 1.5f}, {2, 0.8f, 0.8f}, {1, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MissionItemRooting* flight = Launch({1, 1}, {-2, 5}, MissionItemRooting::kLife, c.type, c.asked);
    EXPECT_FLOAT_EQ(flight->MoveTime(), c.expected);
    EXPECT_NEAR(flight->GetObject().WorldPosition().x, 1, 1e-5f);
    Frames(1);
    ASSERT_TRUE(flight->IsFlying());
    // Leftwards: out-slope -6, in-slope 2; a small dip away from the target first.
    const auto& x = flight->CurveX().Keys();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].outTangent, -6);
    EXPECT_EQ(x[1].inTangent, 2);
    const auto& y = flight->CurveY().Keys();
    ASSERT_EQ(y.size(), 3u);
    EXPECT_FLOAT_EQ(y[1].time, 0.25f * c.expected);
    EXPECT_FLOAT_EQ(y[1].value, 1 + (1 - 5) * 0.15f);
    engine::Ref<MissionItemRooting> watched(flight);
    const int frames = FramesToLand(flight);
    EXPECT_NEAR(frames * kFrame, c.expected, 2.5f * kFrame);
    EXPECT_FALSE(watched);  // a life goes at once
  }
}

TEST_F(FlightTest, ALifeLightsItsIconWhenItLands) {
  stage->SetLife(1);
  stage->SetLifeAnimation(1);  // a second life on its way counts at once
  ASSERT_EQ(stage->Life(), 2);
  MissionItemRooting* flight = Launch({0, 0}, {1, 1}, MissionItemRooting::kLife, 0, 0.8f);
  Frames(30);
  EXPECT_EQ(stage->LifeAnimation(), 1);
  FramesToLand(flight);
  EXPECT_EQ(stage->LifeAnimation(), 0);
  EXPECT_EQ(stage->Life(), 2);
}

TEST_F(FlightTest, ARelicReportsItsLandingOnceThroughItsClosingAnimation) {
  MakeHeader(1);
  blockManager->CreateBlocks(1, {3001}, {});
  blockManager->RelicDropStart();
  blockManager->MissionCount(EID::RELIC);
  MissionItemRooting* flight = Launch({0, 0}, {1, 1}, MissionItemRooting::kRelic, 0, 0.8f);
  engine::Ref<MissionItemRooting> watched(flight);
  FramesToLand(flight);
  Frames(2);
  EXPECT_EQ(blockManager->RelicDropCount(), 0);
  EXPECT_TRUE(stage->IsClear());
  ASSERT_TRUE(FramesUntil([&] { return !watched; }, 30));
  // Reported once, however often the end is signalled.
  EXPECT_EQ(blockManager->RelicDropCount(), 0);
}

}  // namespace
}  // namespace game::stage_test
