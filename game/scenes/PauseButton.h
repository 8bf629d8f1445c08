#pragma once

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace game {

// The pause button of the stage header: a phone without a back key pauses
// here. It asks the scene's popup manager, which ignores it while an item
// animation runs; once the stage is won or lost there is nothing to pause.
class PauseButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  // What a tap does; false when nothing was asked of the popup manager.
  bool OnClickPause();

  void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace game
