/*
 * Builds the language popup and keeps its toggles, the stored language number and the applied
 * language in step. The template creates one toggle per language in number order, and the rest
 * relies on that order: a toggle's sibling index plus one is its language number. Opening marks
 * the stored language, or one matched to the device; a press runs LanguageSave, which marks the
 * toggle and hands the number to LanguageManager.
 */
#include "game/services/LanguagePopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/Toggle.h"
#include "game/services/LanguageManager.h"

namespace game {
namespace {

namespace style = popup_style;

// Each language under its own name, so a player can find theirs in any
// language the game is showing.
constexpr const char* kOwnNames[LanguageManager::kLanguageCount] = {
    "English",           "Français",       "Deutsch", "Español", "Italiano", "Русский",
    "Português",         "Türkçe",         "한국어",  "日本語",  "简体中文", "繁體中文",
    "Bahasa\nIndonesia", "Bahasa\nMelayu", "ไทย",
};

}  // namespace

// Works only while the toggles are the grid's sole children and stay in creation order; another
// child placed before them would shift every language number. No toggle gives -1.
int LanguagePopup::PositionOf(const Toggle* toggle) const {
  return toggle ? toggle->GetObject().SiblingIndex() : -1;
}

void LanguagePopup::Select(int on) {
  for (size_t i = 0; i < _language.size(); ++i) {
    Toggle* toggle = _language[i].get();
    if (!toggle) continue;
    const bool isOn = static_cast<int>(i) == on;
    // Setting the state silently matters: a notifying change would call LanguageSave again for
    // each toggle touched here.
    toggle->SetIsOnWithoutNotify(isOn);
    if (auto* face = toggle->GetObject().GetComponent<engine::Image>())
      face->SetPicture(isOn ? style::kButtonGreen : style::kButtonBlue);
    if (engine::Object* check = toggle->GetObject().Find("Check")) check->SetActive(isOn);
  }
}

void LanguagePopup::OnPopupSetting() {
  closing_ = false;
  PlayerData* data = PlayerData::GetInstance();
  const int stored = data ? data->NumLanguage() : 0;
  // 0 means no choice yet, and a number beyond the toggles is treated the same way.
  if (stored >= 1 && stored <= static_cast<int>(_language.size())) {
    Select(stored - 1);
  } else {
    // Nothing chosen yet: the toggle of the device's language, else the first.
    std::string code = deviceLanguage;
    if (code.empty()) {
      LanguageManager* languages = LanguageManager::GetInstance();
      code = languages ? languages->DeviceLanguage() : engine::Device::SystemLanguage();
    }
    const std::string name = LanguageManager::DeviceNameOfCode(code);
    int position = 0;
    // Toggles are found by object name, which the template takes from the same table. Code "de"
    // becomes "German", the toggle at position 2, stored below as number 3. A code without a match
    // leaves position 0, English.
    for (const auto& ref : _language)
      if (Toggle* toggle = ref.get(); toggle && toggle->GetObject().Name() == name)
        position = PositionOf(toggle);
    Select(position);
    if (data) data->SetNumLanguage(position + 1);
  }
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup);
}

void LanguagePopup::LanguageSave(Toggle* toggle) {
  if (!toggle) return;
  const int position = PositionOf(toggle);
  // The toggle has already flipped itself when this runs, so pressing the chosen language arrives
  // here as off and Select turns it back on.
  if (!toggle->IsOn()) {
    // A group keeps one language on: pressing the chosen one again keeps it.
    PlayerData* data = PlayerData::GetInstance();
    if (data && data->NumLanguage() == position + 1) Select(position);
    return;
  }
  Select(position);
  if (LanguageManager* languages = LanguageManager::GetInstance()) languages->SetLanguage(position + 1);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->ButtonPush);
}

// The flag stops a second press from starting the close again while the first is under way;
// OnPopupSetting clears it for the next opening.
void LanguagePopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  UsualClose(animator.get());
}

engine::Template LanguagePopupTemplate() {
  return {"Popup_Language", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<LanguagePopup>();
            engine::Ref<LanguagePopup> self(popup);
            engine::Object* panel = style::AddPanel(root, {660, 980}, {0, 20});
            style::AddTitle(*panel, "Language_Title");
            engine::World& world = root.GetWorld();
            engine::Object* grid = world.CreateObject("Languages", panel);
            grid->SetSize({600, 800});
            grid->SetLocalPosition(engine::Vec2{0, -40});
            popup->languageFrame = grid;
            constexpr int kColumns = 3;
            constexpr engine::Vec2 kCell{200, 150};
            for (int i = 0; i < LanguageManager::kLanguageCount; ++i) {
              const int row = i / kColumns, column = i % kColumns;
              engine::Object* o = world.CreateObject(LanguageManager::DeviceNameOf(i + 1), grid);
              o->SetSize({186, 110});
              // Three columns centred on x 0, rows going down from y 300: language 1 sits at
              // (-200, 300), language 15 at row 4, column 2, so (200, -300).
              o->SetLocalPosition(engine::Vec2{(static_cast<float>(column) - 1) * kCell.x,
                                               300 - static_cast<float>(row) * kCell.y});
              o->AddComponent<engine::Image>()->SetPicture(style::kButtonBlue);
              engine::Text* label = style::AddLabel(*o, "Text", "", {0, 4}, {166, 80}, style::kSmallSize);
              // The name is set as plain text because it must stay the same whichever language is
              // applied.
              label->GetComponent<engine::LocalizedText>()->SetPlainText(kOwnNames[i]);
              engine::Image* check = style::AddImage(*o, "Check", "art/star_on.svg", {74, 38}, {40, 40});
              check->GetObject().SetActive(false);
              auto* toggle = o->AddComponent<Toggle>();
              engine::Ref<Toggle> ref(toggle);
              // The handler holds Refs and tests both, since the popup or the toggle may be gone
              // when it fires. The bool is ignored; LanguageSave reads the toggle's state itself.
              toggle->AddValueChanged([self, ref](bool) {
                if (self && ref) self->LanguageSave(ref.get());
              });
              popup->_language.emplace_back(toggle);
            }
            style::AddCloseButton(*panel, {290, 460}, *popup);
            popup->animator = style::AddOpenCloseAnimation(root);
          }};
}

}  // namespace game
