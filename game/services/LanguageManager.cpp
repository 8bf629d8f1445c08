#include "game/services/LanguageManager.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/boot/LoadManager.h"

namespace game {
namespace {

struct LanguageRow {
  const char* storedName;  // as a stored number is applied
  const char* chosenName;  // as the popup or the device chooses it
  const char* deviceName;  // the device's name of the system language
  const char* deviceCode;  // the device's code of the system language
  bool firstRun;           // chosen from the device on a first run
  int column;              // in the translation table
};

// Element n - 1 is language n.
constexpr LanguageRow kRows[LanguageManager::kLanguageCount] = {
    {"English", "English", "English", "en", true, 1},
    {"French", "French", "French", "fr", true, 2},
    {"German", "German", "German", "de", true, 3},
    {"Spanish", "Spanish", "Spanish", "es", true, 4},
    {"Italian", "Italian", "Italian", "it", true, 6},
    {"Russian", "Russian", "Russian", "ru", true, 5},
    {"Portuguese", "Portuguese", "Portuguese", "pt", true, 7},
    {"Turkish", "Turkish", "Turkish", "tr", true, 8},
    {"Korean", "Korean", "Korean", "ko", true, 0},
    {"Japanese", "Japanese", "Japanese", "ja", true, 9},
    {"ChineseSimplified", "Chinese (SW)", "ChineseSimplified", "zh-Hans", true, 10},
    {"ChineseTraditional", "Chinese (TW)", "ChineseTraditional", "zh-Hant", true, 11},
    {"Indonesian", "Indonesian", "Indonesian", "id", true, 14},
    // Malay is never picked on a first run; only its popup toggle knows it.
    {"Malay", "Malay", "Malay", "ms", false, 13},
    {"Thai", "Thai", "Thai", "th", true, 12},
};

bool Valid(int n) { return n >= 1 && n <= LanguageManager::kLanguageCount; }

}  // namespace

LanguageManager* LanguageManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("LanguageManager");
  holder->SetDontDestroyOnLoad(true);
  auto* manager = holder->AddComponent<LanguageManager>();
  BootServices::Installed().LanguageInit = [] {
    if (LanguageManager* languages = LanguageManager::GetInstance()) languages->Init();
  };
  return manager;
}

std::string LanguageManager::NameOf(int n, bool stored) {
  if (!Valid(n)) return {};
  const LanguageRow& row = kRows[n - 1];
  return stored ? row.storedName : row.chosenName;
}

int LanguageManager::NumberOfDeviceLanguage(const std::string& code) {
  for (int n = 1; n <= kLanguageCount; ++n)
    if (kRows[n - 1].firstRun && code == kRows[n - 1].deviceCode) return n;
  return 1;
}

std::string LanguageManager::DeviceNameOf(int n) { return Valid(n) ? kRows[n - 1].deviceName : ""; }

std::string LanguageManager::DeviceNameOfCode(const std::string& code) {
  for (const LanguageRow& row : kRows)
    if (code == row.deviceCode) return row.deviceName;
  return code;
}

int LanguageManager::TableColumn(int n) { return Valid(n) ? kRows[n - 1].column : 0; }

int LanguageManager::Stored() const {
  PlayerData* data = PlayerData::GetInstance();
  return data ? data->NumLanguage() : unsaved_;
}

void LanguageManager::Store(int n) {
  unsaved_ = n;
  if (PlayerData* data = PlayerData::GetInstance()) data->SetNumLanguage(n);
}

void LanguageManager::Apply(const std::string& name) {
  Language.SetLanguageName(name);
  Language.Apply();
}

std::string LanguageManager::DeviceLanguage() const {
  return deviceLanguage.empty() ? engine::Device::SystemLanguage() : deviceLanguage;
}

void LanguageManager::Init() {
  const int stored = Stored();
  if (Valid(stored)) {
    Apply(NameOf(stored, true));
    return;
  }
  // A first run: the device's language, stored at once so that later
  // starts apply the number.
  const int chosen = NumberOfDeviceLanguage(DeviceLanguage());
  Store(chosen);
  Apply(NameOf(chosen, false));
}

void LanguageManager::SetLanguage(int LanguageNumber) {
  if (!Valid(LanguageNumber)) LanguageNumber = 1;
  Store(LanguageNumber);
  Apply(NameOf(LanguageNumber, false));
}

std::string LanguageManager::GetLanguages() const { return NameOf(Stored(), true); }

int LanguageManager::GetLanguagesForNotification() const { return TableColumn(Stored()); }

}  // namespace game
