/*
 * Drives a ButtonFocus with queued key events and reads back which button has the focus and which
 * were clicked. SetUp puts five buttons under one panel; Press sends a key through the world's
 * event queue and runs one frame, after which FocusedName gives the outcome as text. The buttons'
 * listeners append to one shared string, so it records the order of clicks as well as their
 * targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonFocus.h"

namespace engine {
namespace {

// Two rows on a canvas (y up): A B C on top, D E below; C is turned off.
class ButtonFocusTest : public testing::Test {
 protected:
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    MakeScreenCanvas(*canvas, 0);
    panel = world.CreateObject("Panel", canvas);
    focus = panel->AddComponent<ButtonFocus>();
    Add("A", {175, 900});
    Add("B", {375, 900});
    Add("C", {575, 900})->SetInteractable(false);
    Add("E", {475, 700});  // added before D: order comes from the layout
    Add("D", {275, 700});
    world.Tick(1.0f / 60);
  }
  Button* Add(const std::string& name, Vec2 at) {
    Object* o = world.CreateObject(name, panel);
    o->SetSize({160, 100});
    o->SetLocalPosition(at);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    // The name is captured by copy because the listener outlives this call. Clicking B and then D
    // leaves "BD".
    b->AddOnClick([this, name] { clicks += name; });
    return b;
  }
  // Down and up are queued together, so a single tick handles the whole keystroke and the caller
  // can check the result at once.
  void Press(Key key, bool shift = false) {
    world.Events().QueueKey(key, true, shift);
    world.Events().QueueKey(key, false, shift);
    world.Tick(1.0f / 60);
  }
  std::string FocusedName() const {
    Button* b = focus->Focused();
    return b ? b->GetObject().Name() : "-";
  }
  World world;
  Object* panel = nullptr;
  ButtonFocus* focus = nullptr;
  std::string clicks;
};

// One key and the name expected right after it, with "-" for no focus.
struct Step {
  Key key;
  bool shift;
  const char* focused;
};

// From B, Down finds D at (-100, -200) and E at (100, -200), equally far, so D wins by reading
// order. Right from B stays put: C is off and E lies about 63 degrees below the horizontal.
TEST_F(ButtonFocusTest, KeysMoveTheFocusAndEnterClicksIt) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* clicks;
  } cases[] = {
      {"tab walks reading order and wraps, skipping the disabled one",
       {{Key::Tab, false, "A"}, {Key::Tab, false, "B"}, {Key::Tab, false, "D"}, {Key::Tab, false, "E"},
        {Key::Tab, false, "A"}},
       ""},
      {"shift tab walks back", {{Key::Tab, false, "A"}, {Key::Tab, true, "E"}, {Key::Tab, true, "D"}}, ""},
      {"arrows step within 45 degrees, a tie goes to reading order, the edge stops",
       {{Key::Right, false, "A"}, {Key::Right, false, "B"}, {Key::Right, false, "B"}, {Key::Down, false, "D"},
        {Key::Right, false, "E"}, {Key::Up, false, "B"}, {Key::Up, false, "B"}, {Key::Left, false, "A"}},
       ""},
      {"enter clicks the focused button only", {{Key::Enter, false, "-"}, {Key::Tab, false, "A"},
        {Key::Tab, false, "B"}, {Key::Enter, false, "B"}, {Key::Down, false, "D"}, {Key::Enter, false, "D"}},
       "BD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so focus and recorded clicks must be reset.
    focus->Focus(nullptr);
    clicks.clear();
    for (const Step& s : c.steps) {
      Press(s.key, s.shift);
      EXPECT_EQ(FocusedName(), s.focused);
    }
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonFocusTest, TheRingSurroundsTheFocusedButton) {
  Press(Key::Tab);
  Press(Key::Tab);
  Object* ring = panel->FindDescendant("FocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(ring->LocalPosition().x, 375);
  EXPECT_FLOAT_EQ(ring->LocalPosition().y, 900);
  // The ring reaches 12 units past the button on each side: 160 + 24 by 100 + 24.
  EXPECT_FLOAT_EQ(ring->Size().x, 184);
  EXPECT_FLOAT_EQ(ring->Size().y, 124);
  EXPECT_EQ(ring->GetComponent<Image>()->Picture(), "art/ui/focus_ring.svg");
  // The focused button going away hides the ring at the next key.
  focus->Focused()->SetInteractable(false);
  // If another button stayed on, Tab would move the focus there and the ring would remain visible.
  for (Button* b : panel->GetComponentsInChildren<Button>()) b->SetInteractable(false);
  Press(Key::Tab);
  EXPECT_FALSE(ring->ActiveInHierarchy());
}

TEST_F(ButtonFocusTest, KeysAreLeftAloneWhenTheOwnerOrATextFieldHasThem) {
  bool open = false;
  focus->SetCondition([&open] { return open; });
  Press(Key::Tab);
  Press(Key::Enter);
  EXPECT_EQ(FocusedName(), "-");
  open = true;
  Press(Key::Tab);
  EXPECT_EQ(FocusedName(), "A");
  // The panel stands in for a text field here; without this, Tab would go on to B and Enter would
  // click it.
  world.Events().SetKeyboardFocus(panel);
  Press(Key::Tab);
  Press(Key::Enter);
  EXPECT_EQ(FocusedName(), "A");
  EXPECT_EQ(clicks, "");
}

}  // namespace
}  // namespace engine
