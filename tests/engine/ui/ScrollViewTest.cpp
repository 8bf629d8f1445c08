/*
 * Runs a ScrollView through pointer gestures and direct offset calls, one fixed frame at a time.
 * Drag feeds the events that build up offset and velocity, and later ticks let the view coast or
 * spring back. The fixture's counters show which clicks got through and how often the offset was
 * reported as changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

// A 600-unit viewport over 2000 units of content, with a button inside.
class ScrollViewTest : public testing::Test {
 protected:
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    MakeScreenCanvas(*canvas, 0);
    Object* view = world.CreateObject("View", canvas);
    view->SetSize({750, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollView>();
    Object* content = world.CreateObject("Content", view);
    content->SetSize({750, 2000});
    scroll->SetContent(content);
    Object* b = world.CreateObject("Button", content);
    b->SetSize({300, 200});
    b->SetLocalPosition(Vec2{0, -150});
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    // The view does not swallow the click here; the listener itself asks ClickBlocked, so a click
    // that ends a drag goes uncounted.
    button->AddOnClick([this] {
      if (!scroll->ClickBlocked()) ++clicks;
    });
    scroll->AddValueChanged([this](float) { ++changes; });
    world.Tick(kFrame);
  }
  void Queue(PointerAction a, Vec2 p) { world.Events().QueueCanvasPointer(a, p); }
  // A drag from `from` moving `step` per frame for `frames` frames.
  void Drag(Vec2 from, Vec2 step, int frames, bool release = true) {
    Queue(PointerAction::Down, from);
    // Each event gets its own frame, so the view sees steady movement over time and can derive a
    // speed from it.
    world.Tick(kFrame);
    Vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at = at + step;
      Queue(PointerAction::Move, at);
      world.Tick(kFrame);
    }
    // With release false the pointer stays down for checks in mid-drag, and the caller has to
    // queue the Up itself.
    if (release) {
      Queue(PointerAction::Up, at);
      world.Tick(kFrame);
    }
  }
  World world;
  ScrollView* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  int changes = 0;
};

TEST_F(ScrollViewTest, OffsetIsClampedAndPlacesTheContentFromTheTop) {
  // 2000 units of content less the 600 visible leaves 1400 to scroll.
  EXPECT_FLOAT_EQ(scroll->MaxOffset(), 1400);
  struct Case {
    float set, expected;
  } cases[] = {{-50, 0}, {300, 300}, {5000, 1400}};
  for (const Case& c : cases) {
    scroll->SetOffset(c.set);
    EXPECT_FLOAT_EQ(scroll->Offset(), c.expected) << c.set;
    // The view's top edge is at local y 300, so the content starts there and rises by the offset:
    // 600 at offset 300.
    EXPECT_FLOAT_EQ(scroll->Content()->LocalPosition().y, 300 + c.expected) << c.set;
  }
  scroll->SetNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->Offset(), 700);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0.5f);
}

TEST_F(ScrollViewTest, ListenersHearOnlyRealChanges) {
  // The offset is already 0, so this is no change; neither is the second call with 10 below.
  scroll->SetOffset(0);
  EXPECT_EQ(changes, 0);
  scroll->SetOffset(10);
  scroll->SetOffset(10);
  EXPECT_EQ(changes, 1);
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerAndBlocksTheClickItEnds) {
  // Upward drag over the button: the content follows by the same distance.
  Drag({375, 667}, {0, 10}, 10, false);
  EXPECT_NEAR(scroll->Offset(), 100, 0.5f);
  EXPECT_TRUE(scroll->IsDragging());
  Queue(PointerAction::Up, {375, 767});
  world.Tick(kFrame);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->IsDragging());
  // A plain tap afterwards clicks again.
  scroll->StopMovement();
  float y = 967 - 150 + scroll->Offset();  // the view's top, less the button's depth
  Queue(PointerAction::Down, {375, y});
  Queue(PointerAction::Up, {375, y});
  world.Tick(kFrame);
  EXPECT_EQ(clicks, 1);
}

// The drag covers 100 units in five frames. Half a second later the content must have gone
// further, and after ten more seconds the velocity must be exactly 0, not merely small, so that
// the offset stops changing.
TEST_F(ScrollViewTest, AThrowCoastsThenSlowsToAStop) {
  Drag({375, 500}, {0, 20}, 5);
  float released = scroll->Offset();
  EXPECT_GT(scroll->Velocity(), 0);
  for (int i = 0; i < 30; ++i) world.Tick(kFrame);
  EXPECT_GT(scroll->Offset(), released);
  for (int i = 0; i < 600; ++i) world.Tick(kFrame);
  EXPECT_EQ(scroll->Velocity(), 0);
  float rest = scroll->Offset();
  world.Tick(kFrame);
  EXPECT_EQ(scroll->Offset(), rest);
}

TEST_F(ScrollViewTest, CoastingStopsAtTheEnd) {
  scroll->SetOffset(1390);
  // The 90 units of drag exceed the 10 left before the end.
  Drag({375, 500}, {0, 30}, 3);
  for (int i = 0; i < 10; ++i) world.Tick(kFrame);
  EXPECT_FLOAT_EQ(scroll->Offset(), 1400);
  EXPECT_EQ(scroll->Velocity(), 0);
}

// Dragged 200 units past an end: clamped it stops there; elastic it
// follows less and less than the finger, then springs back on release.
TEST_F(ScrollViewTest, PastAnEndClampedStopsAndElasticSpringsBack) {
  using Type = ScrollView::MovementType;
  struct Case {
    const char* name;
    Type type;
    float start;
    float step;  // per frame, 10 frames
    float end;   // the end it rests on
  };
  const Case cases[] = {{"clamped, top", Type::Clamped, 0, -20, 0},
                        {"clamped, bottom", Type::Clamped, 1400, 20, 1400},
                        {"elastic, top", Type::Elastic, 0, -20, 0},
                        {"elastic, bottom", Type::Elastic, 1400, 20, 1400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->SetMovementType(c.type);
    scroll->SetOffset(c.start);
    // Speed left from the previous case would otherwise carry into this one.
    scroll->StopMovement();
    Drag({375, 667}, {0, c.step}, 10, false);
    // The distance is taken without its sign, because a pull past the top gives an offset below 0
    // and one past the bottom gives more than 1400.
    const float pulled = std::fabs(scroll->Offset() - c.end);
    if (c.type == Type::Clamped) {
      EXPECT_FLOAT_EQ(pulled, 0);
    } else {
      EXPECT_GT(pulled, 40) << "the content follows the pull";
      EXPECT_LT(pulled, 150) << "against a growing pull";
    }
    // Released where the drag ended, 467 or 867, so the Up adds no movement of its own.
    Queue(PointerAction::Up, {375, 667 + 10 * c.step});
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_FLOAT_EQ(scroll->Offset(), c.end) << "back on the end within a second";
  }
  // Switching to clamped while pulled puts the content back on its end.
  scroll->SetMovementType(Type::Elastic);
  scroll->SetOffset(0);
  Drag({375, 667}, {0, -20}, 5, false);
  ASSERT_LT(scroll->Offset(), 0);
  // The finger is still down and no frame runs before the check, so the switch itself has to move
  // the content.
  scroll->SetMovementType(Type::Clamped);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0);
  Queue(PointerAction::Up, {375, 567});
  world.Tick(kFrame);
}

TEST_F(ScrollViewTest, TheWheelStepsUpAndDown) {
  scroll->SetOffset(500);
  Queue(PointerAction::Scroll, {375, 667});
  // A negative amount scrolls towards the end. The event before it passes no amount and must add
  // nothing, since the total expected is one step.
  world.Events().QueueCanvasPointer(PointerAction::Scroll, {375, 667}, 0, -1);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(scroll->Offset(), 500 + ScrollView::kWheelStep);
  // Two steps back from 500 + kWheelStep give 500 - kWheelStep.
  world.Events().QueueCanvasPointer(PointerAction::Scroll, {375, 667}, 0, 2);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(scroll->Offset(), 500 - ScrollView::kWheelStep);
}

}  // namespace
}  // namespace engine
