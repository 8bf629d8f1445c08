/*
 * Checks how a TextField gains and loses the keyboard, edits its text and reports to its
 * listeners. Tap moves the focus by pointer, and Type queues text and keys for one frame. The
 * ended and changes lists keep the reports in order, so the tests can tell a finished edit from a
 * change made while typing.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

class TextFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    Object* canvas = world.CreateObject("Canvas");
    MakeScreenCanvas(*canvas, 0);
    Object* o = world.CreateObject("Field", canvas);
    o->SetSize({200, 60});
    o->SetLocalPosition(Vec2{0, 300});
    o->AddComponent<Image>();
    label = o->AddComponent<Text>();
    field = o->AddComponent<TextField>();
    field->SetTextComponent(label);
    field->AddOnEndEdit([this](const std::string& text) { ended.push_back(text); });
    field->AddOnValueChanged([this](const std::string& text) { changes.push_back(text); });
    Object* other = world.CreateObject("Other", canvas);
    other->SetSize({200, 60});
    other->SetLocalPosition(Vec2{0, -300});
    other->AddComponent<Image>();
    world.Tick(1.0f / 60);
  }
  void Tap(Vec2 at) {
    world.Events().QueueCanvasPointer(PointerAction::Down, at);
    world.Events().QueueCanvasPointer(PointerAction::Up, at);
    world.Tick(1.0f / 60);
  }
  // Text is queued ahead of the keys and both are handled in one tick, so Type("99", {kEscape})
  // types first and then cancels.
  void Type(const std::string& text, std::vector<int> keys = {}) {
    world.Events().QueueText(text);
    for (int k : keys) world.Events().QueueKey({k, false, false});
    world.Tick(1.0f / 60);
  }
  // The canvas centre is (375, 667), so the field at local y 300 is tapped at 967 and the other
  // object at 367.
  static constexpr Vec2 kField{375, 967};
  static constexpr Vec2 kOther{375, 367};
  World world;
  Text* label = nullptr;
  TextField* field = nullptr;
  std::vector<std::string> ended, changes;
};

TEST_F(TextFieldTest, TypingGoesInOnlyWhileItHasTheKeyboard) {
  // Nothing has the keyboard yet, so this text is lost and must not show up in the changes list
  // either.
  Type("12");
  EXPECT_EQ(field->GetText(), "");
  Tap(kField);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(world.Events().KeyboardTaken());
  Type("4a2");
  EXPECT_EQ(field->GetText(), "4a2");
  Type("", {KeyEvent::kBackspace});
  EXPECT_EQ(field->GetText(), "4a");
  Type("", {KeyEvent::kEnter});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"4a"}));
  // One report per frame of typing.
  EXPECT_EQ(changes, (std::vector<std::string>{"4a2", "4a"}));
  EXPECT_EQ(label->GetText(), "4a");
  Type("x");
  EXPECT_EQ(field->GetText(), "4a");
}

TEST_F(TextFieldTest, APressElsewhereEndsTheEditAndEscapeRestoresTheText) {
  field->SetText("7");
  Tap(kField);
  // The text is selected: the first key replaces it, later ones add to it.
  Type("5");
  Type("1");
  Tap(kOther);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"51"}));
  Tap(kField);
  // Escape brings back "51", the text from when this edit began, and still reports an end of edit
  // with it.
  Type("99", {KeyEvent::kEscape});
  EXPECT_EQ(field->GetText(), "51");
  EXPECT_EQ(ended, (std::vector<std::string>{"51", "51"}));
  // Backspace first clears the selected text.
  Tap(kField);
  Type("", {KeyEvent::kBackspace});
  EXPECT_EQ(field->GetText(), "");
  Type("3");
  EXPECT_EQ(field->GetText(), "3");
}

TEST_F(TextFieldTest, AFieldHiddenMidEditKeepsItsTextAndGivesUpTheKeyboard) {
  Tap(kField);
  Type("12");
  field->GetObject().SetActive(false);
  // Checked without a tick: hiding the field must free the keyboard at once, and it sends no end
  // report.
  EXPECT_EQ(world.Events().KeyboardFocus(), nullptr);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(field->GetText(), "12");
  EXPECT_EQ(label->GetText(), "12");
}

TEST_F(TextFieldTest, AnIntegerFieldTakesDigitsAndALeadingMinus) {
  field->SetContentType(TextField::ContentType::Integer);
  field->SetCharacterLimit(4);
  Tap(kField);
  // The x, the second minus and the point are refused. The digits 1, 2 and 3 with the leading
  // minus reach the limit of 4, so 4 and 5 are dropped.
  Type("-1x2-3.45");
  EXPECT_EQ(field->GetText(), "-123");
  // The limit counts characters, not bytes.
  TextField* plain = field;
  plain->SetContentType(TextField::ContentType::Standard);
  plain->SetText("");
  // Four characters but eight bytes in UTF-8, so a byte limit would cut this short. Each Backspace
  // below likewise removes a whole character.
  Type("한글ab");
  EXPECT_EQ(plain->GetText(), "한글ab");
  Type("", {KeyEvent::kBackspace, KeyEvent::kBackspace, KeyEvent::kBackspace});
  EXPECT_EQ(plain->GetText(), "한");
}

TEST(TextFieldParseTest, ReadsIntegersAndFallsBackOnAnythingElse) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"12", 12}, {"-3", -3}, {"0", 0}, {"", 0}, {"x", 0}, {"12x", 0}, {"99999999999", 0}, {" 5", 5}};
  for (const Case& c : cases) EXPECT_EQ(TextField::ParseInt(c.text), c.value) << c.text;
  // The default fallback 0 looks the same as a parsed "0", so another value shows that the
  // fallback is really used.
  EXPECT_EQ(TextField::ParseInt("", 7), 7);
}

}  // namespace
}  // namespace engine
