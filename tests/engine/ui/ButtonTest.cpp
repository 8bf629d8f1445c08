/*
 * Checks when a Button reports a click, using pointer events sent through the world and direct
 * calls to Click.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    MakeScreenCanvas(*canvas, 0);
    Object* o = world.CreateObject("Button", canvas);
    o->SetSize({200, 100});
    o->AddComponent<Image>();
    button = o->AddComponent<Button>();
    button->AddOnClick([this] { ++clicks; });
    world.Tick(1.0f / 60);
  }
  // Both events land in the same frame, so one tick decides whether they make a click.
  void Tap(Vec2 down, Vec2 up) {
    world.Events().QueueCanvasPointer(PointerAction::Down, down);
    world.Events().QueueCanvasPointer(PointerAction::Up, up);
    world.Tick(1.0f / 60);
  }
  World world;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, APressAndReleaseOverItClicksOnce) {
  Tap({375, 667}, {380, 660});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingElsewhereOrWhileNotInteractableDoesNothing) {
  // The button covers y 617 to 717, so a release at y 100 is outside it.
  Tap({375, 667}, {375, 100});
  button->SetInteractable(false);
  Tap({375, 667}, {375, 667});
  // Interactable again but inactive, so even a direct Click must do nothing.
  button->GetObject().SetActive(false);
  button->SetInteractable(true);
  button->Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AListenerThatDestroysTheButtonStopsTheRest) {
  // The fixture's own listener would count a click before the destroying one ran.
  button->RemoveAllListeners();
  button->AddOnClick([this] { world.Destroy(&button->GetObject()); });
  button->AddOnClick([this] { ++clicks; });
  button->Click();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
