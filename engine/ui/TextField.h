#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"

namespace engine {

class Text;

// A one-line text input. A click gives it the keyboard with its text
// selected: the first key typed replaces it (Backspace clears it); after
// that typed text goes in at the end and Backspace takes the last character; Enter (or a press
// elsewhere) ends the edit and reports it, Escape ends it and restores the
// text it had before.
class TextField : public Component, public IPointerDownHandler, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, Integer };

  // The label that shows the text (on this object or a child).
  void SetTextComponent(Text* text);
  const std::string& GetText() const { return text_; }
  // Sets the text without reporting an edit.
  void SetText(std::string text);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }
  // Longest text in characters (code points); 0: no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit) { characterLimit_ = limit; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Called with the text after every typed change, and when an edit ends.
  void AddOnValueChanged(std::function<void(const std::string&)> listener) {
    onValueChanged_.push_back(std::move(listener));
  }
  void AddOnEndEdit(std::function<void(const std::string&)> listener) { onEndEdit_.push_back(std::move(listener)); }

  bool IsFocused() const;
  void Focus();
  // Ends the edit as Enter does.
  void EndEdit();
  // Ends the edit as Escape does: the text it had before comes back.
  void CancelEdit();

  // The text as an integer; `fallback` when it is not one.
  static int ParseInt(const std::string& text, int fallback = 0);

  void OnPointerDown(const PointerEventData&) override {}
  void OnPointerClick(const PointerEventData&) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(const std::string& character) const;
  void Insert(const std::string& typed);
  void Backspace();
  void Show();
  void Notify(const std::vector<std::function<void(const std::string&)>>& listeners);

  Ref<Text> label_;
  std::string text_;
  std::string before_;  // the text when the edit began
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool editing_ = false;
  bool selected_ = false;  // the whole text, until the first key
  float blink_ = 0;
  std::vector<std::function<void(const std::string&)>> onValueChanged_, onEndEdit_;
};

}  // namespace engine
