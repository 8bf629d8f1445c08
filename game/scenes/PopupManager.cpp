#include "game/scenes/PopupManager.h"

#include "engine/util/Log.h"

namespace game {

void PopupManager::RegisterPopup(const std::string& name, engine::Template recipe) {
  popups_[name] = std::move(recipe);
}

engine::Object* PopupManager::OpenPopup(const std::string& name) {
  auto it = popups_.find(name);
  if (it == popups_.end() || !it->second) {
    engine::Log::Once(engine::LogLevel::Info, "popup." + name, "popup " + name + " is not in this scene");
    return nullptr;
  }
  // Popups sit over the scene, under the manager's own object.
  return GetWorld().Instantiate(it->second, &GetObject());
}

void PopupManager::OnMissionFail() { OpenPopup("Popup_MissionFail"); }
void PopupManager::OnBuyToRemainMove() { OpenPopup("Popup_BuyToRemainMove"); }
void PopupManager::OnCongratulationClear() { OpenPopup("Popup_CongratulationClear"); }

void PopupManager::OnClickMissionGuid(const std::vector<int>& missions) {
  guideMissions_ = missions;
  OpenPopup("Popup_MissionGuid");
}

void PopupManager::OnClickBuyItem(int num) {
  buyItemNumber_ = num;
  OpenPopup("Popup_BuyItem");
}

}  // namespace game
