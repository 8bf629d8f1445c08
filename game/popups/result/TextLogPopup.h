#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class LocalizedText;
}

namespace game {

// A one-line notice of the cloud save; a tap or the back key closes it.
class TextLogPopup : public PopupSetting {
 public:
  engine::Ref<engine::LocalizedText> _localization;

  // The term of a notice number, or empty for a number without one.
  static std::string TermOf(int num);
  void SetString(int num);

  void OnPopupSetting() override {}
  void OffPopupSetting() override { DestroySelf(); }
  void PressedBackKey() override { DestroySelf(); }
};

}  // namespace game
