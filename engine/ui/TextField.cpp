/*
 * Runs a text edit from focus to end. Focus takes the keyboard and saves the old text, Update
 * feeds the frame's typed text and keys into the edit, and EndEdit or CancelEdit closes it.
 * Editing and holding the keyboard are separate states, which Update compares to notice that the
 * keyboard went elsewhere. The label is output only: Show rebuilds it from the stored text and
 * flags.
 */
#include "engine/ui/TextField.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"

namespace engine {
namespace {

// Splits UTF-8 text into its characters (code points with their bytes).
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte counts as one character, so the loop still advances.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    if (i + length > text.size()) length = text.size() - i;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace

void TextField::SetTextComponent(Text* text) {
  label_ = text;
  Show();
}

void TextField::SetText(std::string text) {
  text_ = std::move(text);
  Show();
}

bool TextField::IsFocused() const {
  return editing_ && !IsDestroyed() && GetWorld().Events().KeyboardFocus() == &GetObject();
}

void TextField::Focus() {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  GetWorld().Events().SetKeyboardFocus(&GetObject());
  // Focusing again during an edit keeps the saved text, so Escape still goes back to where the
  // edit began.
  if (!editing_) {
    before_ = text_;
    selected_ = true;
  }
  editing_ = true;
  // The first half second is the lit half of the blink, so the caret shows at once.
  blink_ = 0;
  Show();
}

void TextField::OnPointerClick(const PointerEventData&) { Focus(); }

void TextField::EndEdit() {
  if (!editing_) return;
  // Cleared before the listeners run, so an EndEdit called from one of them returns at once.
  editing_ = false;
  selected_ = false;
  if (!IsDestroyed() && GetWorld().Events().KeyboardFocus() == &GetObject())
    GetWorld().Events().SetKeyboardFocus(nullptr);
  Show();
  Notify(onEndEdit_);
}

void TextField::CancelEdit() {
  if (!editing_) return;
  text_ = before_;
  Notify(onValueChanged_);
  EndEdit();
}

bool TextField::Accepts(const std::string& character) const {
  if (contentType_ == ContentType::Standard) return character.size() > 1 || character[0] >= 0x20;
  if (character.size() != 1) return false;
  if (character[0] >= '0' && character[0] <= '9') return true;
  // A minus sign only in front.
  return character[0] == '-' && text_.empty();
}

void TextField::Insert(const std::string& typed) {
  bool changed = false;
  // Emptying the text first also lets a typed minus sign pass Accepts, which wants it in front.
  if (selected_) {
    selected_ = false;
    changed = !text_.empty();
    text_.clear();
  }
  for (const std::string& c : CodePoints(typed)) {
    if (!Accepts(c)) continue;
    // Counts code points, not bytes. With a limit of 5 and three characters present, typing "abc"
    // adds only "ab".
    if (characterLimit_ > 0 && static_cast<int>(CodePoints(text_).size()) >= characterLimit_) break;
    text_ += c;
    changed = true;
  }
  if (changed) Notify(onValueChanged_);
}

void TextField::Backspace() {
  if (selected_) {
    selected_ = false;
    text_.clear();
    Notify(onValueChanged_);
    return;
  }
  std::vector<std::string> chars = CodePoints(text_);
  if (chars.empty()) return;
  text_.resize(text_.size() - chars.back().size());
  Notify(onValueChanged_);
}

void TextField::Update() {
  if (!editing_) return;
  EventSystem& events = GetWorld().Events();
  if (events.KeyboardFocus() != &GetObject()) {
    // A press elsewhere took the keyboard: the edit ends as with Enter.
    EndEdit();
    return;
  }
  // Text goes in before the keys, so a character typed in the same frame as Enter is part of the
  // reported text.
  if (!events.FrameText().empty()) Insert(events.FrameText());
  for (const KeyEvent& key : events.FrameKeys()) {
    if (!editing_) break;
    if (key.key == KeyEvent::kBackspace) Backspace();
    if (key.key == KeyEvent::kEnter || key.key == KeyEvent::kTab) EndEdit();
    if (key.key == KeyEvent::kEscape) CancelEdit();
  }
  blink_ += GetWorld().GetTime().UnscaledDeltaTime();
  Show();
}

void TextField::OnDisable() {
  // A field hidden (or destroyed with its scene) mid-edit keeps what was
  // typed but reports nothing: its listeners may be gone already.
  if (!editing_) return;
  editing_ = false;
  selected_ = false;
  if (GetWorld().Events().KeyboardFocus() == &GetObject()) GetWorld().Events().SetKeyboardFocus(nullptr);
  Show();
}

void TextField::Show() {
  Text* label = label_.get();
  if (!label) return;
  // A caret at the end while editing, blinking twice a second; the
  // selected text is shown in brackets.
  bool caret = editing_ && static_cast<int>(blink_ * 2) % 2 == 0;
  label->SetText((selected_ && !text_.empty() ? "[" + text_ + "]" : text_) + (caret ? "|" : ""));
}

// Works on copies of the list and the text, because a listener may add listeners or change the
// text. It stops as soon as a listener has destroyed the field.
void TextField::Notify(const std::vector<std::function<void(const std::string&)>>& listeners) {
  Ref<TextField> self(this);
  std::string text = text_;
  for (const auto& listener : std::vector<std::function<void(const std::string&)>>(listeners)) {
    listener(text);
    if (!self) return;
  }
}

int TextField::ParseInt(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  // strtol sets errno on overflow but does not reset it on success, so an old error would look
  // like a new one.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The whole string must be used up: "12a" stops at the "a" and gives the fallback, as does a
  // lone "-". The range test matters where long is wider than int.
  if (errno != 0 || *end != '\0' || end == text.c_str() || value < INT_MIN || value > INT_MAX) return fallback;
  return static_cast<int>(value);
}

}  // namespace engine
