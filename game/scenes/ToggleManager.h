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
// panel: the one place that shows the player's sound settings and changes them.
class ToggleManager : public engine::Component {
 public:
  static constexpr float kEffectsVolume = 1.0f;

  std::vector<ToggleInfo> Toggles;
  // The music volume of a switched-on music switch. The sound manager brings
  // it to its own level on the next frame.
  float MusicVolume = 1.0f;

  // Bound to both switches' change events: swaps the "IconToggle" picture
  // of the matching entry and applies the switch.
  void ToggleVlaueChange(Toggle* toggle);
  // Effects switch: IsPlaySFX and every effect volume (1 or 0); music
  // switch: IsPlayBGM and the music volume.
  void VolumChange(Toggle* toggle);
  // Sets both switches from the stored settings and applies them; done
  // before the first frame, and again by a popup that opens over them.
  void ShowSettings();

 protected:
  void Start() override { ShowSettings(); }

 private:
  void BindSwitches();
  void ShowIcon(const ToggleInfo& info) const;
  bool bound_ = false;
};

}  // namespace game
