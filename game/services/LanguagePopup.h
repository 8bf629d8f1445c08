#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
class Object;
}  // namespace engine

namespace game {

class Toggle;

// The player picks one of the game's languages. One toggle per language,
// in language-number order (element n - 1 is language n), each object
// named after the device's name of that language; the toggles act as a
// group: exactly one is on.
class LanguagePopup : public PopupSetting {
 public:
  std::vector<engine::Ref<Toggle>> _language;
  engine::Ref<engine::Object> languageFrame;
  engine::Ref<engine::Animator> animator;
  // The device's language code; empty asks the language manager (or the device).
  std::string deviceLanguage;

  void OnPopupSetting() override;
  void OffPopupSetting() override;
  // Change handler of every toggle.
  void LanguageSave(Toggle* toggle);

 protected:
  void Start() override { OnPopupSetting(); }

 private:
  int PositionOf(const Toggle* toggle) const;
  // Switches exactly `on` on, the others off, and shows which it is.
  void Select(int on);
  bool closing_ = false;
};

// The popup's template ("Popup_Language").
engine::Template LanguagePopupTemplate();

}  // namespace game
