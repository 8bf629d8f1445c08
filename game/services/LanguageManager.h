#pragma once

#include <string>

#include "engine/lang/LanguageSwitch.h"
#include "game/scenes/Singleton.h"

namespace engine {
class World;
}

namespace game {

// Owns the choice of language: turns the stored language number into the
// localisation layer's language name and applies it, picks a language
// from the device on a first run, and tells which column of the
// translation table belongs to the current language.
//
// Numbers follow the language popup: 1 English, 2 French, 3 German,
// 4 Spanish, 5 Italian, 6 Russian, 7 Portuguese, 8 Turkish, 9 Korean,
// 10 Japanese, 11 Chinese (simplified), 12 Chinese (traditional),
// 13 Indonesian, 14 Malay, 15 Thai; 0 is "none chosen yet".
class LanguageManager : public Singleton<LanguageManager> {
 public:
  static constexpr int kLanguageCount = 15;

  // Adds the manager, which survives scene loads, and gives the boot
  // loader its language step.
  static LanguageManager* Create(engine::World& world);

  // The layer's language switch.
  engine::LanguageSwitch Language;
  // The device's language code; empty asks the device.
  std::string deviceLanguage;

  // Applies the stored language, or chooses (and stores) one from the
  // device's language when none is stored.
  void Init();
  // Stores and applies language n; anything outside 1..15 stores 1, English.
  void SetLanguage(int LanguageNumber);
  // The name of the stored language ("" when none is stored).
  std::string GetLanguages() const;
  // The translation table's column of the stored language (0 when none).
  int GetLanguagesForNotification() const;

  // The name applied for number n: `stored` names the two Chinese scripts
  // as a stored number is applied, otherwise as a choice is. "" outside 1..15.
  static std::string NameOf(int n, bool stored);
  // The number chosen for a device language code; 1 (English) for any
  // language the game does not pick from the device.
  static int NumberOfDeviceLanguage(const std::string& code);
  // The device's name of language n ("English", "ChineseSimplified", ...).
  static std::string DeviceNameOf(int n);
  // The device's name of the system language with this code ("Thai",
  // "ChineseSimplified", ...); the code itself for one the game lacks.
  static std::string DeviceNameOfCode(const std::string& code);
  // The device's language code; empty asks the device.
  std::string DeviceLanguage() const;
  // The column of language n in the translation table.
  static int TableColumn(int n);

 private:
  int Stored() const;
  void Store(int n);
  void Apply(const std::string& name);
  // Without player data the choice lives here for the run.
  int unsaved_ = 0;
};

}  // namespace game
