#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/scenes/Singleton.h"

namespace game {

// Opens the popups of a scene from their templates, by name. A popup whose
// template the scene does not hold is skipped with one line in the log.
class PopupManager : public Singleton<PopupManager> {
 public:
  void RegisterPopup(const std::string& name, engine::Template recipe);
  bool HasPopup(const std::string& name) const { return popups_.count(name) > 0; }
  // The new popup's root, or nullptr when there is no such template.
  engine::Object* OpenPopup(const std::string& name);
  // Missions handed to the mission guide when it opens.
  const std::vector<int>& GuideMissions() const { return guideMissions_; }
  int BuyItemNumber() const { return buyItemNumber_; }

  void OnMissionFail();
  void OnBuyToRemainMove();
  void OnCongratulationClear();
  void OnClickMissionGuid(const std::vector<int>& missions);
  void OnClickBuyItem(int num);

 private:
  std::map<std::string, engine::Template> popups_;
  std::vector<int> guideMissions_;
  int buyItemNumber_ = 0;
};

}  // namespace game
