#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/scenes/Toggle.h"

namespace game {

// One switch of the panel with its two pictures: [0] on, [1] off.
struct ToggleInfo {
  engine::Ref<Toggle> _toggle;
  std::vector<std::string> _Images;
};

// The effects switch (entry 0) and the music switch (entry 1) of a settings
// panel: they show the player's settings and change them.
class ToggleManager : public engine::Component {
 public:
  std::vector<ToggleInfo> Toggles;

  // Bound to both switches' change events: swaps the "IconToggle" picture
  // of the matching entry and applies the switch.
  void ToggleVlaueChange(Toggle* toggle);
  // Effects switch: IsPlaySFX and every effect volume (1 or 0); music
  // switch: IsPlayBGM and the music volume.
  void VolumChange(Toggle* toggle);

 protected:
  void Start() override;

 private:
  void BindSwitches();
};

}  // namespace game
