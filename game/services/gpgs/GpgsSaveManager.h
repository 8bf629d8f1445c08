#pragma once

#include <string>

#include "game/scenes/Singleton.h"
#include "platform/saves/SavedGames.h"

namespace engine {
class World;
}

namespace game {

// Copies the whole progress to a saved-game slot and back. The caller has
// checked the network and opened the busy spinner; every outcome closes the
// top popup and opens one of the cloud-save text popups.
class GpgsSaveManager : public Singleton<GpgsSaveManager> {
 public:
  using Bytes = platform::saves::Bytes;
  using SaveStatus = platform::saves::SaveStatus;
  using SlotMetadata = platform::saves::SlotMetadata;

  static GpgsSaveManager* Create(engine::World& world);

  bool m_saving = false;
  std::string m_saveName = "game_save_name";
  std::string saveString;

  void SaveToCloud(const std::string& filename);
  void LoadFromCloud(const std::string& filename);
  bool Authenticated() const;

  // The platform's answers.
  void SavedGameOpened(SaveStatus status, const SlotMetadata& slot);
  void SavedGameLoaded(SaveStatus status, const Bytes& data);
  void SavedGameWritten(SaveStatus status, const SlotMetadata& slot);

  void ProcessCloudData(const Bytes& cloudData);
  void MergeWith(const std::string& other);
  Bytes ToBytes();
  static std::string FromBytes(const Bytes& bytes);
  // The text popup number of the last outcome (0 "SuccessSave" .. 3
  // "Failed Load"); -1 before any.
  int LastNotice() const { return lastNotice_; }

 private:
  // Closes the top popup (the spinner) and opens text popup `num`.
  void Report(int num);
  int lastNotice_ = -1;
};

}  // namespace game
