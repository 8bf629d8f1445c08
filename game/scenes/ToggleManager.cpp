/*
 * Keeps the two sound switches of a settings panel in step with the stored settings. ShowSettings
 * binds the listeners once, then puts the stored values on the toggles. A change from there or
 * from a click goes through ToggleVlaueChange, which swaps the icon and has VolumChange store the
 * value and set the volumes at once.
 */
#include "game/scenes/ToggleManager.h"

#include "engine/core/Object.h"
#include "engine/render/Graphic.h"
#include "game/scenes/SoundManager.h"

namespace game {
namespace {
constexpr size_t kEffectsSwitch = 0;
constexpr size_t kMusicSwitch = 1;
}  // namespace

// Bound on first use, not on creation, so that a builder may fill Toggles
// after adding the component.
void ToggleManager::BindSwitches() {
  // ShowSettings may run many times, but a second binding would handle every change twice. Toggles
  // must therefore be complete before the first call.
  if (bound_) return;
  bound_ = true;
  engine::Ref<ToggleManager> self(this);
  for (ToggleInfo& info : Toggles) {
    Toggle* toggle = info._toggle.get();
    if (!toggle) continue;
    engine::Ref<Toggle> target(toggle);
    toggle->AddValueChanged([self, target](bool) {
      if (self && target) self->ToggleVlaueChange(target.get());
    });
  }
}

void ToggleManager::ShowSettings() {
  BindSwitches();
  SoundSwitches switches;
  if (!ReadSoundSwitches(&switches)) return;
  // Indexed by the entry numbers, so effects must stay first and music second.
  const bool settings[] = {switches.effects, switches.music};
  for (size_t entry : {kEffectsSwitch, kMusicSwitch}) {
    if (entry >= Toggles.size()) break;
    Toggle* toggle = Toggles[entry]._toggle.get();
    if (!toggle) continue;
    if (toggle->IsOn() != settings[entry]) {
      // The change event shows and applies it.
      toggle->SetIsOn(settings[entry]);
    } else {
      // Already in place: apply it as it stands.
      ShowIcon(Toggles[entry]);
      VolumChange(toggle);
    }
  }
}

void ToggleManager::ShowIcon(const ToggleInfo& info) const {
  Toggle* toggle = info._toggle.get();
  if (!toggle) return;
  size_t picture = toggle->IsOn() ? 0 : 1;
  if (picture >= info._Images.size()) return;
  if (engine::Object* icon = toggle->GetObject().FindDescendant("IconToggle"))
    if (auto* image = icon->GetComponent<engine::Image>()) image->SetPicture(info._Images[picture]);
}

void ToggleManager::ToggleVlaueChange(Toggle* toggle) {
  if (!toggle) return;
  for (ToggleInfo& info : Toggles) {
    if (info._toggle.get() != toggle || info._Images.empty()) continue;
    ShowIcon(info);
    VolumChange(toggle);
  }
}

void ToggleManager::VolumChange(Toggle* toggle) {
  if (!toggle) return;
  bool on = toggle->IsOn();
  SoundManager* sound = SoundManager::GetInstance();
  if (kEffectsSwitch < Toggles.size() && Toggles[kEffectsSwitch]._toggle.get() == toggle) {
    // Stored as well as applied: the sound manager reads the stored switch every frame and would
    // undo a volume set alone.
    WriteEffectsSwitch(on);
    if (sound)
      for (const auto& ref : sound->SFXSource)
        if (engine::AudioSource* source = ref.get()) source->SetVolume(on ? kEffectsVolume : 0.0f);
  } else if (kMusicSwitch < Toggles.size() && Toggles[kMusicSwitch]._toggle.get() == toggle) {
    WriteMusicSwitch(on);
    if (sound)
      if (engine::AudioSource* music = sound->BGMSource.get()) music->SetVolume(on ? MusicVolume : 0.0f);
  }
}

}  // namespace game
