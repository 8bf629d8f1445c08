/*
 * Moves the player's progress as JSON text between PlayerData and a saved-game slot, in a chain of
 * asynchronous platform calls. A save or a load sets m_saving and opens the slot; the open answer
 * then either commits the current progress or reads the slot's bytes. Bytes that were read are
 * turned back into text, parsed and handed to PlayerData. lastNotice_ keeps the number of the last
 * outcome, which also selects the text popup shown to the player.
 */
#include "game/services/gpgs/GpgsSaveManager.h"

#include "engine/core/World.h"
#include "engine/util/Log.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupSetting.h"
#include "platform/games/GameServices.h"

namespace game {
namespace {

using platform::saves::SavedGames;

// These numbers go straight to PopupManager::CallTextLog and come back from LastNotice, so they
// must stay in step with the text popups.
constexpr int kSuccessSave = 0;
constexpr int kSuccessLoad = 1;
constexpr int kFailedSave = 2;
constexpr int kFailedLoad = 3;

}  // namespace

// The holder outlives scene loads, so an answer that arrives after a scene change still finds the
// manager.
GpgsSaveManager* GpgsSaveManager::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("GpgsSaveManager");
  holder->SetDontDestroyOnLoad(true);
  return holder->AddComponent<GpgsSaveManager>();
}

bool GpgsSaveManager::Authenticated() const { return platform::games::GameServices::IsAuthenticated(); }

// The number is stored before the popup manager is looked up, so LastNotice is right even when
// there is no manager to show it.
void GpgsSaveManager::Report(int num) {
  lastNotice_ = num;
  PopupManager* manager = PopupManager::GetInstance();
  if (!manager) return;
  if (engine::Object* top = manager->TopPopup()) {
    // A PopupSetting is closed through its own method; a top popup of another type is destroyed
    // outright.
    if (auto* popup = top->GetComponent<PopupSetting>())
      popup->OffPopupSetting();
    else
      GetWorld().Destroy(top);
  }
  manager->CallTextLog(num);
}

void GpgsSaveManager::SaveToCloud(const std::string& filename) {
  m_saveName = filename;
  if (!Authenticated()) {
    engine::LogInfo("Not authenticated!");
    Report(kFailedSave);
    return;
  }
  engine::LogInfo("Saving progress to the cloud... filename: ", filename);
  m_saving = true;
  // The answer comes later, so the callback holds a Ref and tests it instead of relying on a raw
  // this.
  engine::Ref<GpgsSaveManager> self(this);
  SavedGames::Open(filename, [self](SaveStatus status, const SlotMetadata& slot) {
    if (GpgsSaveManager* me = self.get()) me->SavedGameOpened(status, slot);
  });
}

void GpgsSaveManager::LoadFromCloud(const std::string& filename) {
  m_saveName = filename;
  engine::LogInfo("Loading game progress from the cloud.");
  // Must be set before Open, because SavedGameOpened serves both directions and chooses by this
  // flag.
  m_saving = false;
  if (!SavedGames::IsActive()) {
    Report(kFailedLoad);
    return;
  }
  engine::Ref<GpgsSaveManager> self(this);
  SavedGames::Open(filename, [self](SaveStatus status, const SlotMetadata& slot) {
    if (GpgsSaveManager* me = self.get()) me->SavedGameOpened(status, slot);
  });
}

void GpgsSaveManager::SavedGameOpened(SaveStatus status, const SlotMetadata& slot) {
  if (status != SaveStatus::Success) {
    engine::LogWarning("Error opening game: ", platform::saves::StatusName(status));
    Report(kFailedLoad);
    return;
  }
  engine::Ref<GpgsSaveManager> self(this);
  if (m_saving) {
    // An empty update: no description, picture or play time.
    SavedGames::Commit(slot, {}, ToBytes(), [self](SaveStatus s, const SlotMetadata& written) {
      if (GpgsSaveManager* me = self.get()) me->SavedGameWritten(s, written);
    });
  } else {
    SavedGames::Read(slot, [self](SaveStatus s, const Bytes& data) {
      if (GpgsSaveManager* me = self.get()) me->SavedGameLoaded(s, data);
    });
  }
}

void GpgsSaveManager::SavedGameWritten(SaveStatus status, const SlotMetadata& slot) {
  if (status == SaveStatus::Success) {
    Report(kSuccessSave);
    engine::LogInfo("Game ", slot.description, " written");
  } else {
    engine::LogWarning("Error saving game: ", platform::saves::StatusName(status));
    Report(kFailedSave);
  }
}

// An empty slot also reads with Success, so the check for missing data is left to
// ProcessCloudData.
void GpgsSaveManager::SavedGameLoaded(SaveStatus status, const Bytes& data) {
  if (status != SaveStatus::Success) {
    engine::LogWarning("Error reading game: ", platform::saves::StatusName(status));
    Report(kFailedLoad);
    return;
  }
  engine::LogInfo("SaveGameLoaded, success=", platform::saves::StatusName(status));
  ProcessCloudData(data);
}

void GpgsSaveManager::ProcessCloudData(const Bytes& cloudData) {
  if (cloudData.empty()) {
    engine::LogInfo("No data saved to the cloud yet...");
    // A slot never written: the spinner must not be left to its time limit.
    Report(kFailedLoad);
    return;
  }
  engine::LogInfo("Decoding cloud data from bytes.");
  std::string text = FromBytes(cloudData);
  engine::LogInfo("Merging with existing game progress.");
  MergeWith(text);
}

// Nothing is combined field by field here: the parsed record goes whole to
// PlayerData::SetCloudData.
void GpgsSaveManager::MergeWith(const std::string& other) {
  if (other.empty()) {
    Report(kFailedLoad);
    return;
  }
  std::string error;
  auto record = SaveDataClass::FromJson(other, &error);
  PlayerData* data = PlayerData::GetInstance();
  // Both are needed before anything is changed; the log names the missing player data only when
  // the record itself parsed.
  if (!record || !data) {
    // Not a record of ours: the device's progress stays as it is.
    engine::LogWarning("the cloud slot holds no progress: ", record ? "no player data" : error);
    Report(kFailedLoad);
    return;
  }
  data->SetCloudData(*record);
  // Set directly and not through Report, which would close the top popup here as well.
  lastNotice_ = kSuccessLoad;
  // The text popup itself closes the spinner and refreshes the scene.
  if (PopupManager* manager = PopupManager::GetInstance()) manager->CallTextLog(kSuccessLoad);
}

// One byte per character with no terminator, so FromBytes restores exactly the same text.
// saveString keeps the last text that was sent.
GpgsSaveManager::Bytes GpgsSaveManager::ToBytes() {
  PlayerData* data = PlayerData::GetInstance();
  saveString = data ? data->ToJsonData() : std::string();
  return Bytes(saveString.begin(), saveString.end());
}

std::string GpgsSaveManager::FromBytes(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace game
